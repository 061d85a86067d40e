#include "site/model/free_agent_value.h"

#include <utility>

#include "reports/standings_data.h"

FreeAgentValue::FreeAgentValue(std::vector<BatStats> bat, std::vector<PitchStats> pitch)
    : bat_(std::move(bat)), pitch_(std::move(pitch)) {
  for (int c = 0; c < kCategories; ++c) {
    std::vector<float>& values = ranked_[static_cast<std::size_t>(c)];
    // The standings keep each category's value as a float: those are what rank and tie.
    for (std::size_t t = 0; t < bat_.size(); ++t) {
      values.push_back(static_cast<float>(category_value(bat_[t], pitch_[t], c)));
    }
    std::vector<double>& held = held_[static_cast<std::size_t>(c)];
    for (std::size_t t = 0; t < bat_.size(); ++t) held.push_back(points(t, c, values[t]));
  }
}

double FreeAgentValue::points(std::size_t team, int category, float mine) const {
  const std::vector<float>& values = ranked_[static_cast<std::size_t>(category)];
  const bool low = lower_is_better(category);
  double points = static_cast<double>(values.size());
  for (std::size_t t = 0; t < values.size(); ++t) {
    if (t == team) continue;
    if (values[t] == mine) {
      points -= 0.5;
    } else if (low ? values[t] < mine : values[t] > mine) {
      points -= 1;
    }
  }
  return points;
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
    gained += points(team, c, with) - held_[static_cast<std::size_t>(c)][team];
  }
  return gained;
}
