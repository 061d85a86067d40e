// The weekly statistics file reader: its line states, the header columns, the field readers and
// the messages, each with the statistics file's name and line number.

#include "playerdb/stats_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/diagnostics.h"
#include "playerdb/player_db.h"
#include "tests/unit/test_support.h"
#include "tree/avl.h"

namespace {

// A header word stands one place left of its value, because the header has one leading word where
// a data line has a last and a first name. "AB" is word 1 here (counting from 0) and its value is
// word 2 of "Doe J 120".
const char* const kBatHeader = "BATTERS AB H 2B 3B HR BB RBI SB CS";
// Seven columns in the order the pitchers' lines of these tests use. INN is written in baseball
// notation, where the digit after the point counts thirds of an inning, and is stored as outs.
const char* const kPitchHeader = "PITCHERS INN ER BB H W L SV";

// Each line gets its own line end, so an empty string in the list becomes a blank line of the file
// and an empty list becomes a file of no bytes.
std::string join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

using testing_support::TestLeague;

// Each read overwrites path_ and err_, so a test checks the messages of its latest read before it
// starts another. Players of league_ stay from one read to the next within a test, which the tests
// about several weeks rely on.
class StatsReaderTest : public testing_support::LeagueTest {
 protected:
  // Reads `lines` as the statistics file of `interval`, named in messages as the interval command
  // names it.
  bool read(const std::vector<std::string>& lines, int16_t interval = 1) {
    return read_into(league_, lines, interval);
  }
  // The same into another league: a table of cases gives each case a fresh one.
  bool read_into(TestLeague& league, const std::vector<std::string>& lines, int16_t interval = 1) {
    // path_ must be assigned before diag.file is set, since diag.file points into this string's
    // own characters. The pointer holds until the next read assigns path_ again and sets it anew.
    path_ = testing_support::write_temp_file("stats.txt", join(lines));
    league.diag.file = path_.c_str();
    bool result = false;
    // pdb_read's own result leaves through the captured variable, because messages_of returns the
    // text that was reported during the call.
    err_ = league.messages_of([&] {
      result = pdb_read(league.season.players, interval, path_.c_str(), league.files, league.diag);
    });
    return result;
  }

  // One error line of the statistics file.
  std::string at(int line, const std::string& message, const std::string& argument = "") const {
    // The blank before `argument` is there even when the argument is empty, so such an expected
    // line ends in a blank. A message that itself ends in a blank, like "missing field ", gets two
    // before its argument.
    return "!ERROR!File " + path_ + ", Line " + std::to_string(line) + ": " + message + " " +
           argument + "\n";
  }

  // The team part of the key is left empty although the records have teams, so a lookup here finds
  // a player by name and role alone. The result is null when there is no such player, and tests of
  // skipped lines depend on that.
  static PlayerStatNode* player(PlayerDb& db, const char* last, const char* first, bool batter) {
    PlayerKey key;
    make_key(&key, "", last, first, batter ? 1 : 0);
    return db.find(key);
  }
  PlayerStatNode* player(const char* last, const char* first, bool batter) {
    return player(db(), last, first, batter);
  }

  // `interval` counts from 1 as in pdb_read, while the intervals array counts from 0. The last
  // name is added to a failure's text so that a lookup failing inside a loop can be told apart.
  const BatRecord& bat(const char* last, const char* first, int16_t interval = 1) {
    PlayerStatNode* node = player(last, first, true);
    EXPECT_NE(node, nullptr) << last;
    return node->intervals[interval - 1].bat;
  }

  const PitchRecord& pitch(const char* last, const char* first, int16_t interval = 1) {
    PlayerStatNode* node = player(last, first, false);
    EXPECT_NE(node, nullptr) << last;
    return node->intervals[interval - 1].pitch;
  }

  std::string path_;
  std::string err_;
};

TEST_F(StatsReaderTest, ReadsAMinimalFile) {
  EXPECT_TRUE(
      read({"From the Elias", "Kansas City Royals", kBatHeader, "Doe J 120 31 6 1 4 12 15 2 1",
            "Moe 45 10 2 0 1 3 4 0 0", "", kPitchHeader, "Roe T 60.2 21 19 55 4 3 0"}));
  // "Moe 45 10" has a number where the first name belongs, so the name becomes "." and 45 is still
  // read as at-bats. The message does not make the read fail.
  EXPECT_EQ(err_, at(5, "Missing first name for \"Moe\" -- using \".\""));

  PlayerStatNode* doe = player("Doe", "J", true);
  ASSERT_NE(doe, nullptr);
  EXPECT_STREQ(doe->base_team, "KC");
  EXPECT_STREQ(doe->intervals[0].team_code, "KC");
  EXPECT_EQ(doe->intervals[0].is_batter, 1);
  // AB H 1B 2B 3B HR BB HBP RBI SB CS: the file gives no singles and no hit batsmen.
  EXPECT_EQ(doe->intervals[0].bat, (BatRecord{120, 31, 0, 6, 1, 4, 12, 0, 15, 2, 1}));
  EXPECT_EQ(bat("Moe", "."), (BatRecord{45, 10, 0, 2, 0, 1, 3, 0, 4, 0, 0}));

  PlayerStatNode* roe = player("Roe", "T", false);
  ASSERT_NE(roe, nullptr);
  EXPECT_STREQ(roe->intervals[0].team_code, "KC");
  EXPECT_EQ(roe->intervals[0].is_batter, 0);
  EXPECT_EQ(roe->positions, kPitcherBit);
  // Outs (60 2/3 innings) ER BB H W L SV.
  EXPECT_EQ(roe->intervals[0].pitch, (PitchRecord{182, 21, 19, 55, 4, 3, 0}));

  // Only the named interval is written.
  EXPECT_EQ(doe->intervals[1].bat.at_bats, 0);
  EXPECT_STREQ(doe->intervals[1].team_code, "");
}

TEST_F(StatsReaderTest, FillsOnlyTheGivenInterval) {
  // The 3 is the interval, counted from 1, so the record must land in intervals[2] and leave the
  // two before it at zero.
  EXPECT_TRUE(
      read({"From the Elias", "Toronto Blue Jays", kBatHeader, "Doe J 9 3 1 0 0 1 2 0 0"}, 3));
  PlayerStatNode* doe = player("Doe", "J", true);
  ASSERT_NE(doe, nullptr);
  EXPECT_EQ(doe->intervals[2].bat.at_bats, 9);
  EXPECT_STREQ(doe->intervals[2].team_code, "TOR");
  EXPECT_EQ(doe->intervals[0].bat.at_bats, 0);
  EXPECT_EQ(doe->intervals[1].bat.at_bats, 0);
}

TEST_F(StatsReaderTest, SkipsLinesUntilTheBlurbAndCountsBlankLines) {
  EXPECT_TRUE(read({"Kansas City Royals", "", "FROM the Elias", "From The Elias", "From the",
                    "From the Elias says hello", "", "Kansas City Royals", kBatHeader,
                    "Doe J 1 1 0 0 0 0 0 0 0"}));
  EXPECT_EQ(err_, at(1, "pdb_read(): expected blurb line.") +
                      at(3, "pdb_read(): expected blurb line.") +
                      at(4, "pdb_read(): expected blurb line.") +
                      at(5, "pdb_read(): expected blurb line."));
  EXPECT_NE(player("Doe", "J", true), nullptr);
}

TEST_F(StatsReaderTest, MatchesTeamLinesWithoutCaseAndAcrossCommas) {
  struct Case {
    const char* line;
    const char* code;
  };
  const Case cases[] = {
      {"Kansas City Royals", "KC"}, {"kansas, CITY,royals", "KC"}, {"Baltimore Orioles", "BAL"},
      {"Boston Red Sox", "BOS"},    {"California Angels", "CAL"},  {"Chicago White Sox", "CHW"},
      {"Cleveland Indians", "CLE"}, {"Detroit Tigers", "DET"},     {"Milwaukee Brewers", "MIL"},
      {"Minnesota Twins", "MIN"},   {"New York Yankees", "NYY"},   {"Oakland Athletics", "OAK"},
      {"Seattle Mariners", "SEA"},  {"Texas Rangers", "TEX"},      {"\tToronto  Blue Jays ", "TOR"},
  };
  for (const Case& c : cases) {
    // A fresh league for each team line keeps a Doe stored by an earlier case from satisfying the
    // lookup when the present line was not read.
    TestLeague fresh;
    EXPECT_TRUE(read_into(fresh, {"From the Elias", c.line, kBatHeader, "Doe J 1 1 0 0 0 0 0 0 0"}))
        << c.line;
    EXPECT_EQ(err_, "") << c.line;
    PlayerStatNode* doe = player(fresh.season.players, "Doe", "J", true);
    ASSERT_NE(doe, nullptr) << c.line;
    EXPECT_STREQ(doe->intervals[0].team_code, c.code) << c.line;
  }
}

TEST_F(StatsReaderTest, UnrecognizedTeamReadsTheBlockWithAnEmptyCode) {
  // The whole line has to be a team name: a known name followed by one more word is not taken as
  // that team. The reader still moves on to the headers, so the block's players are stored and
  // only their team stays empty.
  EXPECT_TRUE(read({"From the Elias", "Chicago White Sox Extra", kBatHeader,
                    "Doe J 10 3 0 0 1 0 2 0 0", "", kPitchHeader, "Roe T 9 1 2 3 1 0 0"}));
  EXPECT_EQ(err_, at(2, "pdb_read(): unrecognized team."));
  PlayerStatNode* doe = player("Doe", "J", true);
  ASSERT_NE(doe, nullptr);
  EXPECT_STREQ(doe->base_team, "");
  EXPECT_STREQ(doe->intervals[0].team_code, "");
  EXPECT_EQ(doe->intervals[0].bat.at_bats, 10);
  EXPECT_STREQ(player("Roe", "T", false)->intervals[0].team_code, "");
  EXPECT_EQ(pitch("Roe", "T").outs, 27);
}

TEST_F(StatsReaderTest, WaitsForTheBattingAndPitchingHeaders) {
  // The headers are awaited in a fixed order, batters first. The PITCHERS line at 4 is therefore
  // refused, and so is the data line at 8, which comes after the batting lines have ended but
  // before the pitching header. The header word matches in any case, and skipped lines do not make
  // the read fail.
  EXPECT_TRUE(
      read({"From the Elias", "Detroit Tigers", "", kPitchHeader,
            "batters AB H 2B 3B HR BB RBI SB CS", "Doe J 1 1 0 0 0 0 0 0 0", "",
            "Roe T 9 1 2 3 1 0 0", "", "Pitchers INN ER BB H W L SV", "Roe T 9 1 2 3 1 0 0"}));
  EXPECT_EQ(err_, at(4, "pdb_read(): expected BATTERS line.") +
                      at(8, "pdb_read(): expected PITCHERS line."));
  EXPECT_EQ(bat("Doe", "J").at_bats, 1);
  EXPECT_EQ(pitch("Roe", "T").outs, 27);
}

TEST_F(StatsReaderTest, BlankLineRightAfterTheBattingHeaderEndsTheBattingLines) {
  EXPECT_TRUE(read({"From the Elias", "Detroit Tigers", kBatHeader, "", "Doe J 1 1 0 0 0 0 0 0 0",
                    kPitchHeader, "Roe T 9 1 2 3 1 0 0"}));
  EXPECT_EQ(err_, at(5, "pdb_read(): expected PITCHERS line."));
  EXPECT_EQ(player("Doe", "J", true), nullptr);
  EXPECT_NE(player("Roe", "T", false), nullptr);
}

TEST_F(StatsReaderTest, EveryBlockBeginsWithItsOwnBlurb) {
  // The blank line at 8 ends the pitching lines and with them the block. A team line alone does
  // not open the next block, so the first "Texas Rangers" is reported and the second, after its
  // blurb, is taken.
  EXPECT_TRUE(read({"From the Elias", "Detroit Tigers", kBatHeader, "Doe J 1 1 0 0 0 0 0 0 0", "",
                    kPitchHeader, "Roe T 9 1 2 3 1 0 0", "", "Texas Rangers", "", "From the Elias",
                    "Texas Rangers", kBatHeader, "Zed A 2 1 0 0 0 0 0 0 0"}));
  EXPECT_EQ(err_, at(9, "pdb_read(): expected blurb line."));
  EXPECT_STREQ(player("Zed", "A", true)->intervals[0].team_code, "TEX");
}

TEST_F(StatsReaderTest, FindsColumnsByNameInAnyOrder) {
  EXPECT_TRUE(read({"From the Elias", "Oakland Athletics",
                    "BATTERS G cs sb RBI bb HR 3B 2b H AB H AB", "Doe J 99 1 2 3 4 5 6 7 8 9 77 88",
                    "", "PITCHERS sv L w h bb ER inn GS inn", "Roe T 1 2 3 4 5 6 7.1 8 9"}));
  EXPECT_EQ(err_, "");
  // The first "H", "AB" and "inn" count; 1B and HBP have no column and stay 0.
  EXPECT_EQ(bat("Doe", "J"), (BatRecord{9, 8, 0, 7, 6, 5, 4, 0, 3, 2, 1}));
  EXPECT_EQ(pitch("Roe", "T"), (PitchRecord{22, 6, 5, 4, 3, 2, 1}));
}

TEST_F(StatsReaderTest, MissingHeaderColumnReadsAsZeroWithOneMessage) {
  // The data lines carry one value more than the header names. The trailing 5 must not be taken
  // for CS, nor the trailing 7 for SV. The read succeeds despite both failing headers, because the
  // data lines after them are good.
  EXPECT_TRUE(read({"From the Elias", "Oakland Athletics", "BATTERS AB H 2B 3B HR BB RBI SB",
                    "Doe J 10 3 1 0 1 2 4 1 5", "Moe K 20 6 0 0 0 0 0 0 5", "",
                    "PITCHERS INN ER BB H W L", "Roe T 9 1 2 3 1 0 7"}));
  EXPECT_EQ(err_, at(3, "pdb_btrhdr(): missing field ", "CS") +
                      at(7, "pdb_pchhdr(): missing field: ", "SV"));
  EXPECT_EQ(bat("Doe", "J").caught_stealing, 0);
  EXPECT_EQ(bat("Doe", "J").stolen_bases, 1);
  EXPECT_EQ(bat("Moe", "K").caught_stealing, 0);
  EXPECT_EQ(pitch("Roe", "T").saves, 0);
  EXPECT_EQ(pitch("Roe", "T").losses, 0);
  EXPECT_EQ(pitch("Roe", "T").wins, 1);
}

TEST_F(StatsReaderTest, FailingHeaderAfterTheLastDataLineFailsTheRead) {
  // The header without SV comes after a good batting line, and no later data line restores the
  // result, so the read fails. This is the counterpart of a bad header that is followed by good
  // lines.
  EXPECT_FALSE(read({"From the Elias", "Oakland Athletics", kBatHeader, "Doe J 10 3 1 0 1 2 4 1 5",
                     "", "PITCHERS INN ER BB H W L"}));
  EXPECT_EQ(err_, at(6, "pdb_pchhdr(): missing field: ", "SV"));
  EXPECT_FALSE(read({"From the Elias", "Oakland Athletics", "BATTERS AB H 2B 3B BB RBI SB CS"}));
  EXPECT_EQ(err_, at(3, "pdb_btrhdr(): missing field ", "HR") +
                      at(4, "pdb_read(): no batting or pitching lines."));
}

// An empty file (a failed download) or one of junk lines would read every player's season to
// date as nothing; it is rejected with the line after the last one as the location.
TEST_F(StatsReaderTest, FileWithoutStatisticsLinesIsRejected) {
  const std::string none = "pdb_read(): no batting or pitching lines.";
  const std::string blurb = "pdb_read(): expected blurb line.";
  const struct {
    std::vector<std::string> lines;
    std::vector<std::pair<int, std::string>> errors;
  } cases[] = {
      {{}, {{1, none}}},
      {{"<html>", "404 Not Found"}, {{1, blurb}, {2, blurb}, {3, none}}},
      {{"From the Elias", "Oakland Athletics", kBatHeader, ""}, {{5, none}}},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(read(c.lines));
    std::string expected;
    for (const auto& [line, message] : c.errors) expected += at(line, message);
    EXPECT_EQ(err_, expected);
  }
  // One pitcher is enough.
  EXPECT_TRUE(read({"From the Elias", "Oakland Athletics", kBatHeader, "", kPitchHeader,
                    "Roe T 9 1 2 3 1 0 0"}));
  EXPECT_EQ(err_, "");
}

TEST_F(StatsReaderTest, ResultFollowsTheLastDataLine) {
  // Each case adds its tail to this good start, so the outcome depends on the tail alone. "Bad J"
  // has a hit count that is not a number, and "Bad T" lacks its saves.
  const std::vector<std::string> block = {"From the Elias", "Seattle Mariners", kBatHeader};
  struct Case {
    std::vector<std::string> tail;
    bool expected;
  };
  // A later good line of either part clears an earlier failure, and a later bad one overrides
  // earlier success. Blank lines and a junk line after the block leave the result as the last data
  // line set it, and a good header does not change it either way.
  const Case cases[] = {
      {{"Bad J 1 x 0 0 0 0 0 0 0", "Doe J 1 1 0 0 0 0 0 0 0"}, true},
      {{"Doe J 1 1 0 0 0 0 0 0 0", "Bad J 1 x 0 0 0 0 0 0 0"}, false},
      {{"Bad J 1 x 0 0 0 0 0 0 0", "", kPitchHeader, "Roe T 9 1 2 3 1 0 0"}, true},
      {{"Doe J 1 1 0 0 0 0 0 0 0", "", kPitchHeader, "Roe T 9 1 2 3 1 0 0", "Bad T 9 1 2 3 1 0"},
       false},
      {{"Doe J 1 1 0 0 0 0 0 0 0", "", kPitchHeader, "Bad T 9 1 2 3 1 0", "", "", "junk"}, false},
      // A good header keeps a failure of the line before it.
      {{"Doe J 1 1 0 0 0 0 0 0 0", "Bad J 1 x 0 0 0 0 0 0 0", "", kPitchHeader}, false},
      {{"Doe J 1 1 0 0 0 0 0 0 0", "", kPitchHeader}, true},
  };
  for (const Case& c : cases) {
    TestLeague fresh;
    std::vector<std::string> lines = block;
    lines.insert(lines.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(read_into(fresh, lines), c.expected) << c.tail.back();
  }
}

TEST_F(StatsReaderTest, FieldErrorsNameTheFieldAndItsColumn) {
  // Words are counted from 0 with the names included, so "1x" in "Doe J 10 3 1 0 1x" is word 6.
  // "Zed K 10 3" has at-bats and hits only and gets one message for each of the other seven
  // fields, in the order they are read. Reading does not stop at the first failing field.
  EXPECT_FALSE(
      read({"From the Elias", "Seattle Mariners", kBatHeader, "Doe J 10 3 1 0 1x 2 4 1 5",
            "Zed K 10 3", "", kPitchHeader, "Roe T 6.x 1 2 3 1 0 0", "Poe T 9 1 2 3", "Hoe T"}));
  EXPECT_EQ(err_, at(4, "statint(): field \"hr\" (6) has non-digit.") +
                      at(5, "statint(): line does not contain field: ", "2b") +
                      at(5, "statint(): line does not contain field: ", "3b") +
                      at(5, "statint(): line does not contain field: ", "hr") +
                      at(5, "statint(): line does not contain field: ", "bb") +
                      at(5, "statint(): line does not contain field: ", "rbi") +
                      at(5, "statint(): line does not contain field: ", "sb") +
                      at(5, "statint(): line does not contain field: ", "cs") +
                      at(8, "statfixp(): field \"outs\" (2) has non-digit.") +
                      at(9, "statint(): line does not contain field: ", "won") +
                      at(9, "statint(): line does not contain field: ", "lost") +
                      at(9, "statint(): line does not contain field: ", "saved") +
                      at(10, "statfixp(): line does not contain field: ", "outs") +
                      at(10, "statint(): line does not contain field: ", "er") +
                      at(10, "statint(): line does not contain field: ", "bb") +
                      at(10, "statint(): line does not contain field: ", "hits") +
                      at(10, "statint(): line does not contain field: ", "won") +
                      at(10, "statint(): line does not contain field: ", "lost") +
                      at(10, "statint(): line does not contain field: ", "saved"));
  // A failing field is stored as 0; the other fields are still read.
  const BatRecord& d = bat("Doe", "J");
  EXPECT_EQ(d.home_runs, 0);
  EXPECT_EQ(d.walks, 2);
  EXPECT_EQ(d.caught_stealing, 5);
  EXPECT_EQ(bat("Zed", "K").hits, 3);
  EXPECT_EQ(pitch("Roe", "T").outs, 0);
  EXPECT_EQ(pitch("Roe", "T").earned_runs, 1);
  EXPECT_EQ(pitch("Poe", "T").hits, 3);
}

TEST_F(StatsReaderTest, MissingFirstNameBecomesADot) {
  // A second word that starts with a digit or a point is taken as a value, not a first name. With
  // "." put in its place the columns line up again: in "Moe .250 40", .250 falls under AVG and 40
  // under AB. AVG is not stored and so not checked as a count.
  EXPECT_TRUE(read({"From the Elias", "Minnesota Twins", "BATTERS AVG AB H 2B 3B HR BB RBI SB CS",
                    "Moe .250 40 10 2 0 1 3 4 0 0", "Loe 7 20 5 1 0 0 1 2 0 0",
                    "Doe Jo .300 30 9 0 0 0 0 0 0 0"}));
  EXPECT_EQ(err_, at(4, "Missing first name for \"Moe\" -- using \".\"") +
                      at(5, "Missing first name for \"Loe\" -- using \".\""));
  EXPECT_EQ(bat("Moe", ".").at_bats, 40);
  EXPECT_EQ(bat("Moe", ".").hits, 10);
  EXPECT_EQ(bat("Loe", ".").at_bats, 20);
  EXPECT_EQ(bat("Doe", "Jo").at_bats, 30);
}

TEST_F(StatsReaderTest, LoneLastNameGetsADotAndReportsEveryField) {
  // The record is created before the fields are known to be good, so the player exists even though
  // all nine of them failed. The dot does not count as a value, which is why at-bats is reported
  // as well.
  EXPECT_FALSE(
      read({"From the Elias", "Minnesota Twins", "BATTERS AB H 2B 3B HR BB RBI SB CS", "Moe"}));
  std::string expected = at(4, "Missing first name for \"Moe\" -- using \".\"");
  for (const char* field : {"at-bats", "hits", "2b", "3b", "hr", "bb", "rbi", "sb", "cs"}) {
    expected += at(4, "statint(): line does not contain field: ", field);
  }
  EXPECT_EQ(err_, expected);
  EXPECT_NE(player("Moe", ".", true), nullptr);
}

TEST_F(StatsReaderTest, KeyPartsLongerThanTheirFieldsAreCut) {
  EXPECT_TRUE(read({"From the Elias", "Minnesota Twins", kBatHeader,
                    "Abcdefghijklmnopqrst Jonathan 5 2 0 0 0 0 0 0 0"}));
  // The last name keeps 15 characters and the first name 3, so "Jonathan" is stored as "Jon". The
  // lookup uses the shortened names, which shows that the key itself holds them.
  PlayerStatNode* node = player("Abcdefghijklmno", "Jon", true);
  ASSERT_NE(node, nullptr);
  EXPECT_STREQ(node->last_name, "Abcdefghijklmno");
  EXPECT_STREQ(node->first_name, "Jon");
  EXPECT_EQ(node->intervals[0].bat.at_bats, 5);
}

TEST_F(StatsReaderTest, EightBitFieldsKeepTheLowBits) {
  // A count too large for its field is no error: the read succeeds and the high bits are dropped.
  // 70000 at-bats become 4464, 300 home runs become 44, and 257 triples become 1, while 600 hits
  // fit in 16 bits and stay whole.
  EXPECT_TRUE(read({"From the Elias", "Minnesota Twins", kBatHeader,
                    "Doe J 70000 600 256 257 300 255 511 1 0", "", kPitchHeader,
                    "Roe T 1000 300 400 500 260 300 513"}));
  // AB, H, 1B and the pitchers' outs, ER, BB and H hold 16 bits; the other counts 8.
  EXPECT_EQ(bat("Doe", "J"), (BatRecord{70000 % 65536, 600, 0, 256 % 256, 257 % 256, 300 % 256, 255,
                                        0, 511 % 256, 1, 0}));
  EXPECT_EQ(pitch("Roe", "T"), (PitchRecord{3000, 300, 400, 500, 260 % 256, 300 % 256, 513 % 256}));
}

TEST_F(StatsReaderTest, LaterLineOfAPlayerReplacesTheRecord) {
  // "DOE j" must find the player stored as "Doe J", since names match in any case. The second line
  // replaces the whole record instead of adding to it, so the double and the 5 caught stealing go
  // back to 0. The interval's team follows the new line, but the base team stays that of the
  // first.
  EXPECT_TRUE(read({"From the Elias", "Texas Rangers", kBatHeader, "Doe J 10 3 1 0 1 2 4 1 5", "",
                    kPitchHeader, "", "From the Elias", "New York Yankees", kBatHeader,
                    "DOE j 20 4 0 0 0 0 0 0 0"}));
  PlayerStatNode* doe = player("Doe", "J", true);
  ASSERT_NE(doe, nullptr);
  EXPECT_STREQ(doe->intervals[0].team_code, "NYY");
  EXPECT_STREQ(doe->base_team, "TEX");
  const BatRecord& d = doe->intervals[0].bat;
  EXPECT_EQ(d.at_bats, 20);
  EXPECT_EQ(d.hits, 4);
  EXPECT_EQ(d.doubles, 0);
  EXPECT_EQ(d.caught_stealing, 0);
}

// A data line is read alike however its words are separated, quoted or escaped, whatever case
// the name is in, with CR LF, and when blanks push its last characters past the 199 kept.
TEST_F(StatsReaderTest, EveryFormOfADataLineStoresTheSameRecord) {
  const std::string fields = "120 31 6 1 4 12 15 2 1";
  // "Doe J " and the fields take 6 + 22 characters, so the padded case has exactly 199 before "77
  // x", which is cut off. The last case instead has dozens of words beyond the nine columns, and
  // even the "x" among them gives no message because no column refers to it.
  const std::string cases[] = {
      "Doe J " + fields,
      "\"Doe\" 'J' " + fields,
      "D\\oe J " + fields,
      "Doe,J,120,31\t6\t1 4,12 , 15 2 1",
      "Doe J " + fields + "\r",
      "dOE j " + fields,
      "Doe J " + fields + std::string(199 - 6 - fields.size(), ' ') + "77 x",
      "Doe J " + fields +
          " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "
          "0 0 0 0 0 x",
  };
  for (const std::string& line : cases) {
    TestLeague fresh;
    EXPECT_TRUE(read_into(fresh, {"From the Elias", "Detroit Tigers", kBatHeader, line})) << line;
    EXPECT_EQ(err_, "") << line;
    PlayerStatNode* doe = player(fresh.season.players, "Doe", "J", true);
    ASSERT_NE(doe, nullptr) << line;
    const BatRecord& d = doe->intervals[0].bat;
    EXPECT_EQ(d.at_bats, 120) << line;
    EXPECT_EQ(d.hits, 31) << line;
    EXPECT_EQ(d.home_runs, 4) << line;
    EXPECT_EQ(d.caught_stealing, 1) << line;
    // One player in the database shows that no spelling of the name or its separators left a
    // second record behind.
    EXPECT_EQ(fresh.season.players.size(), 1) << line;
  }
}

// Files are read in blocks; a line that runs across the end of one is read whole, and a player
// met again in another case is the same record.
TEST_F(StatsReaderTest, LinesAcrossTheReadBlocksAreReadWhole) {
  std::vector<std::string> lines = {"From the Elias", "Boston Red Sox", kBatHeader};
  const int players = 4000;  // about 120,000 bytes
  for (int i = 0; i < players; ++i) {
    // Caught stealing is the last word of the line, so a line cut at a block's end would lose it
    // or change it. Its value stays below 200 to fit the 8-bit field, and at-bats vary from line
    // to line so that mixed-up players would be noticed.
    lines.push_back("Player" + std::to_string(i) + " J " + std::to_string(i % 1000) +
                    " 1 0 0 0 0 0 0 " + std::to_string(i % 200));
  }
  lines.push_back("PLAYER17 j 5 5 0 0 0 0 0 0 0");
  ASSERT_TRUE(read(lines));
  EXPECT_EQ(err_, "");
  // The extra line for PLAYER17 must not add a player. It overwrites Player17 with 5 at-bats and 0
  // caught stealing, which is why the loop treats 17 apart.
  EXPECT_EQ(db().size(), players);
  for (int i = 0; i < players; ++i) {
    std::string last = "Player" + std::to_string(i);
    const BatRecord& b = bat(last.c_str(), "J");
    ASSERT_EQ(b.at_bats, i == 17 ? 5 : i % 1000) << last;
    ASSERT_EQ(b.caught_stealing, i == 17 ? 0 : i % 200) << last;
  }
}

// Each file's lines are first matched against the players of the previous file's lines in
// their order. A file that lists them in another order, drops one and brings a new one, in any
// case of the names, still gives each line to its own player.
TEST_F(StatsReaderTest, LinesInAnotherOrderThanLastWeekFindTheirPlayers) {
  ASSERT_TRUE(read({"From the Elias", "Boston Red Sox", kBatHeader, "Abel A 1 1 0 0 0 0 0 0 0",
                    "Baker B 2 2 0 0 0 0 0 0 0", "Cole C 3 3 0 0 0 0 0 0 0"},
                   1));
  // Cole moves to the front, Dunn is new, Baker is gone and Abel comes last, so no line stands
  // where its player stood the week before.
  ASSERT_TRUE(read({"From the Elias", "Boston Red Sox", kBatHeader, "COLE C 6 3 0 0 0 0 0 0 0",
                    "Dunn D 7 1 0 0 0 0 0 0 0", "abel a 4 1 0 0 0 0 0 0 0"},
                   2));
  EXPECT_EQ(db().size(), 4);
  // At-bats of the first and second interval. A zero means the player had no line that week: Baker
  // in the second, Dunn in the first. A line given to the wrong player would disturb two of the
  // pairs.
  const std::pair<const char*, std::pair<int, int>> expected[] = {
      {"Abel", {1, 4}}, {"Baker", {2, 0}}, {"Cole", {3, 6}}, {"Dunn", {0, 7}}};
  for (const auto& [last, at_bats] : expected) {
    PlayerKey key;
    // Each first name is the first letter of the last name, so the key's first name is built from
    // that letter.
    make_key(&key, "", last, std::string(1, last[0]).c_str(), 1);
    const PlayerStatNode* found = db().find(key);
    ASSERT_NE(found, nullptr) << last;
    EXPECT_EQ(found->intervals[0].bat.at_bats, at_bats.first) << last;
    EXPECT_EQ(found->intervals[1].bat.at_bats, at_bats.second) << last;
  }
}

// Before the reports the database gives back the memory of the file orders; a file read after
// that is still matched to its players.
TEST_F(StatsReaderTest, FileReadAfterTheOrdersAreDroppedFindsItsPlayers) {
  const std::vector<std::string> week = {"From the Elias", "Boston Red Sox", kBatHeader,
                                         "Abel A 1 1 0 0 0 0 0 0 0", "Baker B 2 2 0 0 0 0 0 0 0"};
  ASSERT_TRUE(read(week, 1));
  // The players themselves must outlive this call: the next read has to add its interval to the
  // two existing records, so the size stays 2.
  db().end_files();
  ASSERT_TRUE(read(week, 2));
  EXPECT_EQ(db().size(), 2);
  EXPECT_EQ(bat("Baker", "B", 2).at_bats, 2);
}

TEST_F(StatsReaderTest, BatterAndPitcherOfOneNameGetSeparateRecords) {
  // The batter flag is part of the key, so the same name in both parts gives two players with
  // records of their own. Only the pitching line sets a position; the batter's positions stay 0.
  EXPECT_TRUE(read({"From the Elias", "Texas Rangers", kBatHeader, "Doe J 10 3 1 0 1 2 4 1 5", "",
                    kPitchHeader, "Doe J 9 1 2 3 1 0 0"}));
  PlayerStatNode* batter = player("Doe", "J", true);
  PlayerStatNode* pitcher = player("Doe", "J", false);
  ASSERT_NE(batter, nullptr);
  ASSERT_NE(pitcher, nullptr);
  EXPECT_NE(batter, pitcher);
  EXPECT_EQ(batter->intervals[0].is_batter, 1);
  EXPECT_EQ(batter->intervals[0].bat.at_bats, 10);
  EXPECT_EQ(batter->positions, 0);
  EXPECT_EQ(pitcher->intervals[0].is_batter, 0);
  EXPECT_EQ(pitcher->intervals[0].pitch.outs, 27);
  EXPECT_EQ(pitcher->positions, kPitcherBit);
}

TEST_F(StatsReaderTest, BattingLineClearsOnlyTheCarriedOverMark) {
  struct Case {
    bool batter;
    uint8_t before;
    uint8_t after;
  };
  // Of the marks tried, only a carried-over batter changes, and becomes a free agent. A pitching
  // line leaves a carried-over pitcher's mark as it was, and players on a roster or hidden keep
  // theirs.
  const Case cases[] = {
      {true, kCarriedOver, kFreeAgent},    {true, kOnRoster, kOnRoster},  {true, kHidden, kHidden},
      {false, kCarriedOver, kCarriedOver}, {false, kOnRoster, kOnRoster},
  };
  for (const Case& c : cases) {
    TestLeague fresh;
    PlayerDb& players = fresh.season.players;
    PlayerKey key;
    // The player is added before the read so that a mark can be set on it. The file then has a
    // line for Doe as batter and as pitcher, and the key's flag picks the one this case looks at.
    make_key(&key, "", "Doe", "J", c.batter ? 1 : 0);
    ASSERT_EQ(pdb_addplayer(players, &key), 1);
    pdb_status(players, "Doe", "J", key.is_batter)->availability = c.before;
    EXPECT_TRUE(
        read_into(fresh, {"From the Elias", "Texas Rangers", kBatHeader, "Doe J 10 3 1 0 1 2 4 1 5",
                          "", kPitchHeader, "Doe J 9 1 2 3 1 0 0"}));
    // The mark is an 8-bit number, which a stream would print as a character, so it is turned into
    // an int for the failure text.
    EXPECT_EQ(pdb_status(players, "Doe", "J", key.is_batter)->availability, c.after)
        << c.batter << " " << int{c.before};
  }
}

TEST_F(StatsReaderTest, IntervalOutOfRangeReadsNothing) {
  // These are the nearest values outside 1 to 30 on either side. The explicit types make the loop
  // variable and the argument agree.
  for (int16_t interval : {int16_t{0}, int16_t{31}}) {
    TestLeague fresh;
    fresh.diag.line = 9;
    EXPECT_FALSE(
        read_into(fresh, {"From the Elias", "Texas Rangers", kBatHeader, "Doe J 1 1 0 0 0 0 0 0 0"},
                  interval));
    EXPECT_EQ(err_, at(0, "pdb_read: interval " + std::to_string(interval) +
                              " out of range (1 thru 30)."));
    EXPECT_EQ(fresh.season.players.size(), 0);
  }
}

TEST_F(StatsReaderTest, UnreadableFileIsReported) {
  // The helper creates the file it names, so a suffix is added to its path to get one that does
  // not exist.
  std::string missing = testing_support::write_temp_file("placeholder", "") + ".absent";
  diag().file = missing.c_str();
  diag().line = 9;
  // This starts as true so that the false checked below can only come from pdb_read.
  bool result = true;
  std::string err =
      messages_of([&] { result = pdb_read(db(), 1, missing.c_str(), league_.files, diag()); });
  EXPECT_FALSE(result);
  EXPECT_EQ(err,
            "!ERROR!File " + missing + ", Line 0: pdb_read: Can't access file:  " + missing + "\n");
}

// The fields of a data line, each case read once from a line the line scanner takes where it
// stands and once from one it leaves to the general splitter (a quoted last name): both give the
// same values and messages.
struct FieldCase {
  const char* token;
  int16_t value;
  bool ok;
};

TEST_F(StatsReaderTest, InningsAreWholeTimesThreePlusThirds) {
  // The digit after the point is added as it stands and is not held to 0 to 2, so "1.5" gives 1 *
  // 3 + 5 = 8. Either side of the point may be empty: ".1" is 1 out and "5." is 15. A second
  // point, a sign or a letter makes the field fail and store 0.
  const FieldCase cases[] = {
      {"123.2", 371, true}, {"7", 21, true},     {".1", 1, true},  {"5.", 15, true},
      {"1.5", 8, true},     {"0.2", 2, true},    {"0", 0, true},   {"6.x", 0, false},
      {"x", 0, false},      {"1.2.0", 0, false}, {"-1", 0, false}, {"4a", 0, false},
  };
  for (const FieldCase& c : cases) {
    for (const char* name : {"Roe T ", "\"Roe\" T "}) {
      TestLeague fresh;
      bool ok = read_into(fresh, {"From the Elias", "Texas Rangers", kBatHeader, "", kPitchHeader,
                                  std::string(name) + c.token + " 1 2 3 4 5 6"});
      EXPECT_EQ(ok, c.ok) << name << c.token;
      PlayerStatNode* roe = player(fresh.season.players, "Roe", "T", false);
      ASSERT_NE(roe, nullptr) << name << c.token;
      EXPECT_EQ(roe->intervals[0].pitch.outs, c.value) << name << c.token;
      // Saves come last on the line, so the 6 shows that a failed innings field neither stops the
      // reading nor shifts the words after it.
      EXPECT_EQ(roe->intervals[0].pitch.saves, 6) << name << c.token;
      EXPECT_EQ(err_, c.ok ? "" : at(6, "statfixp(): field \"outs\" (2) has non-digit."))
          << name << c.token;
    }
  }
}

TEST_F(StatsReaderTest, CountsAreDigitsOnlyIn16Bits) {
  // 70000 keeps its low 16 bits, 70000 - 65536 = 4464, without a message. A sign is refused even
  // when it is a plus, and so is a decimal point, unlike in innings.
  const FieldCase cases[] = {
      {"0", 0, true},   {"42", 42, true}, {"007", 7, true}, {"70000", 4464, true},
      {"4a", 0, false}, {"-4", 0, false}, {"+4", 0, false}, {"1.0", 0, false},
  };
  for (const FieldCase& c : cases) {
    // The 1 in front is at-bats, so the token under test falls on hits, which is word 3 of the
    // line and the number its message shows.
    for (const char* name : {"Doe J 1 ", "\"Doe\" J 1 "}) {
      TestLeague fresh;
      bool ok = read_into(fresh, {"From the Elias", "Texas Rangers", kBatHeader,
                                  std::string(name) + c.token + " 0 0 0 0 0 0 9"});
      EXPECT_EQ(ok, c.ok) << name << c.token;
      PlayerStatNode* doe = player(fresh.season.players, "Doe", "J", true);
      ASSERT_NE(doe, nullptr) << name << c.token;
      EXPECT_EQ(doe->intervals[0].bat.hits, static_cast<uint16_t>(c.value)) << name << c.token;
      EXPECT_EQ(doe->intervals[0].bat.caught_stealing, 9) << name << c.token;
      EXPECT_EQ(err_, c.ok ? "" : at(4, "statint(): field \"hits\" (3) has non-digit."))
          << name << c.token;
    }
  }
}

TEST_F(StatsReaderTest, PitcherLineWithNamesOnlyMissesEveryField) {
  // The batting part is empty and the single pitcher has no values, so the last data line fails
  // and so does the read. Innings go through the fixed-point reader and the six counts through the
  // integer reader, hence the two names in the messages.
  EXPECT_FALSE(read({"From the Elias", "Texas Rangers", kBatHeader, "", kPitchHeader, "Roe T"}));
  EXPECT_EQ(err_, at(6, "statfixp(): line does not contain field: ", "outs") +
                      at(6, "statint(): line does not contain field: ", "er") +
                      at(6, "statint(): line does not contain field: ", "bb") +
                      at(6, "statint(): line does not contain field: ", "hits") +
                      at(6, "statint(): line does not contain field: ", "won") +
                      at(6, "statint(): line does not contain field: ", "lost") +
                      at(6, "statint(): line does not contain field: ", "saved"));
}

}  // namespace
