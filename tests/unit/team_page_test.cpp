// RotoTeam pages (batting and pitching parts, the week totals they gather) and the worksheet file
// that holds them, built from leagues read in through the real command handlers.

#include "reports/team_page.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings.h"
#include "league/league.h"
#include "playerdb/player_db.h"
#include "reports/totals.h"
#include "reports/worksheet.h"
#include "tests/unit/test_support.h"

namespace {

using testing_support::call_command;
using testing_support::capture_stderr;
using testing_support::capture_stream;
using testing_support::reset_all_state;
using testing_support::write_temp_file;

void run_lines(std::initializer_list<std::string> lines) {
  for (const std::string& line : lines) {
    ASSERT_EQ(call_command(line), 1) << line;
  }
}

std::string batting_part(RotoTeam& team) {
  return capture_stream([&](std::FILE* out) { print_roster_batting(out, team); });
}

std::string pitching_part(RotoTeam& team) {
  return capture_stream([&](std::FILE* out) { print_roster_pitching(out, team); });
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<int> counts(const BatStats& b) {
  return {b.at_bats, b.hits,         b.singles, b.doubles,      b.triples,        b.home_runs,
          b.walks,   b.hit_by_pitch, b.rbi,     b.stolen_bases, b.caught_stealing};
}

std::vector<int> counts(const PitchStats& p) {
  return {p.outs, p.earned_runs, p.walks, p.hits, p.wins, p.losses, p.saves};
}

const std::string kAsciiRule =
    "-----------------------------------------------------------+--------------------";

// The same text drawn with the code page 437 frame: every bar becomes 0xB3 and every rule is
// redrawn with 0xC4 and the junction its place calls for: 0xC2 above a part's title lines, 0xC1
// under the TOTALS line, 0xC5 between blocks.
std::string with_box_frame(const std::string& ascii) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (true) {
    std::size_t nl = ascii.find('\n', from);
    lines.push_back(ascii.substr(from, nl == std::string::npos ? std::string::npos : nl - from));
    if (nl == std::string::npos) break;
    from = nl + 1;
  }
  std::string result;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    if (line == kAsciiRule) {
      char junction = '\xC5';
      if (i + 1 < lines.size() &&
          (lines[i + 1].rfind("BATTING", 0) == 0 || lines[i + 1].rfind("PITCHING", 0) == 0)) {
        junction = '\xC2';
      } else if (i > 0 && lines[i - 1].rfind("TOTALS:", 0) == 0) {
        junction = '\xC1';
      }
      line = std::string(59, '\xC4') + junction + std::string(20, '\xC4');
    } else {
      for (char& c : line) {
        if (c == '|') c = '\xB3';
      }
    }
    result += line;
    if (i + 1 < lines.size()) result += '\n';
  }
  return result;
}

// Week 1 and week 2 season-to-date statistics of the Tigers' players and two free agents.
const char* kTigersWeek1 =
    "From the Elias\n"
    "Detroit Tigers\n"
    "BATTERS AB H 2B 3B HR BB RBI SB CS\n"
    "Adams A 20 5 1 0 1 2 4 1 0\n"
    "Baker B 10 4 0 0 0 0 2 3 0\n"
    "Evans E 10 2 0 0 0 0 1 1 0\n"
    "Hill H 4 1 0 0 0 0 0 0 0\n"
    "\n"
    "PITCHERS INN ER BB H W L SV\n"
    "Moore M 6.0 2 1 5 1 0 0\n"
    "Ortiz O 3.0 1 1 2 0 0 0\n"
    "Price P 2.0 0 0 1 0 0 0\n"
    "\n"
    "From the Elias\n"
    "Boston Red Sox\n"
    "BATTERS AB H 2B 3B HR BB RBI SB CS\n"
    "Clark C 8 2 0 0 0 0 1 0 0\n"
    "Davis D 12 3 0 0 1 0 2 0 0\n"
    "Fox F 5 1 0 0 0 0 0 0 0\n"
    "\n"
    "PITCHERS INN ER BB H W L SV\n"
    "Nash N 1.0 0 0 1 0 0 2\n"
    "Quinn Q 1.0 2 1 2 0 1 0\n"
    "\n"
    "From the Elias\n"
    "Baltimore Orioles\n"
    "BATTERS AB H 2B 3B HR BB RBI SB CS\n"
    "Irwin I 6 2 0 0 0 0 1 0 0\n"
    "\n"
    "PITCHERS INN ER BB H W L SV\n"
    "Stone S 1.0 0 0 0 0 0 0\n"
    "\n";

// Clark, Davis and Quinn have no line in week 2.
const char* kTigersWeek2 =
    "From the Elias\n"
    "Detroit Tigers\n"
    "BATTERS AB H 2B 3B HR BB RBI SB CS\n"
    "Adams A 40 12 2 0 3 4 9 2 1\n"
    "Baker B 20 6 0 0 1 0 3 3 0\n"
    "Evans E 30 8 0 0 2 0 5 1 0\n"
    "Hill H 4 1 0 0 0 0 0 0 0\n"
    "Gray G 8 2 0 0 0 0 0 0 0\n"
    "King K 6 3 0 0 1 0 2 0 0\n"
    "\n"
    "PITCHERS INN ER BB H W L SV\n"
    "Moore M 12.2 4 3 10 2 1 0\n"
    "Ortiz O 3.0 2 2 4 0 0 0\n"
    "Price P 2.0 0 0 1 0 0 0\n"
    "\n"
    "From the Elias\n"
    "Boston Red Sox\n"
    "BATTERS AB H 2B 3B HR BB RBI SB CS\n"
    "Fox F 10 4 0 0 1 0 2 1 0\n"
    "Irwin I 16 5 0 0 1 0 3 2 0\n"
    "\n"
    "PITCHERS INN ER BB H W L SV\n"
    "Nash N 2.1 1 1 2 0 0 3\n"
    "\n";

// One team through two weeks. After week 1: Clark, Hill and Price reserved, Davis and Quinn
// released, Irwin claimed. After week 2 (the current one): Baker reserved, Fox released to
// waivers, Gray claimed, King claimed and released at once; Evans and Nash get a status.
class TigersPage : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_state();
    std::string week1 = write_temp_file("tigers1.sta", kTigersWeek1);
    std::string week2 = write_temp_file("tigers2.sta", kTigersWeek2);
    run_lines({
        "team TIG Tigers of Mud",
        "owner TIG Bo Smith",
        "slot C C",
        "slot OF OF",
        "slot U C 1B 2B 3B SS OF DH",
        "slot P P",
        "add TIG ADAMS A C 25 a Al Adams",
        "add TIG BAKER B OF 10 b Bo Baker",
        "add TIG CLARK C OF 15 o Cy Clark",
        "add TIG DAVIS D U 30 3 Di Davis",
        "add TIG EVANS E U 20 a Ed Evans",
        "add TIG FOX F OF 5 a Fy Fox",
        "add TIG HILL H C 12 a Hy Hill",
        "add TIG MOORE M P 40 a Mo Moore",
        "add TIG NASH N P 8 b Ned Nash",
        "add TIG ORTIZ O P 12 2 Oz Ortiz",
        "add TIG PRICE P P 10 a Pat Price",
        "add TIG QUINN Q P 5 a Quin Quinn",
        "= 04/14 " + week1,
        "reserve TIG CLARK C",
        "reserve TIG HILL H",
        "release TIG DAVIS D",
        "reserve TIG PRICE P",
        "release TIG QUINN Q",
        "claim TIG IRWIN I U Ike Irwin",
        "status HILL H INJ 04/20",
        "= 04/21 " + week2,
        "reserve TIG BAKER B",
        "release TIG FOX F W",
        "claim TIG GRAY G OF Gus Gray",
        "claim TIG KING K U Kal King",
        "release TIG KING K",
        "status EVANS E DL 05/01",
        "status NASH N SORE",
    });
  }

  RotoTeam& tigers() { return teams.front(); }
};

// Active block in slot order (C, OF, U): Baker and Fox end their stints this week and still show
// their week; Evans's status replaces his week columns, Fox's WAIV does not; Gray starts next
// week; King, claimed and released this week, shows zeros for the year and his week. Reserve
// block in roster order (Clark before Hill although Hill's slot comes first); Clark had no line
// this week, so his team code is blank.
const std::string kTigersBatting =
    "=== Tigers of Mud ===\tGM: Bo Smith\n"
    "-----------------------------------------------------------+--------------------\n"
    "BATTING              Year to date                          |  This Week       \n"
    "   Name            Pos Tm   Sal C  AB    H  HR RBI  SB  Avg| AB  H HR BI SB  Avg\n"
    "-----------------------------------------------------------+--------------------\n"
    "Al Adams           C   DET $2.50A  40   12   3   9   2 .300| 20  7  2  5  1 .350\n"
    "Bo Baker           OF  DET $1.00B  20    6   1   3   3 .300| 10  2  1  1  0 .200\n"
    "Fy Fox             OF  BOS $0.50A  10    4   1   2   1 .400|  5  3  1  2  1 .600\n"
    "Ed Evans           U   DET $2.00A  30    8   2   5   1 .266|****DL on 05/01****\n"
    "Ike Irwin          U   BOS $1.00A  10    3   1   2   2 .300| 10  3  1  2  2 .300\n"
    "Kal King           U   DET $1.00A   0    0   0   0   0 .000|  6  3  1  2  0 .500\n"
    "-----------------------------------------------------------+--------------------\n"
    "RESERVED                                                   | Status        \n"
    "-----------------------------------------------------------+--------------------\n"
    "Cy Clark           OF      $1.50O   8    2   0   1   0 .250|            \n"
    "Hy Hill            C   DET $1.20A   4    1   0   0   0 .250|  INJ on 04/20\n"
    "All others                         12    3   1   2   0 .250|\n"
    "-----------------------------------------------------------+--------------------\n"
    "TOTALS:                           134   39   9  24   9 .291| 71 24  8 16  4 .338\n"
    "-----------------------------------------------------------+--------------------";

// Nash's status (dated with the current week) replaces his week columns; Ortiz gave up runners
// without an out this week (rates 999); Quinn, released after week 1, is "All others", whose ERA
// of 18.00 fills its field to the bar.
const std::string kTigersPitching =
    "-----------------------------------------------------------+--------------------\n"
    "PITCHING             Year to date                          |  This Week       \n"
    "  Name           Tm  Sal C  W   S   IP     H   BB Rat.  ERA| W  S   IP Rat.  ERA\n"
    "-----------------------------------------------------------+--------------------\n"
    "Mo Moore        DET $4.00A  2   0   12.2   10   3 1.03 2.84| 1  0  6.2 1.05 2.70\n"
    "Ned Nash        BOS $0.80B  0   3    2.1    2   1 1.29 3.86|****SORE on 04/21****\n"
    "Oz Ortiz        DET $1.202  0   0    3.0    4   2 2.00 6.00| 0  0  0.0**** ****\n"
    "-----------------------------------------------------------+--------------------\n"
    "RESERVED                                                   | Status        \n"
    "-----------------------------------------------------------+--------------------\n"
    "Pat Price       DET $1.00A  0   0    2.0    1   0 0.50 0.00|            \n"
    "All others                  0   0    1.0    2   1 3.0018.00|\n"
    "-----------------------------------------------------------+--------------------\n"
    "TOTALS:                     2   3   21.0   19   7 1.24 3.86| 1  1  8.0 1.50 4.50\n"
    "-----------------------------------------------------------+--------------------\n";

TEST_F(TigersPage, BattingPartShowsEveryBlock) {
  team_totals();
  std::string page;
  std::string errors = capture_stderr([&] { page = batting_part(tigers()); });
  EXPECT_EQ(page, kTigersBatting);
  EXPECT_EQ(errors, "");
}

TEST_F(TigersPage, PitchingPartShowsEveryBlock) {
  team_totals();
  std::string page;
  std::string errors = capture_stderr([&] { page = pitching_part(tigers()); });
  EXPECT_EQ(page, kTigersPitching);
  EXPECT_EQ(errors, "");
}

TEST_F(TigersPage, BoxFrameChangesOnlyRulesAndBars) {
  ibm_chars = 1;
  team_totals();
  std::string batting = batting_part(tigers());
  std::string pitching = pitching_part(tigers());
  EXPECT_EQ(batting, with_box_frame(kTigersBatting));
  EXPECT_EQ(pitching, with_box_frame(kTigersPitching));

  // The bytes themselves: 0xC4 rules with the junctions 0xC2, 0xC5, 0xC1, and 0xB3 bars.
  const std::string h59(59, '\xC4');
  const std::string h20(20, '\xC4');
  const std::string head =
      "=== Tigers of Mud ===\tGM: Bo Smith\n" + h59 + "\xC2" + h20 +
      "\nBATTING              Year to date                          \xB3  This Week       \n"
      "   Name            Pos Tm   Sal C  AB    H  HR RBI  SB  Avg\xB3 AB  H HR BI SB  Avg\n" +
      h59 + "\xC5" + h20 + "\nAl Adams ";
  EXPECT_EQ(batting.substr(0, head.size()), head);
  EXPECT_EQ(batting.substr(batting.size() - 81), "\n" + h59 + "\xC1" + h20);
  EXPECT_EQ(pitching.substr(pitching.size() - 82), "\n" + h59 + "\xC1" + h20 + "\n");
}

TEST_F(TigersPage, TotalsFollowEachStint) {
  team_totals();
  // Year: every started stint, reserved and released ones through the week they left; King
  // (start 3) is not counted. Others: Davis alone (Fox left this week).
  EXPECT_EQ(counts(tigers().bat_year), (std::vector<int>{134, 39, 28, 2, 0, 9, 4, 0, 24, 9, 1}));
  EXPECT_EQ(counts(tigers().bat_others), (std::vector<int>{12, 3, 2, 0, 0, 1, 0, 0, 2, 0, 0}));
  EXPECT_EQ(counts(tigers().pitch_year), (std::vector<int>{63, 9, 7, 19, 2, 2, 3}));
  EXPECT_EQ(counts(tigers().pitch_others), (std::vector<int>{3, 2, 1, 2, 0, 1, 0}));

  // Week: the listed entries' week 2, Evans and King included.
  const std::vector<int> bat_week{71, 24, 15, 1, 0, 8, 2, 0, 16, 4, 1};
  const std::vector<int> pitch_week{24, 4, 4, 8, 1, 1, 1};
  batting_part(tigers());
  pitching_part(tigers());
  EXPECT_EQ(counts(tigers().bat_week), bat_week);
  EXPECT_EQ(counts(tigers().pitch_week), pitch_week);

  // Written a second time (main report, then worksheet) the week totals start again from zero.
  batting_part(tigers());
  pitching_part(tigers());
  EXPECT_EQ(counts(tigers().bat_week), bat_week);
  EXPECT_EQ(counts(tigers().pitch_week), pitch_week);
}

TEST_F(TigersPage, WorksheetHoldsEveryTeamsPageAndRecomputesTheTotals) {
  run_lines({"league Mud League", "team OWL Night Owls"});
  // The worksheet computes the totals itself: stale values must not show.
  tigers().bat_year = BatStats{};
  tigers().pitch_others = PitchStats{};
  std::string path = write_temp_file("tigers_worksheet.txt", "old contents to be replaced");
  std::string errors = capture_stderr([&] { worksheet(path.c_str()); });
  EXPECT_EQ(errors, "");

  // League name " Mud League" (11 characters): 50 - 11 / 2 = 45 columns for the " ", so 46 blanks.
  const std::string centred = std::string(46, ' ') + "Mud League\n";
  const std::string owls =
      "=== Night Owls ===\tGM: \n"
      "-----------------------------------------------------------+--------------------\n"
      "BATTING              Year to date                          |  This Week       \n"
      "   Name            Pos Tm   Sal C  AB    H  HR RBI  SB  Avg| AB  H HR BI SB  Avg\n"
      "-----------------------------------------------------------+--------------------\n"
      "-----------------------------------------------------------+--------------------\n"
      "All others                          0    0   0   0   0 .000|\n"
      "-----------------------------------------------------------+--------------------\n"
      "TOTALS:                             0    0   0   0   0 .000|  0  0  0  0  0 .000\n"
      "-----------------------------------------------------------+--------------------\n"
      "-----------------------------------------------------------+--------------------\n"
      "PITCHING             Year to date                          |  This Week       \n"
      "  Name           Tm  Sal C  W   S   IP     H   BB Rat.  ERA| W  S   IP Rat.  ERA\n"
      "-----------------------------------------------------------+--------------------\n"
      "-----------------------------------------------------------+--------------------\n"
      "All others                  0   0    0.0    0   0 0.00 0.00|\n"
      "-----------------------------------------------------------+--------------------\n"
      "TOTALS:                     0   0    0.0    0   0 0.00 0.00| 0  0  0.0 0.00 0.00\n"
      "-----------------------------------------------------------+--------------------\n";
  EXPECT_EQ(read_file(path),
            centred + kTigersBatting + "\n" + kTigersPitching + "\f" + centred + owls + "\f");
}

TEST_F(TigersPage, WorksheetWithBoxFrame) {
  ibm_chars = 1;
  std::string path = write_temp_file("tigers_worksheet_ibm.txt", "");
  worksheet(path.c_str());
  EXPECT_EQ(read_file(path), std::string(50, ' ') + "\n" + with_box_frame(kTigersBatting) + "\n" +
                                 with_box_frame(kTigersPitching) + "\f");
}

class WorksheetTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_all_state(); }
};

TEST_F(WorksheetTest, LeagueWithoutTeamsGivesAnEmptyFile) {
  std::string path = write_temp_file("no_teams.txt", "old contents");
  std::string errors = capture_stderr([&] { worksheet(path.c_str()); });
  EXPECT_EQ(read_file(path), "");
  EXPECT_EQ(errors, "");
}

TEST_F(WorksheetTest, FileThatCannotBeOpenedIsReported) {
  run_lines({"team OWL Night Owls"});
  std::string errors = capture_stderr([] { worksheet("/nonexistent-folder/WORK.TXT"); });
  EXPECT_EQ(errors, "worksheet: can not open file \"/nonexistent-folder/WORK.TXT\"\n");
}

// One week of a team whose lines stretch the formats.
class SaltFlatsPage : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_state();
    std::string week1 = write_temp_file("salt1.sta",
                                        "From the Elias\n"
                                        "Seattle Mariners\n"
                                        "BATTERS AB H 2B 3B HR BB RBI SB CS\n"
                                        "Longname L 4 4 0 0 0 0 1 0 0\n"
                                        "Pinch P 3 1 0 0 0 0 0 0 0\n"
                                        "\n"
                                        "PITCHERS INN ER BB H W L SV\n"
                                        "Heavy H 0.1 4 0 34 0 1 0\n"
                                        "\n");
    run_lines({
        "team SAL Salt Flats",
        "owner SAL Jo Jones",
        "slot C C",
        "slot pr P",
        "slot P P",
        "add SAL LONGNAME L C 105 a Christopher Columbus Jr",
        "add SAL PINCH P pr 10 a Pinch Hitter",
        "add SAL HEAVY H P 7 9 Christopher Columbus",
        "add SAL RESERVE R C 10 a Ray Reserve",
        "reserve SAL RESERVE R",
        "status RESERVE R OUT",
    });
    // Nobody is known to the player database: the claim warns and makes the entry anyway.
    capture_stderr([] { run_lines({"claim SAL NOBODY N C"}); });
    run_lines({"= 05/01 " + week1});
    capture_stderr([] { team_totals(); });
  }

  RotoTeam& salt() { return teams.front(); }
};

// Names cut to 19 characters; a salary of 105 units widens its line; four hits in four at-bats
// print as .1000; the claimed unknown player has an empty name, zeros and the team code "---";
// the slot "pr" is a batting slot. Reserve was reserved before the first week: his status word
// was set before any date was known, so his status column has no "on"; and his queries over no
// week at all end before they mark his key as a batter's, so the name lookup misses: "---".
TEST_F(SaltFlatsPage, BattingLinesStretchTheFormats) {
  std::string page;
  std::string errors = capture_stderr([&] { page = batting_part(salt()); });
  EXPECT_EQ(page,
            "=== Salt Flats ===\tGM: Jo Jones\n"
            "-----------------------------------------------------------+--------------------\n"
            "BATTING              Year to date                          |  This Week       \n"
            "   Name            Pos Tm   Sal C  AB    H  HR RBI  SB  Avg| AB  H HR BI SB  Avg\n"
            "-----------------------------------------------------------+--------------------\n"
            "Christopher ColumbuC   SEA $10.50A   4    4   0   1   0 .1000|  4  4  0  1  0 .1000\n"
            "                   C   --- $1.00A   0    0   0   0   0 .000|  0  0  0  0  0 .000\n"
            "Pinch Hitter       pr  SEA $1.00A   3    1   0   0   0 .333|  3  1  0  0  0 .333\n"
            "-----------------------------------------------------------+--------------------\n"
            "RESERVED                                                   | Status        \n"
            "-----------------------------------------------------------+--------------------\n"
            "Ray Reserve        C   --- $1.00A   0    0   0   0   0 .000|  OUT       \n"
            "All others                          0    0   0   0   0 .000|\n"
            "-----------------------------------------------------------+--------------------\n"
            "TOTALS:                             7    5   0   1   0 .714|  7  5  0  1  0 .714\n"
            "-----------------------------------------------------------+--------------------");
  // The unknown player's year and week queries each report him.
  const std::string missing = "!ERROR!File TEST.DAT, Line 1: No such batter:   NOBODY, N ()\n";
  EXPECT_EQ(errors, missing + missing);
}

// Names cut to 15 characters; one out with 34 hits and 4 earned runs gives a ratio of 102 and
// an ERA of 108, both starred in the year and in the week columns.
TEST_F(SaltFlatsPage, PitchingRatesOfAHundredOrMoreAreStarred) {
  std::string page;
  std::string errors = capture_stderr([&] { page = pitching_part(salt()); });
  EXPECT_EQ(page,
            "-----------------------------------------------------------+--------------------\n"
            "PITCHING             Year to date                          |  This Week       \n"
            "  Name           Tm  Sal C  W   S   IP     H   BB Rat.  ERA| W  S   IP Rat.  ERA\n"
            "-----------------------------------------------------------+--------------------\n"
            "Christopher Col SEA $0.709  0   0    0.1   34   0 **** ****| 0  0  0.1**** ****\n"
            "-----------------------------------------------------------+--------------------\n"
            "All others                  0   0    0.0    0   0 0.00 0.00|\n"
            "-----------------------------------------------------------+--------------------\n"
            "TOTALS:                     0   0    0.1   34   0 **** ****| 0  0  0.1**** ****\n"
            "-----------------------------------------------------------+--------------------\n");
  EXPECT_EQ(errors, "");
}

}  // namespace
