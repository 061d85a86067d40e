#include "reports/reach.h"

#include <limits>

#include "playerdb/queries.h"

namespace {

constexpr int32_t kCounterMax = std::numeric_limits<int16_t>::max();

struct YearTotals {
  BatStats bat;
  PitchStats pitch;
};

bool is_rate(int category) {
  return category == kAvg || category == kERA || category == kRatio;
}

int32_t counter_of(const YearTotals& totals, int category) {
  return static_cast<int32_t>(category_value(totals.bat, totals.pitch, category));
}

// `counter` + `amount`, when a 16-bit counter holds it.
std::optional<int16_t> added(int16_t counter, int32_t amount) {
  const int32_t sum = counter + amount;
  if (sum > kCounterMax) return std::nullopt;
  return static_cast<int16_t>(sum);
}

// The rate after adding `amount` of the unit that `need` counts.
std::optional<double> rate_with_gain(YearTotals totals, int category, int32_t amount) {
  if (category == kAvg) {
    // More hits at unchanged at-bats raise the average, so hits may at most reach the at-bats:
    // with 30 hits in 100, a gain of 71 is refused, which ends the caller's search. `totals` is a
    // copy, so every try starts from the team's real figures.
    if (totals.bat.hits + amount > totals.bat.at_bats) return std::nullopt;
    totals.bat.hits = static_cast<int16_t>(totals.bat.hits + amount);
    return pdb_avg(totals.bat);
  }
  const std::optional<int16_t> outs = added(totals.pitch.outs, amount);
  if (!outs) return std::nullopt;
  totals.pitch.outs = *outs;
  return category == kERA ? pdb_era(totals.pitch) : pdb_ratio(totals.pitch);
}

// The rate after giving up `amount` of the unit that `cushion` counts.
std::optional<double> rate_with_loss(YearTotals totals, int category, int32_t amount) {
  // Picks the one counter that worsens the rate while the rest stay put: at-bats without hits, or
  // earned runs or hits allowed without outs. The reference points into the local copy.
  int16_t& counter = category == kAvg   ? totals.bat.at_bats
                     : category == kERA ? totals.pitch.earned_runs
                                        : totals.pitch.hits;
  const std::optional<int16_t> sum = added(counter, amount);
  if (!sum) return std::nullopt;
  counter = *sum;
  return category_value(totals.bat, totals.pitch, category);
}

class CategoryRanker {
 public:
  CategoryRanker(const std::vector<YearTotals>& totals, int category)
      : category_(category), count_(totals.size()) {
    for (const YearTotals& team : totals) {
      values_.push_back(category_value(team.bat, team.pitch, category));
    }
  }

  double value(int team) const { return values_[static_cast<std::size_t>(team)]; }
  // Rivals are compared as floats, so two values that round to the same float count as level.
  float ranked(int team) const { return static_cast<float>(value(team)); }
  bool better(float a, float b) const { return lower_is_better(category_) ? a < b : a > b; }

  // The points of `team` in the category when its value is `value` and every other team's stays.
  float points_with(int team, double value) const {
    std::vector<RankEntry> table;
    table.reserve(count_);
    for (std::size_t i = 0; i < count_; ++i) {
      const int row = static_cast<int>(i);
      const double v = row == team ? value : values_[i];
      if (lower_is_better(category_)) {
        rank_insert_low(table, row, row, v);
      } else {
        rank_insert(table, row, row, v);
      }
    }
    std::vector<std::array<float, kCategories>> points(count_);
    rank_points(table, category_, count_, points);
    return points[static_cast<std::size_t>(team)][static_cast<std::size_t>(category_)];
  }

 private:
  int category_;
  std::size_t count_;
  std::vector<double> values_;
};

// The nearest value on one side of `team`: better ones when `ahead`, else worse ones. Fills the
// unrounded value of the first team holding it and every team holding it.
std::optional<float> nearest(const CategoryRanker& ranker, int team, std::size_t count, bool ahead,
                             std::optional<double>& printed, std::vector<int>& holders) {
  const float own = ranker.ranked(team);
  std::optional<float> found;
  for (std::size_t i = 0; i < count; ++i) {
    const int other = static_cast<int>(i);
    if (other == team) continue;
    const float v = ranker.ranked(other);
    const bool on_side = ahead ? ranker.better(v, own) : ranker.better(own, v);
    if (!on_side) continue;
    // Keeps the value closest to `own`: for an ERA of 3.50 against 3.10 and 3.30, the search ahead
    // settles on 3.30.
    if (!found || (ahead ? ranker.better(*found, v) : ranker.better(v, *found))) found = v;
  }
  if (!found) return std::nullopt;
  for (std::size_t i = 0; i < count; ++i) {
    const int other = static_cast<int>(i);
    // Exact comparison works here because `found` was copied from one of these same rounded
    // values. `holders` must arrive empty, or `printed` is not filled.
    if (other == team || ranker.ranked(other) != *found) continue;
    if (holders.empty()) printed = ranker.value(other);
    holders.push_back(other);
  }
  return found;
}

// The figures that count ties: the least amount that gains any points and the points lost by one
// unit less. A value gains exactly when it is better than the team's own and either the team
// shares its value now or the value reaches `ahead`, the nearest better one: nothing lies between.
void tie_figures(const YearTotals& own, const CategoryRanker& ranker, int team, int category,
                 float now, std::optional<float> ahead, CategoryReach& reach) {
  const float mine = ranker.ranked(team);
  const bool tied = !reach.tied_teams.empty();
  const auto reaches = [&](float v) { return ahead && !ranker.better(*ahead, v); };
  std::optional<double> gained;  // the value after adding `tie_need`
  if (!is_rate(category)) {
    const int32_t counter = counter_of(own, category);
    if (tied) {
      reach.tie_need = 1;
    } else if (ahead) {
      reach.tie_need = static_cast<int32_t>(*ahead) - counter;
    }
    if (reach.tie_need) gained = static_cast<double>(counter + *reach.tie_need);
  } else if (tied || ahead) {
    for (int32_t amount = 1;; ++amount) {
      const std::optional<double> v = rate_with_gain(own, category, amount);
      if (!v) break;
      const auto ranked = static_cast<float>(*v);
      if (ranker.better(ranked, mine) && (tied || reaches(ranked))) {
        reach.tie_need = amount;
        gained = v;
        break;
      }
    }
  }
  if (gained) {
    reach.tie_gain_points = ranker.points_with(team, *gained) - now;
    reach.tie_reaches_ahead = reaches(static_cast<float>(*gained));
  }

  std::optional<double> less;  // the value with one unit less
  if (!is_rate(category)) {
    const int32_t counter = counter_of(own, category);
    if (counter > 0) less = static_cast<double>(counter - 1);
  } else {
    less = rate_with_loss(own, category, 1);
  }
  if (less) reach.one_less_points = now - ranker.points_with(team, *less);
}

// `now`: the team's points in the category as the standings rank it.
CategoryReach reach_of(const std::vector<YearTotals>& totals, const CategoryRanker& ranker,
                       int team, int category, float now) {
  CategoryReach reach;
  const YearTotals& own = totals[static_cast<std::size_t>(team)];
  reach.value = ranker.value(team);

  const std::optional<float> ahead =
      nearest(ranker, team, totals.size(), true, reach.ahead, reach.ahead_teams);
  if (ahead) {
    std::optional<double> passing;  // the value after adding `need`
    if (!is_rate(category)) {
      const int32_t counter = counter_of(own, category);
      reach.need = static_cast<int32_t>(*ahead) - counter + 1;
      passing = static_cast<double>(counter + *reach.need);
    } else {
      for (int32_t amount = 1;; ++amount) {
        const std::optional<double> v = rate_with_gain(own, category, amount);
        if (!v) break;
        if (ranker.better(static_cast<float>(*v), *ahead)) {
          reach.need = amount;
          passing = v;
          break;
        }
      }
    }
    if (passing) reach.gain_points = ranker.points_with(team, *passing) - now;
  }

  const std::optional<float> behind =
      nearest(ranker, team, totals.size(), false, reach.behind, reach.behind_teams);
  if (behind) {
    std::optional<double> caught;  // the value after giving up `cushion` + 1
    if (!is_rate(category)) {
      const int32_t counter = counter_of(own, category);
      reach.cushion = counter - static_cast<int32_t>(*behind) - 1;
      caught = static_cast<double>(*behind);
    } else {
      for (int32_t amount = 1;; ++amount) {
        const std::optional<double> v = rate_with_loss(own, category, amount);
        if (!v) break;
        if (!ranker.better(static_cast<float>(*v), *behind)) {
          reach.cushion = amount - 1;
          caught = v;
          break;
        }
      }
    }
    if (caught) reach.points_at_risk = now - ranker.points_with(team, *caught);
  }

  for (std::size_t i = 0; i < totals.size(); ++i) {
    const int other = static_cast<int>(i);
    if (other != team && ranker.ranked(other) == ranker.ranked(team)) {
      reach.tied_teams.push_back(other);
    }
  }
  tie_figures(own, ranker, team, category, now, ahead, reach);
  return reach;
}

}  // namespace

std::vector<TeamReach> compute_reach(const Standings& standings) {
  std::vector<YearTotals> totals;
  for (const TeamTotals& team : standings.totals)
    totals.push_back({team.bat_year, team.pitch_year});
  std::vector<TeamReach> reach(totals.size());
  for (int category = 0; category < kCategories; ++category) {
    const CategoryRanker ranker(totals, category);
    for (std::size_t i = 0; i < totals.size(); ++i) {
      const float now = standings.year.points[i][static_cast<std::size_t>(category)];
      reach[i][static_cast<std::size_t>(category)] =
          reach_of(totals, ranker, static_cast<int>(i), category, now);
    }
  }
  return reach;
}
