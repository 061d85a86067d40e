// The year-to-date and single-week standings and the ordered rankings of small hand-built leagues.

#include "reports/standings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "league/league.h"
#include "league/slots.h"
#include "playerdb/player_db.h"
#include "reports/standings_data.h"
#include "tests/unit/test_support.h"

namespace {

using testing_support::capture_stream;
using testing_support::LeagueTest;
using testing_support::set_bat;
using testing_support::set_pitch;
using testing_support::TeamFigures;
using testing_support::three_team_figures;

// Slot indexes follow the order in which StandingsLeague adds its slots, OF first and P second.
// Swapping those two adds would file batters under the pitching slot and pitchers under the
// batting one.
constexpr int8_t kBatterSlot = 0;
constexpr int8_t kPitcherSlot = 1;

// The reference points at the element just added to the list. team_with finishes filling the
// roster through it before another team is pushed, which could move the elements.
RotoTeam& add_named_team(League& league, const char* keyword, const char* name) {
  league.teams.push_back(RotoTeam{});
  league.teams.back().keyword = keyword;
  league.teams.back().name = name;
  return league.teams.back();
}

// One player whose season-to-date record of `week` holds the given counts.
void add_player(PlayerDb& db, const std::string& last, uint8_t is_batter, int week,
                const BatStats& b, const PitchStats& p) {
  PlayerKey key;
  make_key(&key, "KC", last.c_str(), "X", is_batter);
  pdb_addplayer(db, &key);
  // `week` is a league week number, while the array starts at the database's first interval, hence
  // the subtraction. There is no range check, so a week before first_interval would index outside
  // the array.
  IntervalRecord& r = db.find(key)->intervals[week - db.first_interval];
  std::strcpy(r.team_code, "KC");
  r.is_batter = is_batter;
  // The flag decides which record is filled and the other argument is ignored, so callers pass a
  // default-constructed one for it.
  if (is_batter) {
    // The values are positional and must keep the record's member order. Home runs, RBI and stolen
    // bases are narrowed to eight bits, so a test figure above 255 would wrap; at-bats and hits
    // have sixteen.
    r.bat = BatRecord{static_cast<uint16_t>(b.at_bats),
                      static_cast<uint16_t>(b.hits),
                      0,
                      0,
                      0,
                      static_cast<uint8_t>(b.home_runs),
                      0,
                      0,
                      static_cast<uint8_t>(b.rbi),
                      static_cast<uint8_t>(b.stolen_bases),
                      0};
  } else {
    r.pitch = PitchRecord{static_cast<uint16_t>(p.outs),  static_cast<uint16_t>(p.earned_runs),
                          static_cast<uint16_t>(p.walks), static_cast<uint16_t>(p.hits),
                          static_cast<uint8_t>(p.wins),   static_cast<uint8_t>(p.losses),
                          static_cast<uint8_t>(p.saves)};
  }
}

void add_entry(RotoTeam& team, const std::string& last, int8_t slot, int16_t state, int16_t start,
               int16_t end) {
  RosterEntry entry{};
  entry.full_name = last;
  // The key has an empty team and the flag 1 even for a pitcher, whom add_player keyed with "KC"
  // and 0. The expected pitching figures therefore depend on the standings finding a player by
  // name whatever this flag says.
  make_key(&entry.key, "", last.c_str(), "X", 1);
  entry.slot = slot;
  entry.start = start;
  entry.end = end;
  entry.state = state;
  team.roster.push_back(entry);
}

// A league whose standings of week 2 hold exactly the totals each test gives its teams.
class StandingsLeague : public LeagueTest {
 protected:
  StandingsLeague() {
    season().league.slots.add(SlotDef{"OF", 0x0040}, diag());
    season().league.slots.add(SlotDef{"P", 0x0001}, diag());
  }

  // A stint reserved after week 1 counts for the year alone; one claimed and released in week
  // 2's moves counts for the week alone.
  RotoTeam& team_with(const char* name, const BatStats& bat_year, const PitchStats& pitch_year,
                      const BatStats& bat_week, const PitchStats& pitch_week) {
    // The list size, read before the team is added, makes the prefix unique: T0 for the first
    // team, T1 for the next. With the suffixes below, this keeps any two players from sharing a
    // database key.
    std::string k = "T" + std::to_string(league().teams.size());
    RotoTeam& team = add_named_team(league(), k.c_str(), name);
    add_player(db(), k + "YB", 1, 1, bat_year, PitchStats{});
    add_player(db(), k + "YP", 0, 1, BatStats{}, pitch_year);
    // Records are season-to-date and this player has none for week 1, so his whole week 2 record
    // counts as that week's work.
    add_player(db(), k + "WB", 1, 2, bat_week, PitchStats{});
    add_player(db(), k + "WP", 0, 2, BatStats{}, pitch_week);
    // Start 1 and end 1 close the stint before week 2, so its figures reach the year totals but
    // not the week's.
    add_entry(team, k + "YB", kBatterSlot, kReserved, 1, 1);
    add_entry(team, k + "YP", kPitcherSlot, kReserved, 1, 1);
    // Start 3 lies after end 2, so the stint spans no week for the year totals. The release in
    // week 2 still puts the player's week 2 figures in the single-week totals.
    add_entry(team, k + "WB", kBatterSlot, kReleased, 3, 2);
    add_entry(team, k + "WP", kPitcherSlot, kReleased, 3, 2);
    return team;
  }

  Standings standings(int16_t week) { return compute_standings(season(), week, &diag()); }
};

// Three teams in week 2. The year ranking puts Cats (last in the list) first and leaves the other
// two tied on 15 points; the second team's name is longer than 25 characters. Year averages are
// 9/103 (below .100), 10/10 and 251/1000; week averages 1/4 and 2/8 tie.
class StandingsTest : public StandingsLeague {
 protected:
  void SetUp() override {
    league().name = " Test League";
    const char* const names[] = {"Alpha Dogs", "The Extraordinarily Long Team Name", "Cats"};
    std::vector<TeamFigures> figures = three_team_figures();
    for (std::size_t i = 0; i < figures.size(); ++i) {
      const TeamFigures& f = figures[i];
      team_with(names[i], f.bat_year, f.pitch_year, f.bat_week, f.pitch_week);
    }
    // The standings are a computed result, so this has to come after all three teams are in place.
    week2_ = standings(2);
  }

  Standings week2_;
};

// Points run from 3 for the best to 1 for the worst, and tied teams share the average of their
// places: two teams with 7 stolen bases get (3 + 2) / 2 = 2.5. Cats total 2 + 1 + 3 + 2.5 + 1 +
// 2.5 + 3 + 3 = 18. The points list cuts the long name, while the category tables print it whole
// and shift its columns.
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

// A tie at the bottom is shared in the same way: two teams with 2 RBI get (2 + 1) / 2 = 1.5. For
// ERA and ratio the lowest figure earns the most points.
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
  EXPECT_EQ(capture_stream([&](std::FILE* out) { print_standings_year(out, season(), week2_); }),
            kYear);
}

TEST_F(StandingsTest, WeekSectionRanksTheWeekBlocksItself) {
  EXPECT_EQ(capture_stream([&](std::FILE* out) { print_standings_week(out, week2_); }), kWeek);
  // The section shows the week's own ranking, which the standings keep beside the year's.
  EXPECT_EQ(week2_.single_week.total[1], 19.0f);
  // Totals are indexed by place in the team list, not by rank, so index 1 is the long-named team
  // in both rankings. Shared points are whole or half numbers, which floats hold exactly, so
  // comparing for equality works.
  EXPECT_EQ(week2_.year.total[1], 15.0f);
}

TEST_F(StandingsTest, BothSectionsEachFollowedByAFormFeed) {
  EXPECT_EQ(capture_stream([&](std::FILE* out) { print_standings(out, season(), week2_); }),
            std::string(kYear) + "\f" + kWeek + "\f");
}

// Columns are sorted independently, so a row mixes teams: in row 3 the average is the long-named
// team's, the home runs are Alpha Dogs' and the RBI are Cats'. The number after the slash belongs
// to whichever team supplied the number before it.
TEST_F(StandingsTest, YearWeekRankingsPairEachRowWithThatTeamsWeek) {
  // Avg: 10/10 prints one place wider, 9/103 with a blank for the leading zero, and 251/1000 as
  // 250 from its single-precision value.
  EXPECT_EQ(capture_stream([&](std::FILE* out) { print_rankings(out, week2_, true); }),
            "   #     Avg     HR     RBI    SB      W    Sv        ERA           Ratio\n"
            "\n"
            "   3  .1000/250  10/1   60/5    7/1    3/1   2/0   0.000/2.700   0.0000/1.2000 \n"
            "   2  .250/0     9/2   55/2    7/1    3/0   2/1   3.000/3.000   1.0000/1.0000 \n"
            "   1  . 87/250   8/0   50/2    5/0    1/1   0/1  999.000/0.000  999.0000/0.0000 \n");
}

// With `false` the week's figure leads and decides the order, and the year's follows it. The ERA
// column thus opens with 0.000/999.000, the best week beside the worst year.
TEST_F(StandingsTest, WeekYearRankingsUseTheNarrowerWeekColumns) {
  // The tied week averages stand in team list order; 251/1000 computed afresh shows 251.
  EXPECT_EQ(capture_stream([&](std::FILE* out) { print_rankings(out, week2_, false); }),
            "   #     Avg     HR     RBI    SB      W    Sv        ERA           Ratio\n"
            "\n"
            "   3  .250/87   2/9    5/60   1/7    1/3    1/0   0.000/999.000  0.0000/999.0000\n"
            "   2  .250/1000  1/10   2/50   1/7    1/1    1/2   2.700/0.000   1.0000/1.0000 \n"
            "   1  .  0/251  0/8    2/55   0/5    0/3    0/2   3.000/3.000   1.2000/0.0000 \n");
}

using RankPrintAverageTest = StandingsLeague;

// The float product matters because the result is cut to a whole number: in double precision the
// stored value times 1000 is about 86.9999975, which would show as 86.
TEST_F(RankPrintAverageTest, StoredAverageOfPoint087ShowsAs87) {
  // 87/1000 is stored as the single-precision value just below 0.087; that value times 1000
  // (single-precision arithmetic, as the value is stored) is 87.
  BatStats bat;
  set_bat(bat, 1000, 87, 0, 0, 0);
  team_with("Only", bat, PitchStats{}, BatStats{}, PitchStats{});
  Standings week2 = standings(2);
  // A team with no outs and nothing allowed shows rates of 0.000, not the 999.000 seen in the
  // three-team year table.
  EXPECT_EQ(capture_stream([&](std::FILE* out) { print_rankings(out, week2, true); }),
            "   #     Avg     HR     RBI    SB      W    Sv        ERA           Ratio\n"
            "\n"
            "   1  . 87/0     0/0    0/0    0/0    0/0   0/0   0.000/0.000   0.0000/0.0000 \n");
}

using StandingsWeekZeroTest = LeagueTest;

// Both teams have empty rosters, so all eight categories tie at (2 + 1) / 2 = 1.5 points, and 8 x
// 1.5 gives 12.0 each. The league name is left unset, which leaves just the two blanks between the
// heading's bars.
TEST_F(StandingsWeekZeroTest, BeforeAnyIntervalEveryoneSharesEveryCategory) {
  add_named_team(league(), "N", "North");
  add_named_team(league(), "S", "South");
  Standings week0 = compute_standings(season(), 0, &diag());
  EXPECT_EQ(capture_stream([&](std::FILE* out) { print_standings_year(out, season(), week0); }),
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
