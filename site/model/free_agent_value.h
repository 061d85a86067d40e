// What a free agent is worth to a team: the rank points the team would gain in the year-to-date
// standings if his season's figures were added to its totals, every other team as it stands.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "playerdb/player_db.h"
#include "reports/categories.h"

/// The year-to-date standings of one week as a free agent's value is reckoned against them: each
/// team's totals and the 32-bit value each category ranks.
class FreeAgentValue {
 public:
  /// From every team of the standings, in any order: its year-to-date batting and pitching.
  /// REQUIRES: bat.size() == pitch.size().
  FreeAgentValue(std::vector<BatStats> bat, std::vector<PitchStats> pitch);

  std::size_t teams() const { return bat_.size(); }

  /// The points `team` would gain (less than 0: lose) in Avg, HR, RBI and SB with `bat` added to
  /// its totals, counter by counter, Avg from the summed hits and at-bats; ranked as the
  /// standings rank, ties sharing their places.
  double batter(std::size_t team, const BatStats& bat) const;
  /// The same in W, Sv, ERA and Ratio with `pitch` added (ERA from the summed earned runs and
  /// outs, Ratio from hits plus walks and outs).
  double pitcher(std::size_t team, const PitchStats& pitch) const;

  /// The rank points `team` holds in `category` with the value `mine` in place of its own: the
  /// count of teams less one half for each other team holding the same 32-bit value, less one
  /// for each holding a better one.
  double points(std::size_t team, int category, float mine) const;

 private:
  // The points `team` gains with the totals `bat` and `pitch` in place of its own, over the
  // pitching categories or the batting ones.
  double gained(std::size_t team, const BatStats& bat, const PitchStats& pitch,
                bool pitching) const;

  std::vector<BatStats> bat_;
  std::vector<PitchStats> pitch_;
  std::array<std::vector<float>, kCategories> ranked_;      // by category, then team
  std::array<std::vector<float>, kCategories> best_first_;  // by category, the best first
  std::array<std::vector<double>, kCategories> held_;       // the points of each as it stands
  // The values of the other teams nearest to a team's own, the better and the worse (infinite
  // where there is none), and whether no other team holds its value.
  struct Calm {
    float worse, better;
    bool alone;
  };
  std::array<std::vector<Calm>, kCategories> calm_;  // by category, then team
};
