// The "add" and "create" commands, the checks of an "add" line and the building of roster entries.

#include "league/roster_add.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/interpreter.h"
#include "app/settings.h"
#include "league/league.h"
#include "league/slots.h"
#include "playerdb/interval.h"
#include "playerdb/player_db.h"
#include "tests/unit/test_support.h"

namespace {

using testing_support::call_command;
using testing_support::capture_stderr;
using testing_support::error_text;
using testing_support::letters;
using testing_support::reset_all_state;
using testing_support::run;

// Several tests compare this usage text character for character, so it has to change together with
// the text the add command reports.
const std::string kAddHelp =
    "RotoTeam PlayerKey Slot Salary Contract FullName - Add player to roster.";

// An argument vector owned by the test, with room for the interpreter's 20 words.
class WordList {
 public:
  // The pointers are taken after the move into text_, because they must point at the characters of
  // the stored strings and not at those of the argument. A copy of a WordList would still point
  // into the strings of the original.
  explicit WordList(std::vector<std::string> list) : text_(std::move(list)) {
    // The rest of the list is then filled with null up to kMaxWords, so a read past the last word
    // within that range finds null instead of leaving the array.
    for (std::string& w : text_) pointers_.push_back(w.data());
    while (pointers_.size() < static_cast<std::size_t>(kMaxWords)) pointers_.push_back(nullptr);
  }
  // Counts the real words without the null padding. The command name is word 0 and is included, as
  // in argc.
  int16_t count() const { return static_cast<int16_t>(text_.size()); }
  // The words are writable, so a callee that changes them in place changes this list and not a
  // string literal.
  char** data() { return pointers_.data(); }

 private:
  std::vector<std::string> text_;
  std::vector<char*> pointers_;
};

// Gives the index of a command for use as current_command. The walk relies on a null name ending
// the table, and an unknown name gives -1.
int16_t command_row(const char* name) {
  for (int16_t i = 0; commands[i].name != nullptr; ++i) {
    if (std::strcmp(commands[i].name, name) == 0) return i;
  }
  return -1;
}

// Builds a database key with an empty team code. The last argument separates two records of one
// name: 1 is the batter, 0 the pitcher.
PlayerKey key_of(const char* last, const char* first, uint8_t is_batter) {
  PlayerKey key{};
  make_key(&key, "", last, first, is_batter);
  return key;
}

class RosterAddTest : public ::testing::Test {
 protected:
  // The state is global, so it is cleared before the definitions are made. Their order matters:
  // the tests expect C at slot index 0 and OF at index 1, and TIG has to be the first team because
  // roster() reads teams[0].
  void SetUp() override {
    reset_all_state();
    run("slot C C");
    run("slot OF OF");
    run("slot P P");
    run("team TIG Tigers");
  }
  std::deque<RosterEntry>& roster() { return teams[0].roster; }
};

// ---------------------------------------------------------------------------------------------
// salary_ok, contract_ok, contract_text

TEST(SalaryOk, DigitsWhoseSixteenBitValueIsNotZero) {
  struct Case {
    const char* word;
    int16_t ok;
  };
  // The zero test works on the low 16 bits. 65536 and 131072 are multiples of 65536, so they
  // become 0 and are refused, while 65537 becomes 1 and 32768 becomes -32768, which both pass. A
  // sign, blank, point or letter is refused wherever it stands.
  const std::vector<Case> cases = {
      {"15", 1}, {"015", 1}, {"250", 1}, {"32768", 1}, {"65537", 1},
      {"0", 0},  {"00", 0},  {"1.5", 0}, {"15K", 0},   {"-5", 0},
      {"+5", 0}, {"", 0},    {" 5", 0},  {"65536", 0}, {"131072", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(salary_ok(c.word), c.ok) << '"' << c.word << '"';
}

// The empty word passes too, and a later test shows which code it gets. Capitals are refused here
// although build_entry understands them, so an add line is stricter than the builder.
TEST(ContractOk, OneSmallLetterOrDigitOfTheSet) {
  for (const char* word : {"a", "b", "o", "1", "2", "3", "4", "5", "6", "7", "8", "9", ""}) {
    EXPECT_EQ(contract_ok(word), 1) << '"' << word << '"';
  }
  for (const char* word : {"A", "B", "O", "x", "c", "0", "ab", "10", "a1", " "}) {
    EXPECT_EQ(contract_ok(word), 0) << '"' << word << '"';
  }
}

TEST(ContractText, LettersAndTheDigitOfTheHighByte) {
  struct Case {
    uint16_t code;
    const char* text;
  };
  // The letters have the codes 1, 2 and 4. A digit contract has 8 in the low byte and its digit in
  // the high byte, so 0x0308 gives "3". With nothing in the high byte, 0x0008 gives "0".
  const std::vector<Case> cases = {{1, "A"},      {2, "B"},      {4, "O"},     {0x0308, "3"},
                                   {0x0108, "1"}, {0x0908, "9"}, {0x0008, "0"}};
  for (const Case& c : cases) EXPECT_STREQ(contract_text(c.code), c.text) << c.code;
}

// ---------------------------------------------------------------------------------------------
// build_entry

TEST_F(RosterAddTest, BuildEntryFillsTheEntryFromTheWords) {
  // Words 2 to 6 are the two key parts, slot, salary and contract. Everything from word 7 on is
  // joined with single spaces into the full name.
  WordList w({"add", "TIG", "mcGee", "wj", "of", "150", "3", "Willie", "J.", "McGee"});
  RosterEntry entry{};
  // Values other than zero are put in first, so that a builder which clears or sets these fields
  // would be noticed.
  entry.start = 7;
  entry.end = 9;
  entry.key.is_batter = 1;
  EXPECT_EQ(capture_stderr([&] { build_entry(&entry, w.count(), w.data()); }), "");
  EXPECT_EQ(entry.full_name, "Willie J. McGee");
  EXPECT_STREQ(entry.key.last, "MCGEE");
  EXPECT_STREQ(entry.key.first, "WJ");
  // The team word TIG does not go into the key.
  EXPECT_STREQ(entry.key.team_code, "");
  // The small "of" finds the slot OF, the second one defined in SetUp.
  EXPECT_EQ(entry.slot, 1);
  EXPECT_EQ(entry.salary, 150);
  EXPECT_EQ(entry.contract, 0x0308);
  EXPECT_EQ(entry.state, kActive);
  // Left to the caller.
  EXPECT_EQ(entry.start, 7);
  EXPECT_EQ(entry.end, 9);
  EXPECT_EQ(entry.key.is_batter, 1);
}

TEST_F(RosterAddTest, BuildEntryContractCodes) {
  struct Case {
    const char* word;
    uint16_t code;
  };
  // A letter contract is decided by its first character, so "ax" counts as "a". Other words are
  // read as a number that goes into the high byte above an 8: "12" is 0x0C, giving 0x0C08. Words
  // without a leading number, such as "x" or the empty one, leave 0 there and give 0x0008.
  const std::vector<Case> cases = {
      {"a", 1},       {"A", 1},       {"b", 2},      {"B", 2},      {"o", 4},
      {"O", 4},       {"ax", 1},      {"1", 0x0108}, {"3", 0x0308}, {"9", 0x0908},
      {"3x", 0x0308}, {"12", 0x0C08}, {"", 0x0008},  {"x", 0x0008},
  };
  for (const Case& c : cases) {
    WordList w({"add", "TIG", "SMITH", "J", "OF", "15", c.word, "John"});
    RosterEntry entry{};
    build_entry(&entry, w.count(), w.data());
    EXPECT_EQ(entry.contract, c.code) << '"' << c.word << '"';
  }
}

TEST_F(RosterAddTest, BuildEntryReadsTheSalaryLikeAtolInSixteenBits) {
  struct Case {
    const char* word;
    int16_t salary;
  };
  // Reading stops at the first character that is no digit, and the result wraps to signed 16 bits:
  // 40000 - 65536 = -25536, 65546 - 65536 = 10 and 70000 - 65536 = 4464. The builder refuses none
  // of these; on an add line salary_ok does the refusing beforehand.
  const std::vector<Case> cases = {
      {"15", 15}, {"015", 15},   {"40000", -25536}, {"65546", 10}, {"70000", 4464},  {"-5", -5},
      {"+9", 9},  {"12abc", 12}, {"abc", 0},        {" 7", 7},     {"32767", 32767},
  };
  for (const Case& c : cases) {
    WordList w({"add", "TIG", "SMITH", "J", "OF", c.word, "a", "John"});
    RosterEntry entry{};
    build_entry(&entry, w.count(), w.data());
    EXPECT_EQ(entry.salary, c.salary) << '"' << c.word << '"';
  }
}

TEST_F(RosterAddTest, BuildEntryKeepsAFullNameOfExactlyFortyCharacters) {
  const std::string a = letters('A', 10), b = letters('B', 10), c = letters('C', 10);
  // Three words of 10, one of 7 and three spaces make exactly 40, so the limit itself still fits
  // and nothing is reported.
  WordList w({"add", "TIG", "SMITH", "J", "OF", "15", "a", a, b, c, letters('D', 7)});
  RosterEntry entry{};
  EXPECT_EQ(capture_stderr([&] { build_entry(&entry, w.count(), w.data()); }), "");
  EXPECT_EQ(entry.full_name, a + " " + b + " " + c + " " + letters('D', 7));
  EXPECT_EQ(entry.full_name.size(), 40u);
}

TEST_F(RosterAddTest, BuildEntryStopsTheNameAtTheFirstWordThatDoesNotFit) {
  // The first three words and their two spaces take 32 characters. Another space and the eight D's
  // would make 41, one over the limit, so the whole word is left out and no trailing space
  // remains.
  const std::string a = letters('A', 10), b = letters('B', 10), c = letters('C', 10);
  // "X" would fit after the misfit, but no word is taken after it.
  WordList w({"add", "TIG", "SMITH", "J", "OF", "15", "a", a, b, c, "DDDDDDDD", "X"});
  RosterEntry entry{};
  EXPECT_EQ(capture_stderr([&] { build_entry(&entry, w.count(), w.data()); }),
            error_text("Build - Player name too long, truncating.", "DDDDDDDD"));
  EXPECT_EQ(entry.full_name, a + " " + b + " " + c);
}

TEST_F(RosterAddTest, BuildEntryWithAFirstNameWordOverFortyKeepsAnEmptyName) {
  // No space comes before the first word, so 41 letters are the shortest single word that fails.
  const std::string big = letters('N', 41);
  WordList w({"add", "TIG", "SMITH", "J", "OF", "15", "a", big});
  RosterEntry entry{};
  EXPECT_EQ(capture_stderr([&] { build_entry(&entry, w.count(), w.data()); }),
            error_text("Build - Player name too long, truncating.", big));
  EXPECT_EQ(entry.full_name, "");
}

TEST_F(RosterAddTest, BuildEntryWithAnUnknownSlotReportsAndStoresMinusOne) {
  WordList w({"add", "TIG", "SMITH", "J", "UTIL", "15", "a", "John"});
  RosterEntry entry{};
  EXPECT_EQ(capture_stderr([&] { build_entry(&entry, w.count(), w.data()); }),
            error_text("Build - unknown slot: ", "UTIL"));
  // An unknown slot does not stop the builder: the name and key are still filled in. A caller has
  // to look at the slot or check the word beforehand, as the add command does.
  EXPECT_EQ(entry.slot, -1);
  EXPECT_EQ(entry.full_name, "John");
  EXPECT_STREQ(entry.key.last, "SMITH");
}

// ---------------------------------------------------------------------------------------------
// check_add

TEST_F(RosterAddTest, CheckAddBuildsAGoodLineAndRefusesABadOne) {
  // check_add is called here without the interpreter, so the test selects the command itself. The
  // refused line below is expected to report the help text of that command.
  current_command = command_row("add");
  ASSERT_GE(current_command, 0);
  WordList good({"add", "TIG", "smith", "j", "c", "25", "b", "John", "Smith"});
  RosterEntry entry{};
  int16_t result = 0;
  EXPECT_EQ(capture_stderr([&] { result = check_add(&entry, good.count(), good.data()); }), "");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(entry.full_name, "John Smith");
  EXPECT_STREQ(entry.key.last, "SMITH");
  EXPECT_EQ(entry.slot, 0);
  EXPECT_EQ(entry.salary, 25);
  EXPECT_EQ(entry.contract, 2);

  // Seven words lack the full name. An add line needs at least eight, counting the command.
  WordList bad({"add", "TIG", "smith", "j", "c", "25", "b"});
  RosterEntry other{};
  EXPECT_EQ(capture_stderr([&] { result = check_add(&other, bad.count(), bad.data()); }),
            error_text("Add ", kAddHelp));
  EXPECT_EQ(result, 0);
}

// Every case breaks its own test and all later ones, so only the first failing test may speak.
TEST_F(RosterAddTest, AddReportsOnlyTheFirstFailingCheck) {
  // One letter more than the 15 that the first key part may have.
  const std::string long1 = letters('L', 16);
  struct Case {
    std::string line;
    std::string message;
  };
  // The first six lines repair one fault at a time and so fix the order of the checks: word count,
  // salary, contract, slot, first key part, second key part. The remaining lines have a single
  // fault each. "OFX" shows that a slot must match as a whole, not by its beginning.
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
    // The state is not reset between cases, so a line that added an entry would also make the
    // following cases fail here.
    EXPECT_TRUE(roster().empty()) << c.line;
  }
  // A refused line must leave no player in the database either, neither as batter nor as pitcher.
  EXPECT_EQ(pdb_status("SMITH", "J", 1), nullptr);
  EXPECT_EQ(pdb_status("SMITH", "J", 0), nullptr);
}

TEST_F(RosterAddTest, AddAcceptsKeyPartsUpToTheirLimits) {
  // 15 letters for the first part and 3 for the second are the longest accepted; 16 and 4 are
  // refused in the test above.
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
  // This line is also too short, yet the team is what gets reported. The bare command has no team
  // word to look up and gets the usage text instead. Team keywords are matched with their case,
  // unlike slot words.
  EXPECT_EQ(run("add NOPE"), error_text("Add  - Team Keyword Not Found: ", "NOPE"));
  EXPECT_EQ(run("add tig SMITH J OF 15 a John"),
            error_text("Add  - Team Keyword Not Found: ", "tig"));
  EXPECT_TRUE(roster().empty());
}

TEST_F(RosterAddTest, AddReachesTheFirstOfTwoTeamsWithOneKeyword) {
  // A repeated keyword creates a second team, but the lookup stops at the first match, so add does
  // not reach the second one.
  run("team TIG Second");
  run("add TIG SMITH J OF 15 a John");
  EXPECT_EQ(teams[0].roster.size(), 1u);
  EXPECT_TRUE(teams[1].roster.empty());
}

// ---------------------------------------------------------------------------------------------
// add: the entry and the player database

TEST_F(RosterAddTest, AddAppendsAnActiveEntryFromIntervalOne) {
  // The interval is moved away from 1 to show that add ignores it: the entries still start and end
  // at 1.
  current_interval = 5;
  std::strcpy(current_date, "5/01");
  // Commas and colons separate words like blanks do, and a run of them counts as one separator.
  // The name therefore arrives as three words and is stored with single spaces.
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
  // The quotes keep the empty word in its place, so "John" is not taken for the contract. The
  // empty word passes contract_ok and has no digit for the high byte, which leaves 0x0008.
  EXPECT_EQ(run("add TIG SMITH J OF 15 \"\" John"), "");
  ASSERT_EQ(roster().size(), 1u);
  EXPECT_EQ(roster()[0].contract, 8);
}

TEST_F(RosterAddTest, AddMarksThePlayerAsOnARoster) {
  PlayerKey key = key_of("SMITH", "J", 1);
  ASSERT_EQ(pdb_addplayer(&key), 1);
  // The player starts with an injury word, a date and week 3, so that each of them visibly
  // changes. Adding him clears the word and date and sets week 1, not the current interval 4.
  ASSERT_EQ(pdb_setstatus(&key, "INJ", "4/01", 0, 3), 1);
  current_interval = 4;
  std::strcpy(current_date, "4/20");
  EXPECT_EQ(run("add TIG smith j OF 15 a John Smith"), "");
  PlayerStatus* status = pdb_status("SMITH", "J", 1);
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
  // The first letter of the stored name decides, and its case counts. "SP" and "pk" give batters
  // although their position is P, while "PX" gives a pitcher although its position is C. Typing
  // "p" or "px" makes no difference once the slot is found.
  const std::vector<Case> cases = {
      {"slot P P", "P", true},    {"slot P P", "p", true},   {"slot SP P", "SP", false},
      {"slot pk P", "PK", false}, {"slot PX C", "px", true}, {"slot OF OF", "OF", false},
  };
  for (const Case& c : cases) {
    // This also drops the slots and team from SetUp, so each case has a single slot and no player
    // left by the case before. The team has to be defined again before the add.
    reset_all_state();
    run("team TIG Tigers");
    run(c.slot_line);
    EXPECT_EQ(run(std::string("add TIG Jones b ") + c.slot_word + " 15 a Bob Jones"), "")
        << c.slot_line;
    const uint8_t kind = c.pitcher ? 0 : 1;
    PlayerStatus* status = pdb_status("JONES", "B", kind);
    ASSERT_NE(status, nullptr) << c.slot_line;
    EXPECT_EQ(status->availability, kOnRoster) << c.slot_line;
    EXPECT_EQ(pdb_status("JONES", "B", static_cast<uint8_t>(1 - kind)), nullptr) << c.slot_line;
    PlayerKey key = key_of("JONES", "B", kind);
    // The starting value is none of the expected ones, so a lookup that stored nothing could not
    // pass for an empty position set.
    uint16_t positions = 0xFFFF;
    ASSERT_EQ(pdb_getpos(&key, &positions), 1) << c.slot_line;
    // A pitcher gets the bit 0x0001 from being added. A batter gets no position at all, not even
    // OF from a slot that takes outfielders.
    EXPECT_EQ(positions, c.pitcher ? 0x0001 : 0x0000) << c.slot_line;
  }
}

TEST_F(RosterAddTest, AddTraceAtVerboseFive) {
  verbose_level = 5;
  // The trace shows the key word as typed, not in the capitals stored in the key.
  EXPECT_EQ(run("add TIG smith j OF 15 a John"), "\tAdding to TIG smith.\n");
  verbose_level = 4;
  EXPECT_EQ(run("add TIG smith j OF 15 a John"), "");
}

// ---------------------------------------------------------------------------------------------
// create

TEST_F(RosterAddTest, CreateMakesABatterWithTheGivenPositions) {
  EXPECT_EQ(run("create jones bj OF 1B"), "");
  PlayerKey key = key_of("JONES", "BJ", 1);
  uint16_t positions = 0;
  ASSERT_EQ(pdb_getpos(&key, &positions), 1);
  // The position bits are combined: 0x0040 for OF and 0x0004 for 1B.
  EXPECT_EQ(positions, 0x0044);
  EXPECT_EQ(pdb_status("JONES", "BJ", 0), nullptr);
  EXPECT_EQ(pdb_status("JONES", "BJ", 1)->availability, kFreeAgent);
}

TEST_F(RosterAddTest, CreateWithThePitcherBitMakesAPitcher) {
  struct Case {
    const char* line;
    uint16_t positions;
  };
  // The bit 0x0001 makes the player a pitcher even when other positions come with it: OF and P
  // give 0x0040 + 0x0001 = 0x0041.
  const std::vector<Case> cases = {{"create smith z P", 0x0001}, {"create smith z OF p", 0x0041}};
  for (const Case& c : cases) {
    reset_all_state();
    EXPECT_EQ(run(c.line), "") << c.line;
    EXPECT_EQ(pdb_status("SMITH", "Z", 1), nullptr) << c.line;
    PlayerKey key = key_of("SMITH", "Z", 0);
    uint16_t positions = 0;
    ASSERT_EQ(pdb_getpos(&key, &positions), 1) << c.line;
    EXPECT_EQ(positions, c.positions) << c.line;
  }
}

TEST_F(RosterAddTest, CreateAddsToThePositionsThePlayerHas) {
  run("create jones bj OF");
  // The different case still finds the same player, and the new bit joins the old one instead of
  // replacing it.
  run("create JONES BJ 1b");
  PlayerKey key = key_of("JONES", "BJ", 1);
  uint16_t positions = 0;
  ASSERT_EQ(pdb_getpos(&key, &positions), 1);
  EXPECT_EQ(positions, 0x0044);

  PlayerKey other = key_of("BROWN", "T", 1);
  ASSERT_EQ(pdb_addplayer(&other), 1);
  // The position set directly in the database must survive as well: 0x0002 with 0x0020 for SS
  // gives 0x0022.
  ASSERT_EQ(pdb_setpos(&other, 0x0002), 1);
  run("create brown t SS");
  ASSERT_EQ(pdb_getpos(&other, &positions), 1);
  EXPECT_EQ(positions, 0x0022);
}

TEST_F(RosterAddTest, CreateSkipsUnknownPositionWords) {
  // Each unknown word is reported in order and skipped, and the player is still created with the
  // positions that were understood.
  EXPECT_EQ(run("create jones bj OUTFIELD OF XX"),
            error_text("Unknown position: ", "OUTFIELD") + error_text("Unknown position: ", "XX"));
  PlayerKey key = key_of("JONES", "BJ", 1);
  uint16_t positions = 0;
  ASSERT_EQ(pdb_getpos(&key, &positions), 1);
  EXPECT_EQ(positions, 0x0040);
}

TEST_F(RosterAddTest, CreateOfAPlayerOnARosterMakesHimAFreeAgent) {
  run("add TIG smith j OF 15 a John Smith");
  ASSERT_EQ(pdb_status("SMITH", "J", 1)->availability, kOnRoster);
  EXPECT_EQ(run("create smith j C"), "");
  EXPECT_EQ(pdb_status("SMITH", "J", 1)->availability, kFreeAgent);
  // create changes the player's database status but does not touch the roster, so the entry stays
  // with the team.
  ASSERT_EQ(roster().size(), 1u);
}

TEST_F(RosterAddTest, CreateFreesTheBatterRecordBeforeThePitcherRecord) {
  PlayerKey batter = key_of("SMITH", "Z", 1);
  PlayerKey pitcher = key_of("SMITH", "Z", 0);
  ASSERT_EQ(pdb_addplayer(&batter), 1);
  ASSERT_EQ(pdb_addplayer(&pitcher), 1);
  // Both records start as on a roster, which shows which one the command frees. The pitcher is the
  // one named by the position list, yet the batter record of the same name is found first and
  // becomes the free agent.
  ASSERT_EQ(pdb_setstatus(&batter, "", "", 1, 1), 1);
  ASSERT_EQ(pdb_setstatus(&pitcher, "", "", 1, 1), 1);
  run("create smith z P");
  EXPECT_EQ(pdb_status("SMITH", "Z", 1)->availability, kFreeAgent);
  EXPECT_EQ(pdb_status("SMITH", "Z", 0)->availability, kOnRoster);
}

TEST_F(RosterAddTest, CreateWithTooFewWordsIsAUsageError) {
  // The usage error arrives as two messages in a row, the first with the command name and the
  // second with its help text.
  EXPECT_EQ(run("create jones"),
            error_text("Not enough paramters.  Usage:\n", "create") +
                error_text(" ", "PlayerKey Positions - Create a new player with position list"));
  EXPECT_EQ(pdb_status("JONES", "", 1), nullptr);
}

TEST_F(RosterAddTest, CreateTraceAtVerboseFive) {
  verbose_level = 5;
  EXPECT_EQ(run("create jones bj OF"), "\tCreating player jones bj.\n");
}

}  // namespace
