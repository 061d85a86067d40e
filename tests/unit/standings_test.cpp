// The year-to-date and single-week standings and the ordered rankings of small hand-built leagues.

#include "reports/standings.h"

#include <gtest/gtest.h>

#include <string>

#include "league/league.h"
#include "playerdb/interval.h"
#include "reports/main_report.h"
#include "reports/totals.h"
#include "tests/unit/test_support.h"

namespace {

using testing_support::capture_stream;
using testing_support::reset_all_state;
using testing_support::set_bat;
using testing_support::set_pitch;

// Appends an empty team to the global list and returns a reference to it, so a test can fill its
// year and week blocks in place. The order of the calls becomes the team list order, which decides
// how tied teams are printed.
RotoTeam& add_team(const char* name) {
  teams.push_back(RotoTeam{});
  // The count is taken from the list size after the append, so the two globals agree whenever a
  // test starts ranking.
  team_count = static_cast<int16_t>(teams.size());
  teams.back().name = name;
  return teams.back();
}

// Three teams in week 2. The year ranking puts Cats (last in the list) first and leaves the other
// two tied on 15 points; the second team's name is longer than 25 characters. Year averages are
// 9/103 (below .100), 10/10 and 251/1000; week averages 1/4 and 2/8 tie.
class StandingsTest : public testing::Test {
 protected:
  void SetUp() override {
    reset_all_state();
    // The blank at the front is part of the name, which is why the expected title has two blanks
    // after the first rule of equals signs.
    league_name = " Test League";
    current_interval = 2;
    RotoTeam& alpha = add_team("Alpha Dogs");
    RotoTeam& longer = add_team("The Extraordinarily Long Team Name");
    RotoTeam& cats = add_team("Cats");
    // The numbers are at-bats, hits, home runs, RBI and stolen bases, so this team bats 9/103 =
    // 0.087.
    set_bat(alpha.bat_year, 103, 9, 10, 50, 5);
    // The numbers are wins, saves, outs and earned runs, then two counts that are added together
    // for the ratio. With 90 outs, ERA is 10 * 27 / 90 = 3.000 and the ratio is (10 + 20) * 3 / 90
    // = 1.000.
    set_pitch(alpha.pitch_year, 3, 2, 90, 10, 10, 20);
    set_bat(longer.bat_year, 10, 10, 9, 55, 7);
    // Five earned runs without an out have no finite ERA, so ERA and ratio both show as 999.000
    // and take last place.
    set_pitch(longer.pitch_year, 3, 0, 0, 5, 1, 2);
    set_bat(cats.bat_year, 1000, 251, 8, 60, 7);
    // No outs and no runs or runners allowed gives 0.000 instead of 999.000, which wins both rate
    // categories.
    set_pitch(cats.pitch_year, 1, 2, 0, 0, 0, 0);
    set_bat(alpha.bat_week, 4, 1, 1, 2, 0);
    set_pitch(alpha.pitch_week, 1, 0, 27, 3, 4, 5);
    set_bat(longer.bat_week, 8, 2, 2, 2, 1);
    set_pitch(longer.pitch_week, 0, 1, 0, 0, 0, 0);
    // No at-bats counts as an average of 0.000 and ranks below the two teams tied on .250.
    set_bat(cats.bat_week, 0, 0, 0, 5, 1);
    // Ten outs give an ERA of 1 * 27 / 10 = 2.700 and a ratio of (1 + 3) * 3 / 10 = 1.200.
    set_pitch(cats.pitch_week, 1, 1, 10, 1, 1, 3);
  }
};

// In each category the best of three teams gets 3 points and the worst 1, with low values best for
// ERA and ratio. Tied teams split the points of the places they cover: two teams with 7 steals
// share 3 and 2, so each gets 2.5. Each category hands out 6 points, so the eight categories sum
// to 48 = 18 + 15 + 15. The points list cuts names at 25 characters, while the category tables
// print them whole and let the line grow.
const char* const kYear =
    "\n"
    "\n"
    "                   ====  Test League ====\n"
    "                     ------>> Week: 2 <<------\n"
    "\n"
    "               Cats                        18.0\n"
    "               Alpha Dogs                  15.0\n"
    "               The Extraordinarily Long    15.0\n"
    "\n"
    "\n"
    "                TEAM        Avg.  Pts.    HR  Pts.   RBI  Pts.    SB  Pts.\n"
    "                     Cats  0.251   2.0     8   1.0    60   3.0     7   2.5\n"
    "               Alpha Dogs  0.087   1.0    10   3.0    50   1.0     5   1.0\n"
    "The Extraordinarily Long Team Name  1.000   3.0     9   2.0    55   2.0     7   2.5\n"
    "\n"
    "                TEAM       Wins  Pts. Saves  Pts.     ERA   Pts.  Ratio  Pts.\n"
    "                     Cats     1   1.0     2   2.5    0.000   3.0  0.000   3.0\n"
    "               Alpha Dogs     3   2.5     2   2.5    3.000   2.0  1.000   2.0\n"
    "The Extraordinarily Long Team Name     3   2.5     0   1.0  999.000   1.0  999.000   1.0\n";

const char* const kWeek =
    "\n"
    "\n"
    "Week 2 Single Week Standings:\n"
    "\n"
    "               The Extraordinarily Long    19.0\n"
    "               Cats                        15.5\n"
    "               Alpha Dogs                  13.5\n"
    "\n"
    "\n"
    "                TEAM        Avg.  Pts.    HR  Pts.   RBI  Pts.    SB  Pts.\n"
    "The Extraordinarily Long Team Name  0.250   2.5     2   3.0     2   1.5     1   2.5\n"
    "                     Cats  0.000   1.0     0   1.0     5   3.0     1   2.5\n"
    "               Alpha Dogs  0.250   2.5     1   2.0     2   1.5     0   1.0\n"
    "\n"
    "                TEAM       Wins  Pts. Saves  Pts.     ERA   Pts.  Ratio  Pts.\n"
    "The Extraordinarily Long Team Name     0   1.0     1   2.5    0.000   3.0  0.000   3.0\n"
    "                     Cats     1   2.5     1   2.5    2.700   2.0  1.200   1.0\n"
    "               Alpha Dogs     1   2.5     0   1.0    3.000   1.0  1.000   2.0\n";

TEST_F(StandingsTest, YearSectionOrdersByFallingPointsWithTiesInListOrder) {
  rank_year();
  EXPECT_EQ(capture_stream(standings_year), kYear);
}

TEST_F(StandingsTest, WeekSectionRanksTheWeekBlocksItself) {
  // Ranking the year first leaves year points in the teams, so the week totals expected below can
  // come only from a ranking done inside standings_week.
  rank_year();
  EXPECT_EQ(capture_stream(standings_week), kWeek);
  // The week ranking stays in place afterwards.
  EXPECT_EQ(teams[1].total_points, 19.0f);
}

TEST_F(StandingsTest, BothSectionsEachFollowedByAFormFeed) {
  rank_year();
  // The year section has to come first, since the week section replaces the points that the year
  // section prints.
  EXPECT_EQ(capture_stream(standings), std::string(kYear) + "\f" + kWeek + "\f");
}

TEST_F(StandingsTest, YearWeekRankingsPairEachRowWithThatTeamsWeek) {
  rank_year();
  // Avg: 10/10 prints one place wider, 9/103 with a blank for the leading zero, and 251/1000 as
  // 250 from its single-precision value.
  EXPECT_EQ(capture_stream([](std::FILE* out) { rank_print(out, 0); }),
            "   #     Avg     HR     RBI    SB      W    Sv        ERA           Ratio\n"
            "\n"
            "   3  .1000/250  10/1   60/5    7/1    3/1   2/0   0.000/2.700   0.0000/1.2000 \n"
            "   2  .250/0     9/2   55/2    7/1    3/0   2/1   3.000/3.000   1.0000/1.0000 \n"
            "   1  . 87/250   8/0   50/2    5/0    1/1   0/1  999.000/0.000  999.0000/0.0000 \n");
}

TEST_F(StandingsTest, WeekYearRankingsUseTheNarrowerWeekColumns) {
  rank_week();
  // The tied week averages stand in team list order; 251/1000 computed afresh shows 251.
  EXPECT_EQ(capture_stream([](std::FILE* out) { rank_print(out, 1); }),
            "   #     Avg     HR     RBI    SB      W    Sv        ERA           Ratio\n"
            "\n"
            "   3  .250/87   2/9    5/60   1/7    1/3    1/0   0.000/999.000  0.0000/999.0000\n"
            "   2  .250/1000  1/10   2/50   1/7    1/1    1/2   2.700/0.000   1.0000/1.0000 \n"
            "   1  .  0/251  0/8    2/55   0/5    0/3    0/2   3.000/3.000   1.2000/0.0000 \n");
}

TEST(RankPrintAverageTest, StoredAverageOfPoint087ShowsAs87) {
  // 87/1000 is stored as the single-precision value just below 0.087; that value times 1000
  // (single-precision arithmetic, as the value is stored) is 87.
  reset_all_state();
  current_interval = 1;
  RotoTeam& team = add_team("Only");
  // The week block stays empty, so every cell after a slash is zero.
  set_bat(team.bat_year, 1000, 87, 0, 0, 0);
  rank_year();
  EXPECT_EQ(capture_stream([](std::FILE* out) { rank_print(out, 0); }),
            "   #     Avg     HR     RBI    SB      W    Sv        ERA           Ratio\n"
            "\n"
            "   1  . 87/0     0/0    0/0    0/0    0/0   0/0   0.000/0.000   0.0000/0.0000 \n");
}

// Two teams equal in everything split the 2 and 1 points of each category, 1.5 apiece, and eight
// categories make 12.0. Teams without any statistics therefore still get points, and their ERA and
// ratio print as 0.000.
TEST(StandingsWeekZeroTest, BeforeAnyIntervalEveryoneSharesEveryCategory) {
  reset_all_state();
  add_team("North");
  add_team("South");
  rank_year();
  EXPECT_EQ(capture_stream(standings_year),
            "\n"
            "\n"
            "                   ====  ====\n"
            "                     ------>> Week: 0 <<------\n"
            "\n"
            "               North                       12.0\n"
            "               South                       12.0\n"
            "\n"
            "\n"
            "                TEAM        Avg.  Pts.    HR  Pts.   RBI  Pts.    SB  Pts.\n"
            "                    North  0.000   1.5     0   1.5     0   1.5     0   1.5\n"
            "                    South  0.000   1.5     0   1.5     0   1.5     0   1.5\n"
            "\n"
            "                TEAM       Wins  Pts. Saves  Pts.     ERA   Pts.  Ratio  Pts.\n"
            "                    North     0   1.5     0   1.5    0.000   1.5  0.000   1.5\n"
            "                    South     0   1.5     0   1.5    0.000   1.5  0.000   1.5\n");
}

}  // namespace
