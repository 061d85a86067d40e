// Position files and the oposf command: games per position turned into position bits, and last
// year's players marked as carried over.

#include "playerdb/position_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/diagnostics.h"
#include "playerdb/player_db.h"
#include "playerdb/stats_reader.h"
#include "tests/unit/test_support.h"
#include "tree/avl.h"

namespace {

constexpr uint16_t kC = 0x0002, k1B = 0x0004, k2B = 0x0008, k3B = 0x0010, kSS = 0x0020,
                   kOF = 0x0040, kDH = 0x0080;
// The seven bits together make 0x00FE.
constexpr uint16_t kAllFielders = kC | k1B | k2B | k3B | kSS | kOF | kDH;

const char* const kHeader = "PLAYER C 1B 2B 3B SS OF DH";

// The last line gets its newline too, and an empty string becomes a blank line, which the tests
// use to end a block.
std::string join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

using testing_support::TestLeague;

// The key carries no team, yet it also finds a player who was added with one, as the pitcher in
// MakesBattersOnly is. The result is null when the names and kind match no record.
PlayerStatNode* player(PlayerDb& db, const char* last, const char* first, bool batter = true) {
  PlayerKey key;
  make_key(&key, "", last, first, batter ? 1 : 0);
  return db.find(key);
}

// Position bits of a batter; 0xFFFF when there is no such batter.
uint16_t bits_of(PlayerDb& db, const char* last, const char* first) {
  // No set of the bits above equals 0xFFFF, so a missing player fails a comparison with the
  // expected bits instead of looking like a player without positions.
  PlayerStatNode* node = player(db, last, first);
  return node == nullptr ? 0xFFFF : node->positions;
}

// A read replaces path_ and err_, so a test has to check the messages of one read before it starts
// the next.
class PositionReaderTest : public testing_support::LeagueTest {
 protected:
  bool read(const std::vector<std::string>& lines, int16_t min_games,
            const std::string& name = "positions.txt") {
    return read_into(league_, lines, min_games, name);
  }
  // The same into another league: a case that needs a fresh one.
  bool read_into(TestLeague& league, const std::vector<std::string>& lines, int16_t min_games,
                 const std::string& name = "positions.txt") {
    path_ = testing_support::write_temp_file(name, join(lines));
    // The diagnostics keep a bare pointer to the name. That is why the path lives in a member,
    // which outlasts the call, and not in a local string.
    league.diag.file = path_.c_str();
    bool result = false;
    err_ = league.messages_of([&] {
      result =
          pdb_readpos(league.season.players, path_.c_str(), min_games, league.files, league.diag);
    });
    return result;
  }

  // The member hides the free function of the same name, so the call needs the leading :: to reach
  // it.
  PlayerStatNode* player(const char* last, const char* first, bool batter = true) {
    return ::player(db(), last, first, batter);
  }
  uint16_t bits_of(const char* last, const char* first) { return ::bits_of(db(), last, first); }

  // A space is put between message and argument in addition to the one that ends the message
  // itself, hence the two spaces in "missing field  DH".
  std::string at(int line, const std::string& message, const std::string& argument = "") const {
    return "!ERROR!File " + path_ + ", Line " + std::to_string(line) + ": " + message + " " +
           argument + "\n";
  }

  std::string path_;
  std::string err_;
};

TEST_F(PositionReaderTest, GrantsPositionsReachingTheMinimum) {
  // With a minimum of 1 both counts of a line qualify. With 20 only Doe's 120 in the outfield and
  // Moe's 60 as catcher do.
  const std::vector<std::string> file = {kHeader, "Doe J 0 0 0 0 0 120 10", "Moe K 60 5 0 0 0 0 0"};
  EXPECT_TRUE(read(file, 1));
  EXPECT_EQ(err_, "");
  EXPECT_EQ(bits_of("Doe", "J"), kOF | kDH);
  EXPECT_EQ(bits_of("Moe", "K"), kC | k1B);

  // The second minimum needs an empty league: bits are only added by a read, so those granted with
  // the minimum of 1 would remain.
  TestLeague fresh;
  EXPECT_TRUE(read_into(fresh, file, 20));
  EXPECT_EQ(::bits_of(fresh.season.players, "Doe", "J"), kOF);
  EXPECT_EQ(::bits_of(fresh.season.players, "Moe", "K"), kC);
}

TEST_F(PositionReaderTest, BelowTheMinimumEverywhereGetsTheMostPlayed) {
  struct Case {
    const char* line;
    int16_t min_games;
    uint16_t bits;
  };
  // The most played position is a fallback for lines where no count reaches the minimum, and a tie
  // grants all the tied ones: 15 and 15 give 2B and SS, 14 and 15 only SS. In the fifth case 25
  // and 21 reach 20, so the fallback does not apply and the 14 at second base gives nothing.
  const Case cases[] = {
      {"Doe J 0 0 15 0 15 0 0", 20, k2B | kSS},  {"Doe J 0 0 14 0 15 0 0", 20, kSS},
      {"Doe J 5 5 0 0 0 3 0", 20, kC | k1B},     {"Doe J 0 0 0 1 0 0 0", 100, k3B},
      {"Doe J 0 0 14 0 25 21 0", 20, kSS | kOF}, {"Doe J 3 0 0 0 0 0 0", 1, kC},
  };
  for (const Case& c : cases) {
    TestLeague fresh;
    EXPECT_TRUE(read_into(fresh, {kHeader, c.line}, c.min_games)) << c.line;
    EXPECT_EQ(::bits_of(fresh.season.players, "Doe", "J"), c.bits)
        << c.line << " min " << c.min_games;
  }
}

TEST_F(PositionReaderTest, MinimumZeroGrantsEveryPositionToAnyoneWhoPlayed) {
  // A count of 0 reaches a minimum of 0, so Doe's single outfield game brings him all seven bits.
  // The minimum alone would do the same for Nil, but a line without a game is dropped before that
  // and makes no record.
  EXPECT_TRUE(read({kHeader, "Doe J 0 0 0 0 0 1 0", "Nil N 0 0 0 0 0 0 0"}, 0));
  EXPECT_EQ(bits_of("Doe", "J"), kAllFielders);
  EXPECT_EQ(player("Nil", "N"), nullptr);
}

TEST_F(PositionReaderTest, LineWithoutGamesMakesNoPlayer) {
  // Few's line stops after two columns and the rest count as 0. Neg's -4 is not a game played, so
  // the most played fallback finds nothing to grant either.
  EXPECT_TRUE(read({kHeader, "Nil N 0 0 0 0 0 0 0", "Few F 0 0", "Neg G -4 0 0 0 0 0 0"}, 1));
  EXPECT_EQ(err_, "");
  EXPECT_EQ(player("Nil", "N"), nullptr);
  EXPECT_EQ(player("Few", "F"), nullptr);
  EXPECT_EQ(player("Neg", "G"), nullptr);
  EXPECT_EQ(db().size(), 0);
}

TEST_F(PositionReaderTest, GamesAreReadLikeAtol) {
  struct Case {
    const char* line;
    uint16_t bits;
  };
  const Case cases[] = {
      {"Doe J 12g 0 0 0 0 0 0", kC},  // digits up to the first other character
      {"Doe J x 0 0 0 0 0 3", kDH},   // no digits: 0 games
      {"Doe J +2 0 0 0 0 0 0", kC},   // a sign is taken
      {"Doe J -9 0 2 0 0 0 0", k2B},  // a negative count never reaches the minimum
      {"Doe J 0 0 0 0 4", kSS},       // columns beyond the line count 0 games
  };
  for (const Case& c : cases) {
    TestLeague fresh;
    // With a minimum of 2, "12g" qualifies as 12 and "+2" just reaches it. In the fourth case -9
    // is passed over while the 2 at second base counts.
    EXPECT_TRUE(read_into(fresh, {kHeader, c.line}, 2)) << c.line;
    EXPECT_EQ(::bits_of(fresh.season.players, "Doe", "J"), c.bits) << c.line;
  }
}

TEST_F(PositionReaderTest, HeaderColumnsAreFoundByNameInAnyOrder) {
  // The G column is no position, so its 150 is ignored. OF appears twice: Moe has 5 under the
  // first and 0 under the second, and the later 0 does not take the position away.
  EXPECT_TRUE(read(
      {"player G dh of ss 3b 2b 1b c OF", "Doe J 150 0 0 0 0 0 0 9 0", "Moe K 150 9 5 0 0 0 0 0 0"},
      1));
  EXPECT_EQ(err_, "");
  EXPECT_EQ(bits_of("Doe", "J"), kC);
  EXPECT_EQ(bits_of("Moe", "K"), kDH | kOF);
}

TEST_F(PositionReaderTest, MissingHeaderFieldCountsNoGames) {
  // Without DH in the header, the 10 at the end of the line belongs to no column and is dropped. A
  // missing field is reported but does not make the read fail.
  EXPECT_TRUE(read({"PLAYER C 1B 2B 3B SS OF", "Doe J 0 0 0 0 0 120 10"}, 1));
  EXPECT_EQ(err_, at(1, "pdb_poshdr(): missing field ", "DH"));
  EXPECT_EQ(bits_of("Doe", "J"), kOF);

  TestLeague fresh;
  EXPECT_TRUE(read_into(fresh, {"", "PLAYER 1B C 2B SS OF", "Doe J 0 0 0 0 0 120 10"}, 1));
  EXPECT_EQ(err_, at(2, "pdb_poshdr(): missing field ", "3B") +
                      at(2, "pdb_poshdr(): missing field ", "DH"));
}

TEST_F(PositionReaderTest, LinesOutsideABlockAreSkipped) {
  // A line starting with PLAYER, in any case, opens a block and a blank line closes it. Early
  // stands before the first block and Late after its end, so neither makes a player; the second
  // header opens a new block for Moe.
  EXPECT_TRUE(read({"Games played at each position", "Early E 0 0 0 0 0 50 0", kHeader,
                    "Doe J 0 0 0 0 0 120 10", "", "Late L 9 0 0 0 0 0 0", "notes follow", "",
                    "Player C 1B 2B 3B SS OF DH", "Moe K 60 5 0 0 0 0 0"},
                   1));
  EXPECT_EQ(err_, "");
  EXPECT_EQ(player("Early", "E"), nullptr);
  EXPECT_EQ(player("Late", "L"), nullptr);
  EXPECT_EQ(bits_of("Doe", "J"), kOF | kDH);
  EXPECT_EQ(bits_of("Moe", "K"), kC | k1B);
}

TEST_F(PositionReaderTest, FilesOnlyAddBits) {
  EXPECT_TRUE(read({kHeader, "Doe J 30 0 0 0 0 0 0"}, 1, "first.txt"));
  EXPECT_TRUE(read({kHeader, "Doe J 0 30 0 0 0 0 0"}, 1, "second.txt"));
  EXPECT_EQ(bits_of("Doe", "J"), kC | k1B);
  PlayerKey key;
  make_key(&key, "", "Doe", "J", 1);
  // Unlike a read, pdb_setpos replaces the bits: C and 1B are gone afterwards, and the third file
  // adds DH to OF alone. Its lower-case "doe j" finds the same record, so the size stays 1.
  ASSERT_EQ(pdb_setpos(db(), &key, kOF), 1);
  EXPECT_TRUE(read({kHeader, "doe j 0 0 0 0 0 0 4"}, 1, "third.txt"));
  EXPECT_EQ(bits_of("Doe", "J"), kOF | kDH);
  EXPECT_EQ(db().size(), 1);
}

TEST_F(PositionReaderTest, MakesBattersOnly) {
  PlayerKey pitcher;
  // The same names already exist as a pitcher. The reader must make a second record for the
  // batter, with no team and as a free agent, and leave the pitcher's position bits alone.
  make_key(&pitcher, "KC", "Roe", "T", 0);
  ASSERT_EQ(pdb_addplayer(db(), &pitcher), 1);
  EXPECT_TRUE(read({kHeader, "Roe T 0 0 0 0 0 7 0"}, 1));
  PlayerStatNode* batter = player("Roe", "T");
  ASSERT_NE(batter, nullptr);
  EXPECT_EQ(batter->is_batter, 1);
  EXPECT_EQ(batter->positions, kOF);
  EXPECT_STREQ(batter->base_team, "");
  EXPECT_EQ(batter->player_status.availability, kFreeAgent);
  EXPECT_EQ(player("Roe", "T", false)->positions, kPitcherBit);
}

TEST_F(PositionReaderTest, UnreadableFileIsReported) {
  // Only the placeholder is created; the name with ".absent" added belongs to no file.
  std::string missing = testing_support::write_temp_file("placeholder", "") + ".absent";
  diag().file = missing.c_str();
  diag().line = 5;
  // Starting from true means that the false checked below can only come from the call.
  bool result = true;
  std::string err =
      messages_of([&] { result = pdb_readpos(db(), missing.c_str(), 1, league_.files, diag()); });
  EXPECT_FALSE(result);
  EXPECT_EQ(err, "!ERROR!File " + missing +
                     ", Line 0: pdb_readpos: Can't access file:  " + missing + "\n");
}

class OposfTest : public testing_support::LeagueTest {
 protected:
  int run(const std::string& line) {
    // The tests expect 1 from the command, so -2 cannot pass for its answer if the call does not
    // set it.
    int result = -2;
    err_ = messages_of([&] { result = call_command(line); });
    return result;
  }

  PlayerStatNode* player(const char* last, const char* first, bool batter = true) {
    return ::player(db(), last, first, batter);
  }
  uint16_t bits_of(const char* last, const char* first) { return ::bits_of(db(), last, first); }

  std::string err_;
};

TEST_F(OposfTest, WithoutTheMinimumIsAUsageError) {
  std::string file =
      testing_support::write_temp_file("last.pos", join({kHeader, "Doe J 9 0 0 0 0 0 0"}));
  diag().line = 4;
  // The shortened name "opos" reaches the same command, as the usage text shows. A usage error
  // still returns 1, and the file is not read: the database stays empty.
  EXPECT_EQ(run("opos " + file), 1);
  EXPECT_EQ(err_,
            "!ERROR!File TEST.DAT, Line 4: Not enough paramters.  Usage:\n oposf\n"
            "!ERROR!File TEST.DAT, Line 4:   Filename - name of last year's position file.\n");
  EXPECT_EQ(db().size(), 0);
}

TEST_F(OposfTest, MarksEveryPlayerPresentAsCarriedOver) {
  PlayerKey rostered;
  make_key(&rostered, "", "Early", "E", 1);
  ASSERT_EQ(pdb_addplayer(db(), &rostered), 1);
  // This player starts on a roster, so the test shows that the mark overwrites a status set
  // earlier.
  ASSERT_EQ(pdb_setstatus(db(), &rostered, "", "", kOnRoster, 1), 1);
  PlayerKey pitcher;
  make_key(&pitcher, "", "Roe", "T", 0);
  ASSERT_EQ(pdb_addplayer(db(), &pitcher), 1);

  std::string file = testing_support::write_temp_file(
      "last.pos", join({kHeader, "Doe J 0 0 15 0 25 0 0", "Moe K 3 4 0 0 0 0 0"}));
  // Doe's 15 games at second base fall short of 20 and his 25 at shortstop do not, so a minimum
  // other than the one given could change his bits.
  EXPECT_EQ(run("oposf " + file + " 20"), 1);
  EXPECT_EQ(err_, "");
  EXPECT_EQ(bits_of("Doe", "J"), kSS);  // the minimum comes from the command
  EXPECT_EQ(bits_of("Moe", "K"), k1B);  // below it everywhere: the most played
  // Two of these come from the file and two were there before, one of them a pitcher, whom a
  // position file cannot name. The mark does not depend on being listed.
  for (PlayerStatNode* node :
       {player("Doe", "J"), player("Moe", "K"), player("Early", "E"), player("Roe", "T", false)}) {
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->player_status.availability, kCarriedOver) << node->last_name;
  }
}

TEST_F(OposfTest, BattingLineClearsTheMarkButPitchingLineKeepsIt) {
  std::string file = testing_support::write_temp_file(
      "last.pos", join({kHeader, "Doe J 0 0 0 0 0 120 10", "Moe K 60 0 0 0 0 0 0"}));
  PlayerKey pitcher;
  make_key(&pitcher, "", "Roe", "T", 0);
  ASSERT_EQ(pdb_addplayer(db(), &pitcher), 1);
  ASSERT_EQ(run("oposf " + file + " 1"), 1);

  // Doe has a batting line, Roe a pitching line and Moe none. Only the batting line turns the
  // carried-over status back into free agent.
  std::string stats = testing_support::write_temp_file(
      "week1.txt",
      join({"From the Elias", "Texas Rangers", "BATTERS AB H 2B 3B HR BB RBI SB CS",
            "Doe J 10 3 1 0 1 2 4 1 5", "", "PITCHERS INN ER BB H W L SV", "Roe T 9 1 2 3 1 0 0"}));
  {
    // The scope names the statistics file in the diagnostics for this read only, which is why the
    // block ends right after it.
    LocationScope location(diag(), stats.c_str());
    EXPECT_TRUE(pdb_read(db(), 1, stats.c_str(), league_.files, diag()));
  }
  EXPECT_EQ(player("Doe", "J")->player_status.availability, kFreeAgent);
  EXPECT_EQ(player("Moe", "K")->player_status.availability, kCarriedOver);
  EXPECT_EQ(player("Roe", "T", false)->player_status.availability, kCarriedOver);
}

TEST_F(OposfTest, MessagesNameThePositionFileAndTheDataFileAfterwards) {
  std::string file = testing_support::write_temp_file(
      "last.pos", join({"", "PLAYER C 1B 2B 3B SS OF", "Doe J 1"}));
  diag().line = 12;
  EXPECT_EQ(run("oposf " + file + " 1"), 1);
  EXPECT_EQ(err_, "!ERROR!File " + file + ", Line 2: pdb_poshdr(): missing field  DH\n");
  EXPECT_STREQ(diag().file, "TEST.DAT");
  EXPECT_EQ(diag().line, 12);
  EXPECT_EQ(bits_of("Doe", "J"), kC);
}

TEST_F(OposfTest, UnreadableFileStillMarksAndGoesOn) {
  PlayerKey key;
  make_key(&key, "", "Doe", "J", 1);
  ASSERT_EQ(pdb_addplayer(db(), &key), 1);
  std::string missing = testing_support::write_temp_file("placeholder", "") + ".absent";
  diag().line = 3;
  // The command reports the file and still returns 1. Marking runs even when nothing could be
  // read, so Doe, added beforehand, is carried over.
  EXPECT_EQ(run("oposf " + missing + " 1"), 1);
  EXPECT_EQ(err_, "!ERROR!File " + missing +
                      ", Line 0: pdb_readpos: Can't access file:  " + missing + "\n");
  EXPECT_EQ(player("Doe", "J")->player_status.availability, kCarriedOver);
  EXPECT_STREQ(diag().file, "TEST.DAT");
  EXPECT_EQ(diag().line, 3);
}

// The mark goes on past every player, whichever comes first in key order, and an empty database
// is left as it is.
TEST_F(OposfTest, MarkingGoesOnForEveryPlayer) {
  pdb_mark_carried_over(db());
  EXPECT_EQ(db().size(), 0);

  // The order is mixed, and Doe J appears as pitcher and as batter, which are two records; hence
  // the size of 5 at the end.
  const struct {
    const char* last;
    const char* first;
    bool batter;
  } players[] = {{"Moe", "K", true},
                 {"Abe", "A", false},
                 {"Zed", "Z", true},
                 {"Doe", "J", false},
                 {"Doe", "J", true}};
  for (const auto& p : players) {
    PlayerKey key;
    make_key(&key, "", p.last, p.first, p.batter ? 1 : 0);
    ASSERT_EQ(pdb_addplayer(db(), &key), 1);
  }
  pdb_mark_carried_over(db());
  for (const auto& p : players) {
    PlayerStatNode* node = player(p.last, p.first, p.batter);
    ASSERT_NE(node, nullptr) << p.last;
    EXPECT_EQ(node->player_status.availability, kCarriedOver) << p.last << " " << p.batter;
  }
  EXPECT_EQ(db().size(), 5);
}

}  // namespace
