// The "add" and "create" commands, the checks of an "add" line and the building of roster entries.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/roster_commands.h"
#include "base/text.h"
#include "league/league.h"
#include "league/roster.h"
#include "league/slots.h"
#include "playerdb/player_db.h"
#include "tests/unit/test_support.h"

namespace {

using testing_support::error_text;
using testing_support::letters;
using testing_support::TestLeague;

// Runs "add" and "create" lines through a small league and checks the messages they print, the
// roster entries they build and the player records they leave. The word checks, the contract
// conversions and build_entry are first called directly; later tests reach the same rules through
// whole command lines. Slots and the team have to exist before an "add" line runs, because the
// line names both. A roster entry and a player record are separate data that can disagree, so
// several tests look at both after one command.
const std::string kAddHelp =
    "RotoTeam PlayerKey Slot Salary Contract FullName - Add player to roster.";

// The words of a full name, owned by the test.
class NameWords {
 public:
  // The pointers are taken once the strings have reached their final place in text_. Growing or
  // changing text_ afterwards could leave them dangling.
  explicit NameWords(std::vector<std::string> list) : text_(std::move(list)) {
    for (std::string& w : text_) pointers_.push_back(w.data());
  }
  // A copied pointers_ would still point into the strings of the source object and dangle once
  // that object is gone. Declaring the copy deleted also means that no move is generated.
  NameWords(const NameWords&) = delete;
  NameWords& operator=(const NameWords&) = delete;
  int16_t count() const { return static_cast<int16_t>(text_.size()); }
  // There is no closing null pointer, so the array has to be read together with count(). It is
  // valid only while this object lives.
  char* const* data() const { return pointers_.data(); }

 private:
  std::vector<std::string> text_;
  std::vector<char*> pointers_;
};

// Builds the key for direct database calls, with an empty team code. is_batter is 1 for a batter
// and 0 for a pitcher and belongs to the identity: one name can have a record of either kind at
// the same time.
PlayerKey key_of(const char* last, const char* first, uint8_t is_batter) {
  PlayerKey key{};
  make_key(&key, "", last, first, is_batter);
  return key;
}

// Slots C (0), OF (1) and P (2), and the team TIG.
class RosterAddTest : public testing_support::LeagueTest {
 protected:
  // Slots are numbered from 0 in the order they are defined, so reordering these lines would
  // change the slot numbers the tests expect.
  void SetUp() override {
    run("slot C C");
    run("slot OF OF");
    run("slot P P");
    run("team TIG Tigers");
  }
  // The first team is TIG after SetUp. Appending to the end of a deque leaves references to its
  // elements valid, so a test may hold an entry across a later "add".
  std::deque<RosterEntry>& roster() { return league().teams[0].roster; }
  // Goes straight to build_entry, past the checks that an "add" line makes first; that is how a
  // test can hand in an unknown slot. The words are passed by position, so their order must match
  // the fields of EntryWords.
  RosterEntry build(const char* last, const char* first, const char* slot, int16_t salary,
                    uint16_t contract, const NameWords& name) {
    EntryWords words{last, first, slot, salary, contract, name.count(), name.data()};
    return build_entry(league().slots, words, diag());
  }
};

// ---------------------------------------------------------------------------------------------
// salary_ok, contract_ok, contract_code, contract_text

TEST(SalaryOk, DigitsWhoseSixteenBitValueIsNotZero) {
  struct Case {
    const char* word;
    int16_t ok;
  };
  // A word passes when it is digits only and its low 16 bits are not zero. 65537 leaves 1 and
  // passes, 65536 and 131072 leave 0 and fail, and 32768 passes although it is negative as a
  // signed 16-bit value.
  const std::vector<Case> cases = {
      {"15", 1}, {"015", 1}, {"250", 1}, {"32768", 1}, {"65537", 1},
      {"0", 0},  {"00", 0},  {"1.5", 0}, {"15K", 0},   {"-5", 0},
      {"+5", 0}, {"", 0},    {" 5", 0},  {"65536", 0}, {"131072", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(salary_ok(c.word), c.ok) << '"' << c.word << '"';
}

TEST(ContractOk, OneSmallLetterOrDigitOfTheSet) {
  // The empty word counts as a valid contract. Capitals are refused here, although contract_code
  // would turn them into the same codes as the small letters.
  for (const char* word : {"a", "b", "o", "1", "2", "3", "4", "5", "6", "7", "8", "9", ""}) {
    EXPECT_EQ(contract_ok(word), 1) << '"' << word << '"';
  }
  for (const char* word : {"A", "B", "O", "x", "c", "0", "ab", "10", "a1", " "}) {
    EXPECT_EQ(contract_ok(word), 0) << '"' << word << '"';
  }
}

TEST(ContractCode, FirstLetterInEitherCaseElseEightAndTheNumberInTheHighByte) {
  struct Case {
    const char* word;
    uint16_t code;
  };
  // A word without a leading a, b or o gets 8 in the low byte and its number in the high byte:
  // "12" gives 12 * 256 + 8 = 0x0C08. A word with no leading number, such as "x" or the empty one,
  // counts as 0 and gives 0x0008.
  const std::vector<Case> cases = {
      {"a", 1},       {"A", 1},       {"b", 2},      {"B", 2},      {"o", 4},
      {"O", 4},       {"ax", 1},      {"1", 0x0108}, {"3", 0x0308}, {"9", 0x0908},
      {"3x", 0x0308}, {"12", 0x0C08}, {"", 0x0008},  {"x", 0x0008},
  };
  for (const Case& c : cases) EXPECT_EQ(contract_code(c.word), c.code) << '"' << c.word << '"';
}

TEST(ContractText, LettersAndTheDigitOfTheHighByte) {
  struct Case {
    uint16_t code;
    const char* text;
  };
  // The reverse of contract_code for the letters, though in capitals. For the other codes the high
  // byte is the digit: 0x0308 holds 3 and gives "3", while 0x0008 holds 0 and gives "0", so an
  // empty contract word does not come back as empty text.
  const std::vector<Case> cases = {{1, "A"},      {2, "B"},      {4, "O"},     {0x0308, "3"},
                                   {0x0108, "1"}, {0x0908, "9"}, {0x0008, "0"}};
  for (const Case& c : cases) EXPECT_EQ(contract_text(c.code), c.text) << c.code;
}

// ---------------------------------------------------------------------------------------------
// build_entry

TEST_F(RosterAddTest, BuildEntryFillsTheEntryFromTheWords) {
  const NameWords name({"Willie", "J.", "McGee"});
  RosterEntry entry{};
  // Slot words match in either case, so "of" finds slot 1. The whole entry is replaced by the
  // returned one, so the zeros checked at the end come from build_entry and not from the
  // initialiser above.
  EXPECT_EQ(messages_of([&] { entry = build("mcGee", "wj", "of", 150, 0x0308, name); }), "");
  EXPECT_EQ(entry.full_name, "Willie J. McGee");
  EXPECT_STREQ(entry.key.last, "MCGEE");
  EXPECT_STREQ(entry.key.first, "WJ");
  EXPECT_STREQ(entry.key.team_code, "");
  EXPECT_EQ(entry.slot, 1);
  EXPECT_EQ(entry.salary, 150);
  EXPECT_EQ(entry.contract, 0x0308);
  EXPECT_EQ(entry.state, kActive);
  // Left to the caller.
  EXPECT_EQ(entry.start, 0);
  EXPECT_EQ(entry.end, 0);
  EXPECT_EQ(entry.key.is_batter, 0);
}

TEST_F(RosterAddTest, BuildEntryKeepsAFullNameOfExactlyFortyCharacters) {
  const std::string a = letters('A', 10), b = letters('B', 10), c = letters('C', 10);
  // The spaces between words count: 10 + 1 + 10 + 1 + 10 + 1 + 7 = 40, the longest name that is
  // kept without a message.
  const NameWords name({a, b, c, letters('D', 7)});
  RosterEntry entry{};
  EXPECT_EQ(messages_of([&] { entry = build("SMITH", "J", "OF", 15, 1, name); }), "");
  EXPECT_EQ(entry.full_name, a + " " + b + " " + c + " " + letters('D', 7));
  EXPECT_EQ(entry.full_name.size(), 40u);
}

TEST_F(RosterAddTest, BuildEntryStopsTheNameAtTheFirstWordThatDoesNotFit) {
  const std::string a = letters('A', 10), b = letters('B', 10), c = letters('C', 10);
  // "X" would fit after the misfit, but no word is taken after it.
  const NameWords name({a, b, c, "DDDDDDDD", "X"});
  RosterEntry entry{};
  EXPECT_EQ(messages_of([&] { entry = build("SMITH", "J", "OF", 15, 1, name); }),
            error_text("Build - Player name too long, truncating.", "DDDDDDDD"));
  EXPECT_EQ(entry.full_name, a + " " + b + " " + c);
}

TEST_F(RosterAddTest, BuildEntryWithAFirstNameWordOverFortyKeepsAnEmptyName) {
  // The limit holds for the first word too. It is not shortened to 40 characters, so nothing is
  // left for the name, but the message still shows the full word.
  const std::string big = letters('N', 41);
  const NameWords name({big});
  RosterEntry entry{};
  EXPECT_EQ(messages_of([&] { entry = build("SMITH", "J", "OF", 15, 1, name); }),
            error_text("Build - Player name too long, truncating.", big));
  EXPECT_EQ(entry.full_name, "");
}

TEST_F(RosterAddTest, BuildEntryWithAnUnknownSlotReportsAndStoresMinusOne) {
  const NameWords name({"John"});
  RosterEntry entry{};
  // An unknown slot does not stop the build: name and key are filled in as usual and only the slot
  // becomes -1. A caller that wants to refuse such a word has to check it beforehand, as "add"
  // does.
  EXPECT_EQ(messages_of([&] { entry = build("SMITH", "J", "UTIL", 15, 1, name); }),
            error_text("Build - unknown slot: ", "UTIL"));
  EXPECT_EQ(entry.slot, -1);
  EXPECT_EQ(entry.full_name, "John");
  EXPECT_STREQ(entry.key.last, "SMITH");
}

// ---------------------------------------------------------------------------------------------
// The checks of an "add" line

TEST_F(RosterAddTest, AddBuildsAGoodLineAndRefusesAShortOne) {
  EXPECT_EQ(run("add TIG smith j c 25 b John Smith"), "");
  ASSERT_EQ(roster().size(), 1u);
  const RosterEntry& entry = roster()[0];
  EXPECT_EQ(entry.full_name, "John Smith");
  EXPECT_STREQ(entry.key.last, "SMITH");
  EXPECT_EQ(entry.slot, 0);
  EXPECT_EQ(entry.salary, 25);
  EXPECT_EQ(entry.contract, 2);

  // Seven words are one too few: the command, the team, two key parts, slot, salary and contract
  // must be followed by at least one word of the name.
  EXPECT_EQ(run("add TIG smith j c 25 b"), error_text("Add ", kAddHelp));
  EXPECT_EQ(roster().size(), 1u);
}

// The salary word is read like atol in 16 bits. Only the words salary_ok accepts reach an entry;
// the others are checked on the reading alone.
TEST_F(RosterAddTest, AddReadsTheSalaryLikeAtolInSixteenBits) {
  struct Case {
    const char* word;
    int16_t salary;
  };
  // Values wrap at 65536: 40000 - 65536 = -25536, 65546 - 65536 = 10 and 70000 - 65536 = 4464.
  // Reading stops at the first character that is not a digit, so "12abc" gives 12 and "abc" gives
  // 0.
  const std::vector<Case> cases = {
      {"15", 15}, {"015", 15},   {"40000", -25536}, {"65546", 10}, {"70000", 4464},  {"-5", -5},
      {"+9", 9},  {"12abc", 12}, {"abc", 0},        {" 7", 7},     {"32767", 32767},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(atol16(c.word), c.salary) << '"' << c.word << '"';
    // Refused words would add no entry, and back() would then show the salary of an earlier case.
    if (salary_ok(c.word) == 0) continue;
    EXPECT_EQ(run(std::string("add TIG SMITH J OF ") + c.word + " a John"), "") << c.word;
    ASSERT_FALSE(roster().empty()) << c.word;
    EXPECT_EQ(roster().back().salary, c.salary) << c.word;
  }
  // Six words of the table pass salary_ok: 15, 015, 40000, 65546, 70000 and 32767. They all land
  // on the one roster of this test.
  EXPECT_EQ(roster().size(), 6u);
}

// Every case breaks its own test and all later ones, so only the first failing test may speak.
TEST_F(RosterAddTest, AddReportsOnlyTheFirstFailingCheck) {
  const std::string long1 = letters('L', 16);
  struct Case {
    std::string line;
    std::string message;
  };
  // The first six lines repair one fault at a time and so fix the order of the checks: word count,
  // salary, contract, slot, key part 1, key part 2. The lines after them have a single fault each.
  // The quoted empty word still counts as a word, so that line fails on the salary and not on the
  // count.
  const std::vector<Case> cases = {
      {"add TIG " + long1 + " ABCD XYZ 0 x", error_text("Add ", kAddHelp)},
      {"add TIG " + long1 + " ABCD XYZ 0 x John",
       error_text("Add - Incomprehensible salary: ", "0")},
      {"add TIG " + long1 + " ABCD XYZ 15 x John", error_text("Add - Unknown contract: ", "x")},
      {"add TIG " + long1 + " ABCD XYZ 15 a John", error_text("Add - Invalid Slot.", "XYZ")},
      {"add TIG " + long1 + " ABCD OF 15 a John",
       error_text("Add - Player key, part 1, too long.", long1)},
      {"add TIG SMITH ABCD OF 15 a John",
       error_text("Add - Player key, part 2, too long.", "ABCD")},
      {"add TIG SMITH J OFX 15 a John", error_text("Add - Invalid Slot.", "OFX")},
      {"add TIG SMITH J OF 15 A John", error_text("Add - Unknown contract: ", "A")},
      {"add TIG SMITH J OF 15 ab John", error_text("Add - Unknown contract: ", "ab")},
      {"add TIG SMITH J OF 15 0 John", error_text("Add - Unknown contract: ", "0")},
      {"add TIG SMITH J OF 1.5 a John", error_text("Add - Incomprehensible salary: ", "1.5")},
      {"add TIG SMITH J OF 15K a John", error_text("Add - Incomprehensible salary: ", "15K")},
      {"add TIG SMITH J OF -5 a John", error_text("Add - Incomprehensible salary: ", "-5")},
      {"add TIG SMITH J OF \"\" a John", error_text("Add - Incomprehensible salary: ", "")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.line), c.message) << c.line;
    EXPECT_TRUE(roster().empty()) << c.line;
  }
  // A refused line must not leave a player record behind either, whether as batter or as pitcher.
  EXPECT_EQ(pdb_status(db(), "SMITH", "J", 1), nullptr);
  EXPECT_EQ(pdb_status(db(), "SMITH", "J", 0), nullptr);
}

TEST_F(RosterAddTest, AddAcceptsKeyPartsUpToTheirLimits) {
  // 15 characters for the first part and 3 for the second are the longest accepted; the table
  // above shows 16 and 4 being refused.
  const std::string last = letters('K', 15);
  EXPECT_EQ(run("add TIG " + last + " ABC OF 15 a John"), "");
  ASSERT_EQ(roster().size(), 1u);
  EXPECT_EQ(std::string(roster()[0].key.last), last);
  EXPECT_STREQ(roster()[0].key.first, "ABC");
}

TEST_F(RosterAddTest, AddWithOnlyTheCommandWordOrTooFewWords) {
  EXPECT_EQ(run("add"), error_text("Add ", kAddHelp));
  EXPECT_EQ(run("add TIG SMITH J OF 15 a"), error_text("Add ", kAddHelp));
  EXPECT_TRUE(roster().empty());
}

TEST_F(RosterAddTest, AddLooksTheTeamUpBeforeCountingWords) {
  // Two words are too few for "add", yet the team message wins. With the command word alone there
  // is no team to look up, and the usage error appears instead. Team keywords are compared with
  // regard to case, unlike slot words.
  EXPECT_EQ(run("add NOPE"), error_text("Add  - Team Keyword Not Found: ", "NOPE"));
  EXPECT_EQ(run("add tig SMITH J OF 15 a John"),
            error_text("Add  - Team Keyword Not Found: ", "tig"));
  EXPECT_TRUE(roster().empty());
}

TEST_F(RosterAddTest, AddReachesTheFirstOfTwoTeamsWithOneKeyword) {
  // A second team may take a keyword already in use, but "add" stops at the first match and does
  // not reach it.
  run("team TIG Second");
  run("add TIG SMITH J OF 15 a John");
  EXPECT_EQ(league().teams[0].roster.size(), 1u);
  EXPECT_TRUE(league().teams[1].roster.empty());
}

// ---------------------------------------------------------------------------------------------
// add: the entry and the player database

TEST_F(RosterAddTest, AddAppendsAnActiveEntryFromIntervalOne) {
  // The interval and date are set to values that must not show up in the entry: "add" writes 1 for
  // start and end whatever the calendar says.
  calendar().current_interval = 5;
  std::strcpy(calendar().current_date, "5/01");
  // Commas and colons separate words just as spaces do, and a run of them counts as one separator,
  // so three name words arrive here.
  EXPECT_EQ(run("add TIG smith j OF 015 3 John,,Smith::Jr"), "");
  run("add TIG jones b C 20 o Bob Jones");
  run("add TIG smith j C 30 a John Smith");  // the same player again: a second entry
  ASSERT_EQ(roster().size(), 3u);
  const RosterEntry& e = roster()[0];
  EXPECT_EQ(e.full_name, "John Smith Jr");
  EXPECT_STREQ(e.key.last, "SMITH");
  EXPECT_STREQ(e.key.first, "J");
  EXPECT_EQ(e.slot, 1);
  EXPECT_EQ(e.salary, 15);
  EXPECT_EQ(e.contract, 0x0308);
  EXPECT_EQ(e.start, 1);
  EXPECT_EQ(e.end, 1);
  EXPECT_EQ(e.state, kActive);
  EXPECT_EQ(roster()[1].full_name, "Bob Jones");
  EXPECT_EQ(roster()[1].contract, 4);
  EXPECT_EQ(roster()[2].salary, 30);
  EXPECT_EQ(roster()[2].slot, 0);
  EXPECT_EQ(roster()[2].start, 1);
}

TEST_F(RosterAddTest, AddWithAnEmptyContractWordGetsCodeEight) {
  // The quotes keep the empty word in its place; without them John would be read as the contract
  // and the name would be missing.
  EXPECT_EQ(run("add TIG SMITH J OF 15 \"\" John"), "");
  ASSERT_EQ(roster().size(), 1u);
  EXPECT_EQ(roster()[0].contract, 8);
}

TEST_F(RosterAddTest, AddMarksThePlayerAsOnARoster) {
  PlayerKey key = key_of("SMITH", "J", 1);
  ASSERT_EQ(pdb_addplayer(db(), &key), 1);
  // Starts from an injured free agent of week 3, so that each of the four status fields has to
  // change. The week becomes 1, like the start of the entry, and not the current interval 4.
  ASSERT_EQ(pdb_setstatus(db(), &key, "INJ", "4/01", 0, 3), 1);
  calendar().current_interval = 4;
  std::strcpy(calendar().current_date, "4/20");
  EXPECT_EQ(run("add TIG smith j OF 15 a John Smith"), "");
  PlayerStatus* status = pdb_status(db(), "SMITH", "J", 1);
  ASSERT_NE(status, nullptr);
  EXPECT_STREQ(status->status_word, "");
  EXPECT_STREQ(status->status_date, "");
  EXPECT_EQ(status->availability, kOnRoster);
  EXPECT_EQ(status->status_week, 1);
}

// The kind of the player follows the stored name of the slot the word finds, not the word.
TEST_F(RosterAddTest, AddMakesAPitcherOnlyForASlotNamedWithACapitalP) {
  struct Case {
    const char* slot_line;
    const char* slot_word;
    bool pitcher;
  };
  // The first letter of the stored name decides. Slot "pk" gives a batter even when typed as "PK",
  // slot "PX" gives a pitcher even when typed as "px", and "SP" gives a batter because its P is
  // not in front.
  const std::vector<Case> cases = {
      {"slot P P", "P", true},    {"slot P P", "p", true},   {"slot SP P", "SP", false},
      {"slot pk P", "PK", false}, {"slot PX C", "px", true}, {"slot OF OF", "OF", false},
  };
  for (const Case& c : cases) {
    // Slots stay defined within a league, so a fresh one keeps an earlier case from supplying the
    // slot for a later one.
    TestLeague own;
    own.run("team TIG Tigers");
    own.run(c.slot_line);
    EXPECT_EQ(own.run(std::string("add TIG Jones b ") + c.slot_word + " 15 a Bob Jones"), "")
        << c.slot_line;
    PlayerDb& players = own.season.players;
    const uint8_t kind = c.pitcher ? 0 : 1;
    PlayerStatus* status = pdb_status(players, "JONES", "B", kind);
    ASSERT_NE(status, nullptr) << c.slot_line;
    EXPECT_EQ(status->availability, kOnRoster) << c.slot_line;
    EXPECT_EQ(pdb_status(players, "JONES", "B", static_cast<uint8_t>(1 - kind)), nullptr)
        << c.slot_line;
    PlayerKey key = key_of("JONES", "B", kind);
    // Preset to a value that no case expects, so a lookup that wrote nothing would be noticed. A
    // pitcher gets bit 0x0001 from "add"; a batter gets no position at all.
    uint16_t positions = 0xFFFF;
    ASSERT_EQ(pdb_getpos(players, &key, &positions), 1) << c.slot_line;
    EXPECT_EQ(positions, c.pitcher ? 0x0001 : 0x0000) << c.slot_line;
  }
}

TEST_F(RosterAddTest, AddTraceAtVerboseFive) {
  diag().verbosity = 5;
  EXPECT_EQ(run("add TIG smith j OF 15 a John"), "\tAdding to TIG smith.\n");
  diag().verbosity = 4;
  EXPECT_EQ(run("add TIG smith j OF 15 a John"), "");
}

// ---------------------------------------------------------------------------------------------
// create

TEST_F(RosterAddTest, CreateMakesABatterWithTheGivenPositions) {
  EXPECT_EQ(run("create jones bj OF 1B"), "");
  PlayerKey key = key_of("JONES", "BJ", 1);
  uint16_t positions = 0;
  // Each position word sets one bit and the bits are joined: OF is 0x0040 and 1B is 0x0004, which
  // gives 0x0044.
  ASSERT_EQ(pdb_getpos(db(), &key, &positions), 1);
  EXPECT_EQ(positions, 0x0044);
  EXPECT_EQ(pdb_status(db(), "JONES", "BJ", 0), nullptr);
  EXPECT_EQ(pdb_status(db(), "JONES", "BJ", 1)->availability, kFreeAgent);
}

TEST_F(RosterAddTest, CreateWithThePitcherBitMakesAPitcher) {
  struct Case {
    const char* line;
    uint16_t positions;
  };
  // One pitcher word among the positions is enough, in either case and at any place in the list;
  // the other bits are kept, so OF and p give 0x0041.
  const std::vector<Case> cases = {{"create smith z P", 0x0001}, {"create smith z OF p", 0x0041}};
  for (const Case& c : cases) {
    TestLeague own;
    EXPECT_EQ(own.run(c.line), "") << c.line;
    EXPECT_EQ(pdb_status(own.season.players, "SMITH", "Z", 1), nullptr) << c.line;
    PlayerKey key = key_of("SMITH", "Z", 0);
    uint16_t positions = 0;
    ASSERT_EQ(pdb_getpos(own.season.players, &key, &positions), 1) << c.line;
    EXPECT_EQ(positions, c.positions) << c.line;
  }
}

TEST_F(RosterAddTest, CreateAddsToThePositionsThePlayerHas) {
  run("create jones bj OF");
  run("create JONES BJ 1b");
  PlayerKey key = key_of("JONES", "BJ", 1);
  uint16_t positions = 0;
  ASSERT_EQ(pdb_getpos(db(), &key, &positions), 1);
  EXPECT_EQ(positions, 0x0044);

  PlayerKey other = key_of("BROWN", "T", 1);
  ASSERT_EQ(pdb_addplayer(db(), &other), 1);
  // A bit set directly in the database survives as well: 0x0002 joined with 0x0020 for SS gives
  // 0x0022.
  ASSERT_EQ(pdb_setpos(db(), &other, 0x0002), 1);
  run("create brown t SS");
  ASSERT_EQ(pdb_getpos(db(), &other, &positions), 1);
  EXPECT_EQ(positions, 0x0022);
}

TEST_F(RosterAddTest, CreateSkipsUnknownPositionWords) {
  // An unknown word is reported and skipped, and the words after it are still read. The player is
  // created with whatever positions remain.
  EXPECT_EQ(run("create jones bj OUTFIELD OF XX"),
            error_text("Unknown position: ", "OUTFIELD") + error_text("Unknown position: ", "XX"));
  PlayerKey key = key_of("JONES", "BJ", 1);
  uint16_t positions = 0;
  ASSERT_EQ(pdb_getpos(db(), &key, &positions), 1);
  EXPECT_EQ(positions, 0x0040);
}

TEST_F(RosterAddTest, CreateOfAPlayerOnARosterMakesHimAFreeAgent) {
  run("add TIG smith j OF 15 a John Smith");
  ASSERT_EQ(pdb_status(db(), "SMITH", "J", 1)->availability, kOnRoster);
  // Only the player record changes. The roster entry stays, so the record says free agent while
  // the team still holds him.
  EXPECT_EQ(run("create smith j C"), "");
  EXPECT_EQ(pdb_status(db(), "SMITH", "J", 1)->availability, kFreeAgent);
  ASSERT_EQ(roster().size(), 1u);
}

TEST_F(RosterAddTest, CreateFreesTheBatterRecordBeforeThePitcherRecord) {
  PlayerKey batter = key_of("SMITH", "Z", 1);
  PlayerKey pitcher = key_of("SMITH", "Z", 0);
  ASSERT_EQ(pdb_addplayer(db(), &batter), 1);
  ASSERT_EQ(pdb_addplayer(db(), &pitcher), 1);
  // Both records start as on a roster, with availability 1. The positions ask for a pitcher, but
  // the batter record is looked for first and is the one set free.
  ASSERT_EQ(pdb_setstatus(db(), &batter, "", "", 1, 1), 1);
  ASSERT_EQ(pdb_setstatus(db(), &pitcher, "", "", 1, 1), 1);
  run("create smith z P");
  EXPECT_EQ(pdb_status(db(), "SMITH", "Z", 1)->availability, kFreeAgent);
  EXPECT_EQ(pdb_status(db(), "SMITH", "Z", 0)->availability, kOnRoster);
}

TEST_F(RosterAddTest, CreateWithTooFewWordsIsAUsageError) {
  // The message comes in two parts, each formatted as an error of its own, so the expected text
  // joins two error_text results.
  EXPECT_EQ(run("create jones"),
            error_text("Not enough paramters.  Usage:\n", "create") +
                error_text(" ", "PlayerKey Positions - Create a new player with position list"));
  EXPECT_EQ(pdb_status(db(), "JONES", "", 1), nullptr);
}

TEST_F(RosterAddTest, CreateTraceAtVerboseFive) {
  diag().verbosity = 5;
  // The trace shows the key words as they were typed, before they are put into capitals for the
  // key.
  EXPECT_EQ(run("create jones bj OF"), "\tCreating player jones bj.\n");
}

}  // namespace
