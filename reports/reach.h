// Points within reach: for every team and category of a week's year-to-date standings, the
// nearest teams ahead and behind, what it takes to pass the one ahead and how much the team can
// give up before the one behind catches it; with ties counted, the least that gains any points and
// what one unit less costs. A plain value, computed from the totals and their ranking alone.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "reports/standings_data.h"

/// One team's figures in one category. Values are compared as the ranking compares them: the
/// category value of the totals rounded to a 32-bit float. `value`, `ahead` and `behind` hold the
/// unrounded values the standings print (for `ahead` and `behind`, that of the first team in team
/// order holding the rounded value).
struct CategoryReach {
  double value = 0;
  std::optional<double> ahead;       // the nearest better value of another team
  std::vector<int> ahead_teams;      // the teams holding it, in team order (none without `ahead`)
  std::optional<int32_t> need;       // the least units that pass `ahead` strictly
  std::optional<float> gain_points;  // points gained by adding `need`
  std::optional<double> behind;      // the nearest worse value of another team
  std::vector<int> behind_teams;     // the teams holding it, in team order (none without `behind`)
  std::optional<int32_t> cushion;    // the most units that can go with the team ahead of `behind`
  std::optional<float> points_at_risk;  // points lost by giving up `cushion` + 1 units
  std::vector<int> tied_teams;  // the other teams holding the team's own value, in team order
  // The least units that gain any points: that tie or pass `ahead`, or that take the team out of
  // a tie with `tied_teams` when nothing ahead is nearer. Empty when no amount gains.
  std::optional<int32_t> tie_need;
  std::optional<float> tie_gain_points;  // points gained by adding `tie_need`
  bool tie_reaches_ahead = false;        // adding `tie_need` ties or passes `ahead`
  // Points lost by one unit less: one of the counter, or one more of what `cushion` counts for
  // the rates. Empty for a counter at 0 or less, or a rate whose counter cannot hold one more.
  std::optional<float> one_less_points;

  bool operator==(const CategoryReach&) const = default;
};

/// The figures of one team, by category (kAvg … kRatio).
using TeamReach = std::array<CategoryReach, kCategories>;

/// The figures of every team of `standings` on its year-to-date totals, indexed like
/// standings.totals. Every other team stays as it stands while one team's figure is changed.
/// `standings.year` is the ranking of those totals, as compute_standings makes it: the points a
/// team holds now are read from it.
///
/// The unit of a category, what `need` adds and what `cushion` gives up:
///   HR, RBI, SB, W, Sv: the counter itself;
///   Avg: hits at the same at-bats (need; never more hits than at-bats), hitless at-bats
///        (cushion);
///   ERA: outs without an earned run (need), earned runs at the same outs (cushion);
///   Ratio: outs without a hit or a walk (need), hits at the same outs (cushion).
/// For the three rates the amounts are found by trying 1, 2, 3, ... units, each time computing
/// the value as the ranking does, as long as the changed 16-bit counter can hold the sum; `need`
/// is empty when no amount passes and `cushion` when no amount lets `behind` tie or pass.
/// `tie_need` counts in `need`'s unit and `one_less_points` in `cushion`'s for the rates.
std::vector<TeamReach> compute_reach(const Standings& standings);
