/*
 * Reckons how many rank points a team gains or loses when a free agent's figures are added to its
 * totals. The constructor does the sorting once: for each category it keeps the teams' values, the
 * same values best first, the points held and the range in which they cannot change. batter and
 * pitcher add the figures to a copy of the totals, and gained sums the differences, calling points
 * only where a value leaves that range.
 */
#include "site/model/free_agent_value.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "reports/standings_data.h"

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace

FreeAgentValue::FreeAgentValue(std::vector<BatStats> bat, std::vector<PitchStats> pitch)
    : bat_(std::move(bat)), pitch_(std::move(pitch)) {
  for (int c = 0; c < kCategories; ++c) {
    std::vector<float>& values = ranked_[static_cast<std::size_t>(c)];
    // The standings keep each category's value as a float: those are what rank and tie.
    for (std::size_t t = 0; t < bat_.size(); ++t) {
      values.push_back(static_cast<float>(category_value(bat_[t], pitch_[t], c)));
    }
    std::vector<float>& best_first = best_first_[static_cast<std::size_t>(c)];
    best_first = values;
    // points searches this vector with the same comparison, so the two must agree; where less is
    // better, the smallest value comes first.
    std::sort(best_first.begin(), best_first.end(),
              [c](float a, float b) { return lower_is_better(c) ? a < b : a > b; });
    std::vector<double>& held = held_[static_cast<std::size_t>(c)];
    // points reads ranked_ and best_first_ of this category, so both must be filled before.
    for (std::size_t t = 0; t < bat_.size(); ++t) held.push_back(points(t, c, values[t]));
    // Between the nearest values of other teams on either side, a team alone at its value keeps
    // its points.
    std::vector<Calm>& calm = calm_[static_cast<std::size_t>(c)];
    const bool low = lower_is_better(c);
    const auto better = [low](float a, float b) { return low ? a < b : a > b; };
    for (std::size_t t = 0; t < bat_.size(); ++t) {
      // Starts unbounded on both sides and closes in: 180 against 200, 190 and 150, more being
      // better, ends between 190 and 150. A leader keeps an infinite better side.
      Calm range{low ? kInfinity : -kInfinity, low ? -kInfinity : kInfinity, true};
      for (std::size_t o = 0; o < bat_.size(); ++o) {
        if (o == t) continue;
        if (values[o] == values[t]) range.alone = false;
        if (better(values[o], values[t]) && better(range.better, values[o])) {
          range.better = values[o];
        }
        if (better(values[t], values[o]) && better(values[o], range.worse)) range.worse = values[o];
      }
      calm.push_back(range);
    }
  }
}

double FreeAgentValue::points(std::size_t team, int category, float mine) const {
  const std::vector<float>& best_first = best_first_[static_cast<std::size_t>(category)];
  const bool low = lower_is_better(category);
  const auto better = [low](float a, float b) { return low ? a < b : a > b; };
  // The teams ahead of `mine` and those level with it, then the team itself left out.
  auto ahead = static_cast<std::size_t>(
      std::lower_bound(best_first.begin(), best_first.end(), mine, better) - best_first.begin());
  auto level = static_cast<std::size_t>(
                   std::upper_bound(best_first.begin(), best_first.end(), mine, better) -
                   best_first.begin()) -
               ahead;
  // best_first still holds the team's old value, which must not count as a rival: it is level if
  // unchanged, ahead if better, in neither count if worse. With 200, 180, 180 and 150, the team at
  // 200 falling to 180 finds 1 ahead and 2 level, takes itself from those ahead and gets 4 - 0 - 1
  // = 3 points.
  const float own = ranked_[static_cast<std::size_t>(category)][team];
  if (own == mine) {
    --level;
  } else if (better(own, mine)) {
    --ahead;
  }
  return static_cast<double>(best_first.size()) - static_cast<double>(ahead) -
         static_cast<double>(level) / 2;
}

double FreeAgentValue::batter(std::size_t team, const BatStats& bat) const {
  BatStats sum = bat_[team];
  add_stats(sum, bat);
  return gained(team, sum, pitch_[team], false);
}

double FreeAgentValue::pitcher(std::size_t team, const PitchStats& pitch) const {
  PitchStats sum = pitch_[team];
  add_stats(sum, pitch);
  return gained(team, bat_[team], sum, true);
}

double FreeAgentValue::gained(std::size_t team, const BatStats& bat, const PitchStats& pitch,
                              bool pitching) const {
  double gained = 0;
  for (int c = 0; c < kCategories; ++c) {
    if (kCategoryTable[static_cast<std::size_t>(c)].pitching != pitching) continue;
    const auto with = static_cast<float>(category_value(bat, pitch, c));
    // Most free agents move few values past another team's: nothing to rank.
    const Calm& calm = calm_[static_cast<std::size_t>(c)][team];
    const bool low = lower_is_better(c);
    // The limits are strict because reaching a rival's value makes a tie, which shares points:
    // from 180 among 200, 190 and 150, 189 gains nothing but 190 gains a half. A team already tied
    // has no such range, since any step leaves the tie.
    if (with == ranked_[static_cast<std::size_t>(c)][team] ||
        (calm.alone && (low ? calm.better < with && with < calm.worse
                            : calm.worse < with && with < calm.better))) {
      continue;
    }
    gained += points(team, c, with) - held_[static_cast<std::size_t>(c)][team];
  }
  return gained;
}
