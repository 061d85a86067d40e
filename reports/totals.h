// Team totals, the eight category rankings and the rank points.
#pragma once

#include <cstdint>
#include <vector>

#include "league/league.h"

constexpr int kCategories = 8;
enum Category { kAvg, kHR, kRBI, kSB, kW, kSv, kERA, kRatio };

struct RankEntry {
  RotoTeam* team;
  float value;
};

/// One table per category, row 0 best; after a pass each holds team_count rows.
extern std::vector<RankEntry> rank_tables[kCategories];

/// A player's statistics of intervals from+1 .. to; zeros when the query fails (it reports why).
BatStats bat_or_zeros(PlayerKey& key, int from, int to);
PitchStats pitch_or_zeros(PlayerKey& key, int from, int to);

void team_totals();
void team_battot(RotoTeam& team);
void team_pchtot(RotoTeam& team);
void rank_year();
void rank_week();
void rank_insert(std::vector<RankEntry>& table, RotoTeam* team, int16_t used, double value);
void rank_insert_low(std::vector<RankEntry>& table, RotoTeam* team, int16_t used, double value);
void rank_points(std::vector<RankEntry>& table, int category);
/// The roster entry after `previous` in slot order (the first when previous is null), or null.
RosterEntry* roster_next(RotoTeam& team, const RosterEntry* previous);
