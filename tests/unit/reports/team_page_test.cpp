// RotoTeam pages (batting and pitching parts, the week totals they gather) and the worksheet that
// holds them, built from leagues read in through the real command handlers.

#include "reports/team_page.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "league/league.h"
#include "playerdb/player_db.h"
#include "reports/frame.h"
#include "reports/main_report.h"
#include "reports/standings_data.h"
#include "tests/unit/test_support.h"

namespace {

using testing_support::capture_stream;
using testing_support::LeagueTest;
using testing_support::write_temp_file;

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

// A printed page: the league name centred on its own line, the batting part, a newline, the
// pitching part (which begins with the rule above its title) and a form feed.
struct PageParts {
  std::string head;
  std::string batting;
  std::string pitching;
};

PageParts split_page(const std::string& page) {
  PageParts parts;
  std::size_t head_end = page.find('\n');
  std::size_t title = page.find("\nPITCHING");
  EXPECT_NE(head_end, std::string::npos);
  EXPECT_NE(title, std::string::npos);
  EXPECT_EQ(page.back(), '\f');
  if (head_end == std::string::npos || title == std::string::npos || page.back() != '\f') {
    return parts;
  }
  std::size_t pitching = page.rfind('\n', title - 1) + 1;
  parts.head = page.substr(0, head_end + 1);
  parts.batting = page.substr(head_end + 1, pitching - 1 - (head_end + 1));
  EXPECT_EQ(page[pitching - 1], '\n');
  parts.pitching = page.substr(pitching, page.size() - 1 - pitching);
  return parts;
}

// A league read in through the command handlers, whose report week is the last declared one.
class PageTest : public LeagueTest {
 protected:
  void run_lines(std::initializer_list<std::string> lines) {
    for (const std::string& line : lines) {
      ASSERT_EQ(call_command(line), 1) << line;
    }
  }

  int16_t week() { return calendar().current_interval; }
  Standings standings() { return compute_standings(season(), week(), &diag()); }
  RotoTeam& first_team() { return league().teams.front(); }

  // The first team's page as the main report prints it; what computing it reported goes to
  // `errors`.
  PageParts page(bool ibm_chars = false, std::string* errors = nullptr) {
    std::string text;
    std::string reported = messages_of([&] {
      Standings week_standings = standings();
      TeamPage team_page =
          compute_team_page(season(), first_team(), week(), WaiverMarks::kAsRecorded, &diag());
      text = capture_stream([&](std::FILE* out) {
        print_team_page(out, frame_for(ibm_chars), season(), team_page, week_standings.totals[0]);
      });
    });
    if (errors != nullptr) *errors = reported;
    return split_page(text);
  }

  // The worksheet of the week: every team's page.
  std::string worksheet(bool ibm_chars, std::string* errors = nullptr) {
    std::string text;
    std::string reported = messages_of([&] {
      WeekReport report = compute_week_report(season(), week(), WaiverMarks::kAsRecorded, &diag());
      text = capture_stream(
          [&](std::FILE* out) { print_worksheet(out, frame_for(ibm_chars), season(), report); });
    });
    if (errors != nullptr) *errors = reported;
    return text;
  }
};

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
class TigersPage : public PageTest {
 protected:
  void SetUp() override {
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
  std::string errors;
  PageParts parts = page(false, &errors);
  EXPECT_EQ(parts.batting, kTigersBatting);
  EXPECT_EQ(errors, "");
}

TEST_F(TigersPage, PitchingPartShowsEveryBlock) {
  std::string errors;
  PageParts parts = page(false, &errors);
  EXPECT_EQ(parts.pitching, kTigersPitching);
  EXPECT_EQ(errors, "");
}

TEST_F(TigersPage, BoxFrameChangesOnlyRulesAndBars) {
  PageParts parts = page(true);
  const std::string& batting = parts.batting;
  const std::string& pitching = parts.pitching;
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
  ASSERT_GE(batting.size(), head.size());
  EXPECT_EQ(batting.substr(0, head.size()), head);
  ASSERT_GE(batting.size(), 81u);
  EXPECT_EQ(batting.substr(batting.size() - 81), "\n" + h59 + "\xC1" + h20);
  ASSERT_GE(pitching.size(), 82u);
  EXPECT_EQ(pitching.substr(pitching.size() - 82), "\n" + h59 + "\xC1" + h20 + "\n");
}

TEST_F(TigersPage, TotalsFollowEachStint) {
  Standings week2 = standings();
  ASSERT_EQ(week2.totals.size(), 1u);
  const TeamTotals& tigers = week2.totals[0];
  // Year: every started stint, reserved and released ones through the week they left; King
  // (start 3) is not counted. Others: Davis alone (Fox left this week).
  EXPECT_EQ(counts(tigers.bat_year), (std::vector<int>{134, 39, 28, 2, 0, 9, 4, 0, 24, 9, 1}));
  EXPECT_EQ(counts(tigers.bat_others), (std::vector<int>{12, 3, 2, 0, 0, 1, 0, 0, 2, 0, 0}));
  EXPECT_EQ(counts(tigers.pitch_year), (std::vector<int>{63, 9, 7, 19, 2, 2, 3}));
  EXPECT_EQ(counts(tigers.pitch_others), (std::vector<int>{3, 2, 1, 2, 0, 1, 0}));

  // Week: the listed entries' week 2, Evans and King included.
  const std::vector<int> bat_week{71, 24, 15, 1, 0, 8, 2, 0, 16, 4, 1};
  const std::vector<int> pitch_week{24, 4, 4, 8, 1, 1, 1};
  EXPECT_EQ(counts(tigers.bat_week), bat_week);
  EXPECT_EQ(counts(tigers.pitch_week), pitch_week);

  // Computed a second time (main report, then worksheet) the totals are the same: nothing adds
  // up across computations.
  Standings again = standings();
  EXPECT_EQ(counts(again.totals[0].bat_year), counts(tigers.bat_year));
  EXPECT_EQ(counts(again.totals[0].bat_week), bat_week);
  EXPECT_EQ(counts(again.totals[0].pitch_week), pitch_week);
}

TEST_F(TigersPage, WorksheetHoldsEveryTeamsPage) {
  run_lines({"league Mud League", "team OWL Night Owls"});
  std::string errors;
  std::string sheet = worksheet(false, &errors);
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
  EXPECT_EQ(sheet,
            centred + kTigersBatting + "\n" + kTigersPitching + "\f" + centred + owls + "\f");
}

TEST_F(TigersPage, WorksheetWithBoxFrame) {
  EXPECT_EQ(worksheet(true), std::string(50, ' ') + "\n" + with_box_frame(kTigersBatting) + "\n" +
                                 with_box_frame(kTigersPitching) + "\f");
}

using WorksheetTest = PageTest;

TEST_F(WorksheetTest, LeagueWithoutTeamsGivesAnEmptyWorksheet) {
  std::string errors;
  EXPECT_EQ(worksheet(false, &errors), "");
  EXPECT_EQ(errors, "");
}

// One week of a team whose lines stretch the formats.
class SaltFlatsPage : public PageTest {
 protected:
  void SetUp() override {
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
    messages_of([&] { run_lines({"claim SAL NOBODY N C"}); });
    run_lines({"= 05/01 " + week1});
  }
};

// Names cut to 19 characters; a salary of 105 units widens its line; four hits in four at-bats
// print as .1000; the claimed unknown player has an empty name, zeros and the team code "---";
// the slot "pr" is a batting slot. Reserve was reserved before the first week: his status word
// was set before any date was known, so his status column has no "on"; and his queries over no
// week at all end before they mark his key as a batter's, so the name lookup misses: "---".
TEST_F(SaltFlatsPage, BattingLinesStretchTheFormats) {
  std::string errors = messages_of([&] {
    TeamPage salt =
        compute_team_page(season(), first_team(), week(), WaiverMarks::kAsRecorded, &diag());
    EXPECT_EQ(salt.batters.size(), 3u);
  });
  // The unknown player's year and week queries each report him, in the order of the page.
  const std::string missing = "!ERROR!File TEST.DAT, Line 1: No such batter:   NOBODY, N ()\n";
  EXPECT_EQ(errors, missing + missing);
  PageParts parts = page();
  EXPECT_EQ(parts.batting,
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
}

// Names cut to 15 characters; one out with 34 hits and 4 earned runs gives a ratio of 102 and
// an ERA of 108, both starred in the year and in the week columns.
TEST_F(SaltFlatsPage, PitchingRatesOfAHundredOrMoreAreStarred) {
  // The pitching part asks about known pitchers only: the batting part's two reports of the
  // unknown batter are all that computing the page writes.
  std::string errors = messages_of([&] {
    compute_team_page(season(), first_team(), week(), WaiverMarks::kAsRecorded, &diag());
  });
  const std::string missing = "!ERROR!File TEST.DAT, Line 1: No such batter:   NOBODY, N ()\n";
  EXPECT_EQ(errors, missing + missing);
  PageParts parts = page();
  EXPECT_EQ(parts.pitching,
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
}

// Every salary a roster entry can hold, against printf's "$%3.1f0" of its tenths.
TEST(SalaryText, EverySixteenBitSalaryAsPrintf) {
  for (int salary = INT16_MIN; salary <= INT16_MAX; ++salary) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "$%3.1f0", salary / 10.0);
    ASSERT_EQ(salary_text(static_cast<int16_t>(salary)), expected) << salary;
  }
}

}  // namespace
