// The standings of one week: every RotoTeam's totals, the eight category rankings and the rank
// points, for the year to date and for the week alone. A plain value, computed without printing.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/diagnostics.h"
#include "league/season.h"
#include "reports/categories.h"

/// One RotoTeam's totals of the week.
struct TeamTotals {
  BatStats bat_year, bat_week, bat_others;
  PitchStats pitch_year, pitch_week, pitch_others;
};

struct RankEntry {
  int team;  // index into Standings::teams
  float value;
};

/// One ranking pass: a table per category, row 0 best, and each team's points.
struct Ranking {
  std::array<std::vector<RankEntry>, kCategories> tables;
  std::vector<std::array<float, kCategories>> points;  // by team
  std::vector<float> total;                            // by team
};

struct Standings {
  int16_t week = 0;
  std::vector<const RotoTeam*> teams;  // the RotoTeams declared by the end of the week
  std::vector<TeamTotals> totals;      // by team
  Ranking year;                        // year to date
  Ranking single_week;                 // the week alone
};

/// The standings of `week` from the season, every roster entry taken as it stood at the end of
/// that week. The failed statistics queries of the year-to-date totals are reported through
/// `diag` when it is not null, in the order of the teams and their entries.
Standings compute_standings(const Season& season, int16_t week, const Diagnostics* diag);

/// The value a category ranks, before it is rounded to the table's float.
double category_value(const BatStats& bat, const PitchStats& pitch, int category);

/// Ranks one team's value among the first `used` rows: before the first row it beats (higher
/// first, or lower first for rank_insert_low); ties keep the earlier team first.
void rank_insert(std::vector<RankEntry>& table, int team, int used, double value);
void rank_insert_low(std::vector<RankEntry>& table, int team, int used, double value);
/// Points of a ranked table: the best of n teams gets n, the worst 1, ties share their places.
void rank_points(const std::vector<RankEntry>& table, int category, std::size_t team_count,
                 std::vector<std::array<float, kCategories>>& points);
