// The data-file lines made of owners' moves: each kind's words, names that need protecting, and
// what is refused.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/interpreter.h"
#include "base/file_identity.h"
#include "base/words.h"
#include "league_fixture.h"
#include "serve/league/loaded_league.h"
#include "serve/league/move_check.h"
#include "serve/league/move_line.h"
#include "site/model/player_names.h"

namespace {

using league_fixture::ScratchFolder;
using serve::BuiltLine;
using serve::MoveKind;
using serve::MoveRequest;

// Returns null when the league fails to load. The EXPECT only records the loader's error text and
// lets the test go on, so callers check the pointer again with ASSERT_NE before they dereference
// it.
std::shared_ptr<const serve::LoadedLeague> load(const serve::LeagueFiles& files) {
  std::string error;
  auto league = serve::load_league(files, &error);
  EXPECT_NE(league, nullptr) << error;
  return league;
}

// The false sets this key apart from a pitcher's. The one player claimed at P below calls
// player_page_key itself, with true.
std::string batter(const char* last, const char* first) {
  return player_page_key(last, first, false);
}

// An empty slot stands for a move that names none, which is how the tests below ask for a release,
// a reserve or an activation without a slot. The team defaults to COM, whose roster most cases
// use.
MoveRequest request(MoveKind kind, const std::string& player, const std::string& slot = "",
                    const std::string& team = "COM") {
  MoveRequest move;
  move.kind = kind;
  move.team = team;
  move.player = player;
  move.slot = slot;
  return move;
}

// The words the interpreter reads from a line.
std::vector<std::string> words_of(const std::string& line) {
  // The buffer starts as zeros and takes at most 98 characters from index 1 on. Index 99 therefore
  // stays zero and ends the text, which matters because string::copy writes no terminator. Index 0
  // stays zero too. Anything past 98 characters is dropped here.
  char buffer[100] = {};
  line.copy(buffer + 1, 98);
  char* words[kMaxWords];
  // Space, tab, comma and colon separate words, so a name holding one of them needs protection to
  // come back as a single word.
  int16_t count = split_words(buffer + 1, buffer, words, kMaxWords, " \t,:");
  // The words are copied into strings of their own before the local buffer goes out of scope.
  return std::vector<std::string>(words, words + count);
}

TEST(MoveLine, EachKindMakesTheLineOfItsCommand) {
  ScratchFolder folder;
  auto league = load(league_fixture::write_league(folder));
  ASSERT_NE(league, nullptr);
  // A claim ends with the player's full name, made from initials: the first name "Jo" gives "J.O.
  // Fisk". The other kinds stop after the names or the slot. A release to waivers is the release
  // command with a closing W, and an activation is accepted with a slot or without one.
  const struct {
    MoveRequest move;
    const char* line;
  } cases[] = {
      {request(MoveKind::kClaim, batter("Fisk", "Jo"), "OF"), "claim COM Fisk Jo OF J.O. Fisk"},
      {request(MoveKind::kClaim, player_page_key("Mauch", "Ed", true), "P"),
       "claim COM Mauch Ed P E.D. Mauch"},
      {request(MoveKind::kRelease, batter("AZIT", "A")), "release COM AZIT A"},
      {request(MoveKind::kReleaseToWaivers, batter("AZIT", "A")), "release COM AZIT A W"},
      {request(MoveKind::kRelease, batter("DAZER", "CH")), "release COM DAZER CH"},
      {request(MoveKind::kReserve, batter("AZIT", "A")), "reserve COM AZIT A"},
      {request(MoveKind::kActivate, batter("DAZER", "CH")), "activate COM DAZER CH"},
      {request(MoveKind::kActivate, batter("DAZER", "CH"), "UT"), "activate COM DAZER CH UT"},
      {request(MoveKind::kMove, batter("AZIT", "A"), "UT"), "move COM AZIT A UT"},
      {request(MoveKind::kMove, batter("DOMAND", "RR"), "C", "OWL"), "move OWL DOMAND RR C"},
  };
  for (const auto& c : cases) {
    const BuiltLine built = serve::build_move_line(*league, c.move);
    EXPECT_TRUE(built.ok) << c.line << ": " << built.error;
    EXPECT_EQ(built.line, c.line);
  }
}

// Each request here is well formed but disagrees with the loaded league or with what its kind
// requires. Teams and slots are matched with regard to case: "com" and "of" are refused although
// COM and OF exist.
TEST(MoveLine, RefusesWhatTheLeagueDoesNotHold) {
  ScratchFolder folder;
  auto league = load(league_fixture::write_league(folder));
  ASSERT_NE(league, nullptr);
  const struct {
    const char* what;
    MoveRequest move;
    const char* error;  // "" for any
  } cases[] = {
      {"team in other case", request(MoveKind::kClaim, batter("Fisk", "Jo"), "OF", "com"), ""},
      {"unknown team", request(MoveKind::kClaim, batter("Fisk", "Jo"), "OF", "XYZ"), ""},
      {"unknown player", request(MoveKind::kClaim, batter("Nobody", "X"), "OF"), ""},
      {"slot in other case", request(MoveKind::kClaim, batter("Fisk", "Jo"), "of"), ""},
      {"unknown slot", request(MoveKind::kClaim, batter("Fisk", "Jo"), "XX"), ""},
      {"claim without slot", request(MoveKind::kClaim, batter("Fisk", "Jo")), ""},
      {"move without slot", request(MoveKind::kMove, batter("AZIT", "A")), ""},
      {"release with slot", request(MoveKind::kRelease, batter("AZIT", "A"), "OF"), ""},
      {"another team's player", request(MoveKind::kRelease, batter("DOMAND", "RR")),
       "R.R. DOMAND is not on your roster"},
      {"free agent released", request(MoveKind::kReleaseToWaivers, batter("Fisk", "Jo")), ""},
      {"reserved player reserved", request(MoveKind::kReserve, batter("DAZER", "CH")),
       "C.H. DAZER is not on your active roster"},
      {"reserved player moved", request(MoveKind::kMove, batter("DAZER", "CH"), "UT"),
       "C.H. DAZER is not on your active roster"},
      {"active player activated", request(MoveKind::kActivate, batter("AZIT", "A")),
       "A. AZIT is not on your reserved roster"},
  };
  // A refusal must leave the line empty and give a message, so that a caller who overlooks ok has
  // no half-made line to write.
  for (const auto& c : cases) {
    const BuiltLine built = serve::build_move_line(*league, c.move);
    EXPECT_FALSE(built.ok) << c.what;
    EXPECT_EQ(built.line, "") << c.what;
    EXPECT_FALSE(built.error.empty()) << c.what;
    // An empty expected error leaves the wording open. The exact text is checked just for the
    // roster refusals, where it names the player and the roster he is missing from.
    if (*c.error != '\0') {
      EXPECT_EQ(built.error, c.error) << c.what;
    }
  }
}

// Names the player database can hold, as "create" lines write them, and the claim line each
// makes: the engine must read back exactly the names, and claim exactly that player.
TEST(MoveLine, HostileNamesReadBackAsTheirWords) {
  // A backslash protects a separator, a backslash, or a quote that begins a word; the quote inside
  // O'NEIL needs none. The full name closes the line, so its spaces may stay bare: TWO WORDS is
  // one protected word as a last name and two plain words at the end. An empty first name is
  // written as a pair of quotes, or the slot would be read in its place.
  const struct {
    const char* created;  // the words of the create line
    const char* last;
    const char* first;
    const char* line;
  } cases[] = {
      {"O'NEIL P", "O'NEIL", "P", "claim COM O'NEIL P OF P. O'NEIL"},
      {"\\'QUINN T", "'QUINN", "T", "claim COM \\'QUINN T OF T. \\'QUINN"},
      {"\\\"DOYLE S", "\"DOYLE", "S", "claim COM \\\"DOYLE S OF S. \\\"DOYLE"},
      {"FIRSTQ \\'A", "FIRSTQ", "'A", "claim COM FIRSTQ \\'A OF \\'.A. FIRSTQ"},
      {"CO\\:LON K", "CO:LON", "K", "claim COM CO\\:LON K OF K. CO\\:LON"},
      {"CO\\,MMA K", "CO,MMA", "K", "claim COM CO\\,MMA K OF K. CO\\,MMA"},
      {"BACK\\\\SLASH B", "BACK\\SLASH", "B", "claim COM BACK\\\\SLASH B OF B. BACK\\\\SLASH"},
      {"M\xC3\x9CLLER H", "M\xC3\x9CLLER", "H", "claim COM M\xC3\x9CLLER H OF H. M\xC3\x9CLLER"},
      {"HI\xFF\x80 H", "HI\xFF\x80", "H", "claim COM HI\xFF\x80 H OF H. HI\xFF\x80"},
      {"#HASH H", "#HASH", "H", "claim COM #HASH H OF H. #HASH"},
      {"= EQ", "=", "EQ", "claim COM = EQ OF E.Q. ="},
      {"TWO\\ WORDS X", "TWO WORDS", "X", "claim COM TWO\\ WORDS X OF X. TWO WORDS"},
      {"EMPTY \"\"", "EMPTY", "", "claim COM EMPTY \"\" OF EMPTY"},
  };
  for (const auto& c : cases) {
    // A new folder for every case, because each writes a league of its own with one more create
    // line.
    ScratchFolder folder;
    const serve::LeagueFiles files =
        league_fixture::write_league(folder, std::string("create ") + c.created + " OF\n");
    auto league = load(files);
    ASSERT_NE(league, nullptr);
    const MoveRequest move = request(MoveKind::kClaim, batter(c.last, c.first), "OF");
    // Finding the player by key, with the names unescaped, shows that the create line was read as
    // intended. Without this a bad case would look like a failure of build_move_line.
    const serve::PlayerRef* player = league->player(move.player);
    ASSERT_NE(player, nullptr) << c.created;
    ASSERT_EQ(player->last, c.last);
    ASSERT_EQ(player->first, c.first);

    const BuiltLine built = serve::build_move_line(*league, move);
    ASSERT_TRUE(built.ok) << c.created << ": " << built.error;
    EXPECT_EQ(built.line, c.line);
    // The first five words are compared with the names themselves, not with the split form of
    // c.line, so a wrong escape in the table would show as well. The words of the full name follow
    // from index 5 on, since claim, team, last name, first name and slot take 0 to 4.
    std::vector<std::string> expected = {"claim", "COM", c.last, c.first, "OF"};
    const std::vector<std::string> name = words_of(c.line);
    expected.insert(expected.end(), name.begin() + 5, name.end());
    EXPECT_EQ(words_of(built.line), expected) << c.created;

    // The splitter alone does not show whom the line claims, so the move is also put through
    // check_move with the same league files.
    const serve::CheckResult check = serve::check_move(files, *league, move, built.line);
    EXPECT_TRUE(check.accepted) << c.created << ": " << check.messages;
  }
}

TEST(MoveLine, RefusesControlBytesInNames) {
  // A backslash makes a tab a letter of a name; the other bytes are ordinary in a data file.
  for (const char* created : {"CTL\x01X Y", "TAB\\\tX Y", "CR\rX Y", "DEL\x7FX Y"}) {
    ScratchFolder folder;
    auto league =
        load(league_fixture::write_league(folder, std::string("create ") + created + " OF\n"));
    ASSERT_NE(league, nullptr);
    // The last name is what stands before the first space. Dropping the backslash gives the name
    // as it is loaded: TAB, a real tab, then X.
    std::string last(created, std::strchr(created, ' ') - created);
    if (last.find('\\') != std::string::npos) last.erase(last.find('\\'), 1);
    const MoveRequest move = request(MoveKind::kClaim, batter(last.c_str(), "Y"), "OF");
    // The player must be in the league, or the refusal below could come from an unknown player
    // instead of from the control byte.
    ASSERT_NE(league->player(move.player), nullptr) << created;
    const BuiltLine built = serve::build_move_line(*league, move);
    EXPECT_FALSE(built.ok) << created;
    EXPECT_EQ(built.line, "");
  }
}

// A league made by hand, with players no statistics file could name: names longer than a key
// holds, a line feed, a full name of many words.
class HandMadeLeague : public testing::Test {
 protected:
  // The season is given just the team COM and the slot OF, the two that the requests made by add()
  // name. The players go straight into the league's own list.
  void SetUp() override {
    league_ = std::make_shared<serve::LoadedLeague>(30);
    Diagnostics diag(stderr);
    FileRegistry registry;
    Interpreter interpreter(league_->season, diag, registry);
    const std::string text = "team COM Comets\nslot OF OF\n";
    ASSERT_EQ(interpreter.parse_text("hand.dat", text.data(), text.size()), 1);
  }
  // Puts a player in the list and the key map and returns a claim for him. Key and index are both
  // taken from the list's size before push_back, so they point at the entry about to be added: the
  // first player gets "b-0" and index 0. Numbered keys also keep two players with the same names
  // apart, as the two called LAST F are.
  MoveRequest add(const std::string& last, const std::string& first, const std::string& full_name) {
    serve::PlayerRef ref;
    ref.last = last;
    ref.first = first;
    ref.full_name = full_name;
    ref.page_key = "b-" + std::to_string(league_->players.size());
    league_->by_key[ref.page_key] = league_->players.size();
    league_->players.push_back(ref);
    return request(MoveKind::kClaim, ref.page_key, "OF");
  }
  std::shared_ptr<serve::LoadedLeague> league_;
};

TEST_F(HandMadeLeague, RefusesLinesTheInterpreterWouldCutOrSplit) {
  const std::string long_name(40, 'L');
  const std::string many_words = "A B C D E F G H I J K L M N O P";
  // The first line would have 99 characters: 10 for "claim COM ", 40 for the last name, 6 for " F
  // OF " and 43 for the full name. The commas make 76 characters bare but 136 with a backslash
  // each, so the length must be measured after escaping. The many words are 5 plus 16, which is
  // 21.
  const struct {
    const char* what;
    MoveRequest move;
  } cases[] = {
      {"line past 98 characters", add(long_name, "F", "F. " + long_name)},
      {"escapes past 98 characters", add(std::string(30, ','), "F", std::string(30, ','))},
      {"more than 20 words", add("LAST", "F", many_words)},
      {"line feed in a name", add("LINE\nFEED", "F", "F. LINE")},
      {"line feed in the full name", add("LAST", "F", "F.\nLAST")},
  };
  for (const auto& c : cases) {
    const BuiltLine built = serve::build_move_line(*league_, c.move);
    EXPECT_FALSE(built.ok) << c.what;
    EXPECT_EQ(built.line, "") << c.what;
  }
  // Just within the limits: 98 characters and 20 words.
  const BuiltLine fits = serve::build_move_line(
      *league_,
      add(std::string(30, 'X'), "F", std::string(24, 'Y') + " A B C D E F G H I J K L M N"));
  ASSERT_TRUE(fits.ok) << fits.error;
  EXPECT_EQ(fits.line.size(), 98u);
  EXPECT_EQ(words_of(fits.line).size(), 20u);
}

// Taking each name through move_kind_name and back through parse_move_kind catches two kinds that
// share a name, and a kind known to one function but not to the other.
TEST(MoveKindNames, NameAndParseAgree) {
  for (MoveKind kind : {MoveKind::kClaim, MoveKind::kRelease, MoveKind::kReleaseToWaivers,
                        MoveKind::kReserve, MoveKind::kActivate, MoveKind::kMove}) {
    MoveKind parsed = MoveKind::kClaim;
    ASSERT_TRUE(serve::parse_move_kind(serve::move_kind_name(kind), &parsed));
    EXPECT_EQ(parsed, kind);
  }
  MoveKind parsed;
  // Kind names are matched with regard to case, and an unknown word is refused instead of falling
  // back to some kind.
  EXPECT_FALSE(serve::parse_move_kind("Claim", &parsed));
  EXPECT_FALSE(serve::parse_move_kind("trade", &parsed));
  // The round trip would pass with any set of distinct words, so this pins one of the words
  // itself.
  EXPECT_STREQ(serve::move_kind_name(MoveKind::kReleaseToWaivers), "waivers");
}

}  // namespace
