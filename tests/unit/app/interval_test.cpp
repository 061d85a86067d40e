// The "=" command: reading the next interval's statistics and positions, and advancing the
// season's counter and date.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "app/week_commands.h"
#include "league/season.h"
#include "playerdb/player_db.h"
#include "tests/unit/test_support.h"

namespace {

std::string join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Returns the path, ready to go into a "=" line. The files differ only in Doe's at-bats, so a test
// can tell from that one number which file filled which interval.
std::string week_file(const std::string& name, const std::string& at_bats) {
  return testing_support::write_temp_file(
      name, join({"From the Elias", "Texas Rangers", "BATTERS AB H 2B 3B HR BB RBI SB CS",
                  "Doe J " + at_bats + " 3 1 0 1 2 4 1 5", "", "PITCHERS INN ER BB H W L SV",
                  "Roe T 9 1 2 3 1 0 0"}));
}

// The last argument of make_key is 1 for a batter and 0 otherwise, so a lookup must ask for the
// same kind of player as the one stored.
PlayerStatNode* player(PlayerDb& db, const char* last, const char* first, bool batter = true) {
  PlayerKey key;
  make_key(&key, "", last, first, batter ? 1 : 0);
  return db.find(key);
}

// One space is put between message and argument. A message that already ends in a space therefore
// gives two, as in "Unable to open file:  " before the path.
std::string data_error(int line, const std::string& message, const std::string& argument) {
  return "!ERROR!File TEST.DAT, Line " + std::to_string(line) + ": " + message + " " + argument +
         "\n";
}

class IntervalCommandTest : public testing_support::LeagueTest {
 protected:
  // A line number other than the start value lets the tests see that the data file's location is
  // back after another file was read.
  void SetUp() override { diag().line = 8; }

  int run(const std::string& line) { return run_in(league_, line); }
  // The same in another league: a season of other weeks.
  int run_in(testing_support::TestLeague& league, const std::string& line) {
    // No test expects -2, so a command that was never called cannot pass for one that returned 0
    // or 1.
    int result = -2;
    // The text is replaced at each run, so err_ holds the messages of the last command only.
    err_ = league.messages_of([&] { result = league.call_command(line); });
    return result;
  }

  PlayerStatNode* player(const char* last, const char* first) {
    // The leading :: is needed: inside the class the plain name finds this two-argument member and
    // hides the function above.
    return ::player(db(), last, first);
  }

  std::string err_;
};

TEST_F(IntervalCommandTest, DeclaresTheNextInterval) {
  std::string week1 = week_file("week1.txt", "10");
  std::string week2 = week_file("week2.txt", "25");
  EXPECT_EQ(run("= 4/07 " + week1), 1);
  EXPECT_EQ(err_, "");
  EXPECT_EQ(calendar().current_interval, 1);
  EXPECT_STREQ(calendar().current_date, "4/07");
  EXPECT_EQ(run("= 4/14 " + week2), 1);
  EXPECT_EQ(calendar().current_interval, 2);
  EXPECT_STREQ(calendar().current_date, "4/14");
  EXPECT_EQ(calendar().dates, (std::vector<std::string>{"4/07", "4/14"}));

  PlayerStatNode* doe = player("Doe", "J");
  ASSERT_NE(doe, nullptr);
  // Slots count from 0 and intervals from 1: interval 1 is in intervals[0], interval 2 in
  // intervals[1].
  EXPECT_EQ(doe->intervals[0].bat.at_bats, 10);
  EXPECT_EQ(doe->intervals[1].bat.at_bats, 25);
  EXPECT_STREQ(diag().file, "TEST.DAT");
  EXPECT_EQ(diag().line, 8);
}

TEST_F(IntervalCommandTest, OnlyADateIsAUsageError) {
  // A usage error returns 1, so the run goes on; the tests that stop the run expect 0.
  EXPECT_EQ(run("= 4/07"), 1);
  EXPECT_EQ(err_, data_error(8, "Not enough paramters.  Usage:\n", "=") +
                      data_error(8, " ", "Date Filename [Pfilename] - Declare new interval."));
  EXPECT_EQ(calendar().current_interval, 0);
  EXPECT_STREQ(calendar().current_date, "");
}

TEST_F(IntervalCommandTest, MissingStatisticsFileStopsTheRun) {
  // Extending the path of a file just written gives a name in an existing folder, so only the file
  // itself is absent.
  std::string missing = testing_support::write_temp_file("placeholder", "") + ".absent";
  EXPECT_EQ(run("= 4/07 " + missing), 0);
  EXPECT_EQ(err_, data_error(8, "Interval - Unable to open file: ", missing));
  EXPECT_EQ(calendar().current_interval, 0);
  EXPECT_STREQ(calendar().current_date, "");
}

TEST_F(IntervalCommandTest, RejectedStatisticsFileStopsTheRunAndKeepsCounterAndDate) {
  ASSERT_EQ(run("= 4/07 " + week_file("week1.txt", "10")), 1);
  std::string bad = testing_support::write_temp_file(
      "bad.txt", join({"From the Elias", "Texas Rangers", "BATTERS AB H 2B 3B HR BB RBI SB CS",
                       "Doe J 30 9 1 0 1 2 4 1 5", "Moe K 12 x 0 0 0 0 0 0 0"}));
  // Moves the data file on by a line, so that the error and the restored location must carry this
  // command's line and not the 8 of the first.
  diag().line = 9;
  EXPECT_EQ(run("= 4/14 " + bad), 0);
  // The number in parentheses counts the words of the line from 0: Moe is 0, K is 1, 12 is 2 and x
  // is 3.
  EXPECT_EQ(err_, "!ERROR!File " + bad +
                      ", Line 5: statint(): field \"hits\" (3) has non-digit. \n" +
                      data_error(9, "Interval - Problems parsing data in ", bad));
  // Counter, date and date list move only once the statistics are accepted. Interval 2 can thus
  // hold records, as checked below, while the counter still says 1.
  EXPECT_EQ(calendar().current_interval, 1);
  EXPECT_STREQ(calendar().current_date, "4/07");
  EXPECT_EQ(calendar().dates, std::vector<std::string>{"4/07"});
  EXPECT_STREQ(diag().file, "TEST.DAT");
  EXPECT_EQ(diag().line, 9);
  // The lines before the failing one are stored all the same.
  EXPECT_EQ(player("Doe", "J")->intervals[1].bat.at_bats, 30);
}

TEST_F(IntervalCommandTest, ReaderMessagesNameTheStatisticsFile) {
  std::string week = testing_support::write_temp_file(
      "week1.txt", join({"", "From the Elias", "Texas Rangers",
                         "BATTERS AB H 2B 3B HR BB RBI SB CS", "Moe 12 3 0 0 0 0 0 0 0"}));
  EXPECT_EQ(run("= 4/07 " + week), 1);
  EXPECT_EQ(err_,
            "!ERROR!File " + week + ", Line 5: Missing first name for \"Moe\" -- using \".\" \n");
  EXPECT_STREQ(diag().file, "TEST.DAT");
  EXPECT_EQ(diag().line, 8);
}

TEST_F(IntervalCommandTest, LongDateIsReportedAndCut) {
  // Six characters are one too many: the message quotes "04/07/" whole, while "04/07" is kept and
  // the interval is still declared.
  EXPECT_EQ(run("= 04/07/ " + week_file("week1.txt", "10")), 1);
  EXPECT_EQ(err_, data_error(8, "Interval - Date string too long: ", "04/07/"));
  EXPECT_EQ(calendar().current_interval, 1);
  EXPECT_STREQ(calendar().current_date, "04/07");

  // A four-character date after a five-character one shows that nothing of the older date is left
  // behind.
  EXPECT_EQ(run("= 4/14 " + week_file("week2.txt", "20")), 1);
  EXPECT_STREQ(calendar().current_date, "4/14");
  EXPECT_EQ(calendar().dates, (std::vector<std::string>{"04/07", "4/14"}));
}

TEST_F(IntervalCommandTest, PositionFileIsReadWithMinimumOne) {
  // New N is in no statistics file, so the position reader must add him itself. His 2 games stand
  // under 3B, which gives 0x0010.
  std::string positions = testing_support::write_temp_file(
      "pos1.txt",
      join({"PLAYER C 1B 2B 3B SS OF DH", "Doe J 0 1 0 0 0 30 0", "New N 0 0 0 2 0 0 0"}));
  EXPECT_EQ(run("= 4/07 " + week_file("week1.txt", "10") + " " + positions), 1);
  EXPECT_EQ(err_, "");
  EXPECT_EQ(player("Doe", "J")->positions, 0x0004 | 0x0040);  // 1B and OF; no DH from 0 games
  EXPECT_EQ(player("New", "N")->positions, 0x0010);
  EXPECT_EQ(calendar().current_interval, 1);
}

TEST_F(IntervalCommandTest, PositionFileMessagesNameItAndTheDataFileComesBack) {
  std::string positions = testing_support::write_temp_file(
      "pos1.txt", join({"", "", "PLAYER C 1B 2B 3B SS DH", "Doe J 0 1 0 0 0 0"}));
  EXPECT_EQ(run("= 4/07 " + week_file("week1.txt", "10") + " " + positions), 1);
  EXPECT_EQ(err_, "!ERROR!File " + positions + ", Line 3: pdb_poshdr(): missing field  OF\n");
  EXPECT_STREQ(diag().file, "TEST.DAT");
  EXPECT_EQ(diag().line, 8);
  EXPECT_EQ(player("Doe", "J")->positions, 0x0004);
}

TEST_F(IntervalCommandTest, UnreadablePositionFileDoesNotStopTheRun) {
  std::string missing = testing_support::write_temp_file("placeholder", "") + ".absent";
  EXPECT_EQ(run("= 4/07 " + week_file("week1.txt", "10") + " " + missing), 1);
  EXPECT_EQ(err_, "!ERROR!File " + missing +
                      ", Line 0: pdb_readpos: Can't access file:  " + missing + "\n");
  EXPECT_EQ(calendar().current_interval, 1);
  EXPECT_STREQ(calendar().current_date, "4/07");
  EXPECT_STREQ(diag().file, "TEST.DAT");
  EXPECT_EQ(diag().line, 8);
}

TEST_F(IntervalCommandTest, IntervalBeyondTheWeeksStopsTheRun) {
  testing_support::TestLeague two_weeks(2);
  two_weeks.diag.line = 8;
  std::string week = week_file("week.txt", "10");
  ASSERT_EQ(run_in(two_weeks, "= 4/07 " + week), 1);
  ASSERT_EQ(run_in(two_weeks, "= 4/14 " + week), 1);
  EXPECT_EQ(run_in(two_weeks, "= 4/21 " + week), 0);
  // The interval asked for is the counter plus one: after two weeks that is 3, refused before the
  // first line of the file is read.
  EXPECT_EQ(err_, "!ERROR!File " + week +
                      ", Line 0: pdb_read: interval 3 out of range (1 thru 2). \n" +
                      data_error(8, "Interval - Problems parsing data in ", week));
  EXPECT_EQ(two_weeks.season.calendar.current_interval, 2);
  EXPECT_STREQ(two_weeks.season.calendar.current_date, "4/14");
}

TEST_F(IntervalCommandTest, VerboseTraces) {
  std::string week = week_file("week1.txt", "10");
  std::string positions =
      testing_support::write_temp_file("pos1.txt", join({"PLAYER C 1B 2B 3B SS OF DH"}));
  ASSERT_EQ(run("= 4/07 " + week), 1);
  ASSERT_EQ(run("= 4/14 " + week), 1);
  // Raised only after two quiet commands, so the trace must name week 3, the interval being read,
  // while the counter still stands at 2.
  diag().verbosity = 1;
  EXPECT_EQ(run("= 4/21 " + week + " " + positions), 1);
  EXPECT_EQ(err_, "Week #3: Parsing Stat file: " + week + ".\nParsing Position File: " + positions +
                      ".\n");

  diag().verbosity = 3;
  EXPECT_EQ(run("= 4/28 " + week), 1);
  // The number after Coreleft varies from run to run, so a pattern stands in for it. regex_match
  // must cover the whole text, so an extra message would fail the test.
  EXPECT_TRUE(std::regex_match(
      err_, std::regex("Week #4: Parsing Stat file: " + week + "\\.\nCoreleft: -?[0-9]+\\.\n")))
      << err_;
}

}  // namespace
