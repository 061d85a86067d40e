// Points within reach on standings made by hand: the nearest teams ahead and behind, ties on
// either side, the leader and the last team, the amounts that pass or let a team be caught in
// counters and rates, no at-bats, no outs, the 999 rates, and values that tie only once rounded
// to 32 bits; with ties counted, the least amount that gains any points (leaving a tie, tying the
// teams ahead, passing them) and what one unit less costs.

#include "reports/reach.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

void PrintTo(const CategoryReach& r, std::ostream* out) {
  auto opt = [out](const auto& v) {
    if (v) {
      *out << *v;
    } else {
      *out << "-";
    }
  };
  auto teams = [out](const std::vector<int>& list) {
    *out << "[";
    for (int t : list) *out << " " << t;
    *out << " ]";
  };
  *out << "{value " << r.value << ", ahead ";
  opt(r.ahead);
  teams(r.ahead_teams);
  *out << ", need ";
  opt(r.need);
  *out << ", gain ";
  opt(r.gain_points);
  *out << ", behind ";
  opt(r.behind);
  teams(r.behind_teams);
  *out << ", cushion ";
  opt(r.cushion);
  *out << ", at risk ";
  opt(r.points_at_risk);
  *out << ", tied ";
  teams(r.tied_teams);
  *out << ", tie need ";
  opt(r.tie_need);
  *out << ", tie gain ";
  opt(r.tie_gain_points);
  *out << (r.tie_reaches_ahead ? " reaching ahead" : "");
  *out << ", one less ";
  opt(r.one_less_points);
  *out << "}";
}

namespace {

BatStats bat(int at_bats, int hits, int home_runs = 0) {
  BatStats b{};
  b.at_bats = static_cast<int16_t>(at_bats);
  b.hits = static_cast<int16_t>(hits);
  b.home_runs = static_cast<int16_t>(home_runs);
  return b;
}

PitchStats pitch(int outs, int earned_runs, int walks, int hits, int wins = 0, int saves = 0) {
  PitchStats p{};
  p.outs = static_cast<int16_t>(outs);
  p.earned_runs = static_cast<int16_t>(earned_runs);
  p.walks = static_cast<int16_t>(walks);
  p.hits = static_cast<int16_t>(hits);
  p.wins = static_cast<int16_t>(wins);
  p.saves = static_cast<int16_t>(saves);
  return p;
}

Standings standings_of(const std::vector<BatStats>& bats, const std::vector<PitchStats>& pitches) {
  Standings standings;
  for (std::size_t i = 0; i < std::max(bats.size(), pitches.size()); ++i) {
    TeamTotals totals{};
    if (i < bats.size()) totals.bat_year = bats[i];
    if (i < pitches.size()) totals.pitch_year = pitches[i];
    standings.totals.push_back(totals);
  }
  // The year's ranking, as compute_standings makes it from these totals.
  const std::size_t count = standings.totals.size();
  Ranking& year = standings.year;
  year.points.assign(count, {});
  for (int category = 0; category < kCategories; ++category) {
    std::vector<RankEntry>& table = year.tables[static_cast<std::size_t>(category)];
    for (std::size_t i = 0; i < count; ++i) {
      const TeamTotals& t = standings.totals[i];
      const double value = category_value(t.bat_year, t.pitch_year, category);
      const int team = static_cast<int>(i);
      if (lower_is_better(category)) {
        rank_insert_low(table, team, team, value);
      } else {
        rank_insert(table, team, team, value);
      }
    }
    rank_points(table, category, count, year.points);
  }
  return standings;
}

struct Case {
  int team;
  int category;
  CategoryReach want;
};

void expect_cases(const std::vector<TeamReach>& reach, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "team " << c.team << ", category " << c.category);
    EXPECT_EQ(reach.at(static_cast<std::size_t>(c.team))[static_cast<std::size_t>(c.category)],
              c.want);
  }
}

TEST(Reach, CountersWithTiesAheadWithTheTeamAndBehind) {
  // Home runs of five teams: 10, 12, 12, 10, 8.
  const std::vector<TeamReach> reach = compute_reach(
      standings_of({bat(0, 0, 10), bat(0, 0, 12), bat(0, 0, 12), bat(0, 0, 10), bat(0, 0, 8)}, {}));
  expect_cases(reach,
               {
                   // Tied with team 3 (2.5 points): 13 beats both 12s alone, 8 ties the last.
                   // One more leaves the tie for 3.0; one less falls below team 3, to 2.0.
                   {0, kHR, {10, 12, {1, 2}, 3, 2.5f, 8, {4}, 1, 1.0f, {3}, 1, 0.5f, false, 0.5f}},
                   // Tied for first (4.5): no team ahead; down at 10 it shares 3.0. One more is
                   // first alone (5.0), one less second alone (4.0).
                   {1,
                    kHR,
                    {12,
                     std::nullopt,
                     {},
                     std::nullopt,
                     std::nullopt,
                     10,
                     {0, 3},
                     1,
                     1.5f,
                     {2},
                     1,
                     0.5f,
                     false,
                     0.5f}},
                   // Last (1 point): 11 passes both 10s for 3.0, 10 ties them for 2.0; nothing
                   // behind, so one less costs nothing.
                   {4,
                    kHR,
                    {8,
                     10,
                     {0, 3},
                     3,
                     2.0f,
                     std::nullopt,
                     {},
                     std::nullopt,
                     std::nullopt,
                     {},
                     2,
                     1.0f,
                     true,
                     0.0f}},
               });
}

TEST(Reach, APassThatLandsOnATieFurtherUpGainsHalfAPointMore) {
  // 69, 77 and 78 home runs: +9 passes 77 and ties 78, from 1 point to 2.5; +8 ties 77 for 1.5.
  const std::vector<TeamReach> reach =
      compute_reach(standings_of({bat(0, 0, 69), bat(0, 0, 77), bat(0, 0, 78)}, {}));
  expect_cases(reach, {{0,
                        kHR,
                        {69,
                         77,
                         {1},
                         9,
                         1.5f,
                         std::nullopt,
                         {},
                         std::nullopt,
                         std::nullopt,
                         {},
                         8,
                         0.5f,
                         true,
                         0.0f}}});
}

TEST(Reach, AverageCountsHitsAtTheSameAtBatsAndHitlessAtBats) {
  // Averages 1.000, .300, .250 (10/40), .250 (2/8: a tie), .100 and none (no at-bats, .000).
  const std::vector<TeamReach> reach = compute_reach(
      standings_of({bat(40, 10), bat(8, 2), bat(0, 0), bat(100, 30), bat(10, 1), bat(5, 5)}, {}));
  const std::optional<int32_t> none;
  const std::optional<float> no_points;
  expect_cases(
      reach,
      {
          // 12/40 only equals .300; 13/40 leads the rest. 10/100 ties .100, so 59 at-bats more.
          // Tied with 2/8 (3.5 points): 11/40 is above it alone (4.0), 10/41 below it (3.0).
          {0, kAvg, {10.0 / 40, 0.3, {3}, 3, 1.5f, 0.1, {4}, 59, 1.0f, {1}, 1, 0.5f, false, 0.5f}},
          // One hit passes at once: 3/8 is above .300.
          {1, kAvg, {2.0 / 8, 0.3, {3}, 1, 1.5f, 0.1, {4}, 11, 1.0f, {0}, 1, 1.5f, true, 0.5f}},
          // No at-bats: nothing to add hits to, and nothing below .000; 0/1 is .000 still.
          {2,
           kAvg,
           {0,
            0.1,
            {4},
            none,
            no_points,
            std::nullopt,
            {},
            none,
            no_points,
            {},
            none,
            no_points,
            false,
            0.0f}},
          // 100 hits in 100 at-bats only ties 1.000: 70 hits more, for half a point. 30/120 ties
          // .250.
          {3,
           kAvg,
           {0.3, 1.0, {5}, none, no_points, 0.25, {0, 1}, 19, 1.0f, {}, 70, 0.5f, true, 0.0f}},
          // 3/10 lands on .300's tie: from 2 points to 4.5; 2/10 gains nothing. Behind .000 it
          // can never be caught.
          {4,
           kAvg,
           {0.1, 0.25, {0, 1}, 2, 2.5f, 0.0, {2}, none, no_points, {}, 2, 2.5f, true, 0.0f}},
          // The leader: 5/17 falls below .300, 5/16 does not.
          {5,
           kAvg,
           {1.0,
            std::nullopt,
            {},
            none,
            no_points,
            0.3,
            {3},
            11,
            1.0f,
            {},
            none,
            no_points,
            false,
            0.0f}},
      });
}

TEST(Reach, EraAndRatioWithNoOutsAndThe999Rates) {
  // ERA: 3.000 (3 in 27 outs), 0 (nothing at all), 999 (2 runs, no out), 1080 (120 in 3 outs).
  // Ratio: 1.000 (9 on in 27 outs), 0, 999 (2 on, no out), 400 (400 on in 3 outs).
  const std::vector<TeamReach> reach = compute_reach(standings_of(
      {}, {pitch(27, 3, 4, 5), pitch(0, 0, 0, 0), pitch(0, 2, 1, 1), pitch(3, 120, 0, 400)}));
  const std::optional<int32_t> none;
  const std::optional<float> no_points;
  expect_cases(
      reach,
      {
          // Nothing passes or ties an ERA of 0; 996 more runs in 27 outs make 999 and
          // tie; one more run makes 4.000, still second.
          {0,
           kERA,
           {3.0,
            0.0,
            {1},
            none,
            no_points,
            999.0,
            {2},
            995,
            0.5f,
            {},
            none,
            no_points,
            false,
            0.0f}},
          // No outs and nothing to divide: the best; one run without an out makes 999.
          {1,
           kERA,
           {0.0,
            std::nullopt,
            {},
            none,
            no_points,
            3.0,
            {0},
            0,
            1.5f,
            {},
            none,
            no_points,
            false,
            1.5f}},
          // 54 / 19 outs passes 3.000, 54 / 18 ties it; more runs without an out stay
          // 999, below 1080.
          {2,
           kERA,
           {999.0, 3.0, {0}, 19, 1.0f, 1080.0, {3}, none, no_points, {}, 18, 0.5f, true, 0.0f}},
          {3,
           kERA,
           {1080.0,
            999.0,
            {2},
            1,
            1.0f,
            std::nullopt,
            {},
            none,
            no_points,
            {},
            1,
            1.0f,
            true,
            0.0f}},
          // 3591 more hits make 3600 on base in 27 outs: 400, a tie.
          {0,
           kRatio,
           {1.0,
            0.0,
            {1},
            none,
            no_points,
            400.0,
            {3},
            3590,
            0.5f,
            {},
            none,
            no_points,
            false,
            0.0f}},
          // One hit without an out makes 999, last but tied: 2.5 points lost.
          {1,
           kRatio,
           {0.0,
            std::nullopt,
            {},
            none,
            no_points,
            1.0,
            {0},
            0,
            2.5f,
            {},
            none,
            no_points,
            false,
            2.5f}},
          // One out takes 999 to 6.000, past 400.
          {2,
           kRatio,
           {999.0,
            400.0,
            {3},
            1,
            1.0f,
            std::nullopt,
            {},
            none,
            no_points,
            {},
            1,
            1.0f,
            true,
            0.0f}},
          // 1200 / 1201 outs passes 1.000, 1200 / 1200 ties it; 999 on base in 3 outs
          // ties 999.
          {3,
           kRatio,
           {400.0, 1.0, {0}, 1198, 1.0f, 999.0, {2}, 598, 0.5f, {}, 1197, 0.5f, true, 0.0f}},
      });
}

TEST(Reach, ValuesCompareOnlyOnceRoundedTo32Bits) {
  // 9545/31788 is above 333/1109 in double precision, but both round to the same float.
  ASSERT_GT(9545.0 / 31788, 333.0 / 1109);
  ASSERT_EQ(static_cast<float>(9545.0 / 31788), static_cast<float>(333.0 / 1109));
  ASSERT_LT(static_cast<float>(333.0 / 1109), static_cast<float>(9546.0 / 31788));
  const std::vector<TeamReach> reach =
      compute_reach(standings_of({bat(1109, 333), bat(31788, 9545), bat(31788, 9500)}, {}));
  // The first two tie: neither is ahead of the other, and both share first place; one hit more
  // is first alone.
  for (int team : {0, 1}) {
    const CategoryReach& tied = reach[static_cast<std::size_t>(team)][kAvg];
    EXPECT_FALSE(tied.ahead);
    EXPECT_EQ(tied.behind_teams, std::vector<int>{2});
    EXPECT_EQ(tied.tied_teams, std::vector<int>{1 - team});
    EXPECT_EQ(tied.tie_need, 1);
    EXPECT_EQ(tied.tie_gain_points, 0.5f);
    EXPECT_FALSE(tied.tie_reaches_ahead);
  }
  // The third passes them with 46 hits, not the 45 that pass 333/1109 in double precision: those
  // tie them, three teams sharing first place.
  const CategoryReach& third = reach[2][kAvg];
  EXPECT_EQ(third.ahead, 333.0 / 1109);  // the first team in team order holding the value
  EXPECT_EQ(third.ahead_teams, (std::vector<int>{0, 1}));
  EXPECT_EQ(third.need, 46);
  EXPECT_EQ(third.gain_points, 2.0f);
  EXPECT_EQ(third.tie_need, 45);
  EXPECT_EQ(third.tie_gain_points, 1.0f);
  EXPECT_TRUE(third.tie_reaches_ahead);
  EXPECT_TRUE(third.tied_teams.empty());
}

TEST(Reach, OneWinMoreTiesThreeTeamsAndTwoPassThem) {
  // Wins: 12 (the team), 13 three times, 14 and 10. Six teams: 14 has 6 points, the 13s share
  // 4.0, 12 has 2 and 10 has 1.
  const std::vector<TeamReach> reach = compute_reach(
      standings_of({}, {pitch(0, 0, 0, 0, 12), pitch(0, 0, 0, 0, 13), pitch(0, 0, 0, 0, 13),
                        pitch(0, 0, 0, 0, 13), pitch(0, 0, 0, 0, 14), pitch(0, 0, 0, 0, 10)}));
  // 13 ties the three for 3.5; 14 passes them and ties the leader for 5.5. Down at 10 it shares
  // 1.5; 11 is still third from last.
  expect_cases(reach,
               {{0, kW, {12, 13, {1, 2, 3}, 2, 3.5f, 10, {5}, 1, 0.5f, {}, 1, 1.5f, true, 0.0f}}});
}

TEST(Reach, ATeamTiedNowLosesHalfAPointWithOneSaveLess) {
  // Saves: 5 (the team), 5, 3 and 8. The 5s share 2.5 points.
  const std::vector<TeamReach> reach =
      compute_reach(standings_of({}, {pitch(0, 0, 0, 0, 0, 5), pitch(0, 0, 0, 0, 0, 5),
                                      pitch(0, 0, 0, 0, 0, 3), pitch(0, 0, 0, 0, 0, 8)}));
  // 6 is third alone (3.0), 9 first (4.0); 4 is below the other 5 (2.0), 3 ties the last (1.5).
  expect_cases(reach, {{0, kSv, {5, 8, {3}, 4, 1.5f, 3, {2}, 1, 1.0f, {1}, 1, 0.5f, false, 0.5f}},
                       {1, kSv, {5, 8, {3}, 4, 1.5f, 3, {2}, 1, 1.0f, {0}, 1, 0.5f, false, 0.5f}}});
}

TEST(Reach, AnAverageThatOneHitTiesAndTwoPass) {
  // 5/20 (.250), 6/20 (.300) and 8/20 (.400): 6/20 is the very value of the team ahead, 7/20
  // (.350) is above it alone. 5/21 stays last.
  const std::vector<TeamReach> reach =
      compute_reach(standings_of({bat(20, 5), bat(20, 6), bat(20, 8)}, {}));
  expect_cases(reach, {{0,
                        kAvg,
                        {0.25,
                         0.3,
                         {1},
                         2,
                         1.0f,
                         std::nullopt,
                         {},
                         std::nullopt,
                         std::nullopt,
                         {},
                         1,
                         0.5f,
                         true,
                         0.0f}}});
}

TEST(Reach, ALeagueOfOneTeamHasNothingAheadOrBehind) {
  const std::vector<TeamReach> reach = compute_reach(standings_of({bat(10, 3, 2)}, {}));
  ASSERT_EQ(reach.size(), 1u);
  for (int c = 0; c < kCategories; ++c) {
    const CategoryReach& r = reach[0][static_cast<std::size_t>(c)];
    EXPECT_FALSE(r.ahead || r.need || r.gain_points || r.behind || r.cushion || r.points_at_risk ||
                 r.tie_need || r.tie_gain_points || r.tie_reaches_ahead)
        << "category " << c;
    EXPECT_TRUE(r.ahead_teams.empty() && r.behind_teams.empty() && r.tied_teams.empty());
  }
  EXPECT_EQ(reach[0][kAvg].value, 0.3);
  // One unit less costs a team alone nothing; a counter at 0 has no unit less.
  const std::optional<float> none;
  const std::array<std::optional<float>, kCategories> one_less = {0.0f, 0.0f, none, none,
                                                                  none, none, 0.0f, 0.0f};
  for (int c = 0; c < kCategories; ++c) {
    EXPECT_EQ(reach[0][static_cast<std::size_t>(c)].one_less_points, one_less[c])
        << "category " << c;
  }
}

}  // namespace
