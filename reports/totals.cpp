/*
 * Adds up each team's roster statistics and turns them into rank points in eight categories.
 * team_totals fills the batting and pitching totals of all teams and then ranks the year;
 * rank_week runs the same pass over the week figures, which must be filled in beforehand. A pass
 * rebuilds the shared rank_tables in order, converts rows to points and sums those per team. Both
 * passes write the same tables, cat_points and total_points, so the results are those of whichever
 * ran last.
 */
#include "reports/totals.h"

#include <algorithm>

#include "league/slots.h"
#include "playerdb/interval.h"
#include "playerdb/queries.h"

std::vector<RankEntry> rank_tables[kCategories];

namespace {

// The last interval that counts for an entry: the current one while it is active, otherwise the
// interval its stint ended in (never beyond the current one).
int16_t last_counted(const RosterEntry& entry) {
  if (entry.state == kActive) return current_interval;
  return std::min(entry.end, current_interval);
}

// These are finished stints: begun and ended before the current interval, and neither active nor
// reserved now.
bool counts_in_others(const RosterEntry& entry) {
  return entry.start < current_interval && entry.end < current_interval && entry.state != kActive &&
         entry.state != kReserved;
}

template <typename Stats, typename Query>
void sum_entries(RotoTeam& team, bool pitchers, Stats& year, Stats& others, Query query) {
  year = Stats{};
  others = Stats{};
  for (RosterEntry& entry : team.roster) {
    if (is_pitcher_slot(entry.slot) != pitchers) continue;
    // The query covers from+1 .. to, so an entry that starts in interval 5 passes 4 to have
    // interval 5 counted.
    Stats stats = query(entry.key, entry.start - 1, last_counted(entry));
    if (counts_in_others(entry)) add_stats(others, stats);
    // An entry that starts after the current interval adds nothing to the year. Every entry
    // counted in the others passes this test too, so the others are part of the year.
    if (entry.start <= current_interval) add_stats(year, stats);
  }
}

void rank_pass(bool week) {
  // The tables outlive a pass, so without clearing them the teams would be listed twice.
  for (auto& table : rank_tables) table.clear();
  // Rows already filled in each table. It goes up only after a team has entered all eight, so
  // every insert of one round sees the same count.
  int16_t used = 0;
  for (RotoTeam& team : teams) {
    const BatStats& bat = week ? team.bat_week : team.bat_year;
    const PitchStats& pitch = week ? team.pitch_week : team.pitch_year;
    rank_insert(rank_tables[kSB], &team, used, bat.stolen_bases);
    rank_insert(rank_tables[kRBI], &team, used, bat.rbi);
    rank_insert(rank_tables[kHR], &team, used, bat.home_runs);
    rank_insert(rank_tables[kAvg], &team, used, pdb_avg(bat));
    rank_insert(rank_tables[kSv], &team, used, pitch.saves);
    rank_insert(rank_tables[kW], &team, used, pitch.wins);
    // For ratio and ERA the lowest value belongs in row 0, hence the other insert.
    rank_insert_low(rank_tables[kRatio], &team, used, pdb_ratio(pitch));
    rank_insert_low(rank_tables[kERA], &team, used, pdb_era(pitch));
    ++used;
  }
  for (int category : {kSB, kHR, kRBI, kAvg, kW, kRatio, kERA, kSv}) {
    rank_points(rank_tables[category], category);
  }
  for (RotoTeam& team : teams) {
    float total = 0;
    for (float points : team.cat_points) total += points;
    team.total_points = total;
  }
}

// Inserts before the first used row for which `before(row value)` holds.
template <typename Before>
void insert_row(std::vector<RankEntry>& table, RotoTeam* team, int16_t used, double value,
                Before before) {
  std::size_t row = 0;
  // Keeps the search inside the table: a negative count is taken as 0, and one beyond the table's
  // size as that size.
  std::size_t limit = std::min(table.size(), static_cast<std::size_t>(used < 0 ? 0 : used));
  while (row < limit && !before(static_cast<double>(table[row].value))) ++row;
  table.insert(table.begin() + static_cast<std::ptrdiff_t>(row),
               RankEntry{team, static_cast<float>(value)});
}

}  // namespace

BatStats bat_or_zeros(PlayerKey& key, int from, int to) {
  BatStats stats{};
  if (!pdb_batstat(&key, static_cast<int16_t>(from), static_cast<int16_t>(to), &stats)) {
    // Drops whatever a failed query may have left behind, so a failure adds exactly zero to the
    // sums.
    stats = BatStats{};
  }
  return stats;
}

PitchStats pitch_or_zeros(PlayerKey& key, int from, int to) {
  PitchStats stats{};
  if (!pdb_pitchstat(&key, static_cast<int16_t>(from), static_cast<int16_t>(to), &stats)) {
    stats = PitchStats{};
  }
  return stats;
}

void team_battot(RotoTeam& team) {
  sum_entries(team, false, team.bat_year, team.bat_others, bat_or_zeros);
}

void team_pchtot(RotoTeam& team) {
  sum_entries(team, true, team.pitch_year, team.pitch_others, pitch_or_zeros);
}

void team_totals() {
  for (RotoTeam& team : teams) {
    team_battot(team);
    team_pchtot(team);
  }
  // Ranking compares the teams with each other, so it has to wait until the last team's totals are
  // done.
  rank_year();
}

void rank_year() {
  rank_pass(false);
}

void rank_week() {
  rank_pass(true);
}

void rank_insert(std::vector<RankEntry>& table, RotoTeam* team, int16_t used, double value) {
  insert_row(table, team, used, value, [value](double row) { return row < value; });
}

void rank_insert_low(std::vector<RankEntry>& table, RotoTeam* team, int16_t used, double value) {
  insert_row(table, team, used, value, [value](double row) { return row > value; });
}

void rank_points(std::vector<RankEntry>& table, int category) {
  const std::size_t n = table.size();
  // Each round handles one run of equal values, rows d to e, and then jumps past it.
  for (std::size_t d = 0; d < n;) {
    std::size_t e = d;
    while (e + 1 < n && table[e + 1].value == table[d].value) ++e;
    // Tied teams share the mean of the points their rows are worth. With 10 teams, row 0 alone
    // gets 10, and a tie on rows 2 and 3 gives both 10 - 5/2 = 7.5.
    auto points =
        static_cast<float>(static_cast<double>(team_count) - static_cast<double>(d + e) / 2);
    for (std::size_t k = d; k <= e; ++k) table[k].team->cat_points[category] = points;
    d = e + 1;
  }
}

// Walks the roster without sorting it: first the later entries of the same slot, then the lowest
// higher slot. Slots 2, 0, 2 are visited as indexes 1, 0, 2. `previous` is found by address, so it
// must point into this team's roster, and the roster must not be reallocated during the walk.
RosterEntry* roster_next(RotoTeam& team, const RosterEntry* previous) {
  auto& roster = team.roster;
  std::size_t after = 0;
  if (previous != nullptr) {
    while (after < roster.size() && &roster[after] != previous) ++after;
    for (std::size_t i = after + 1; i < roster.size(); ++i) {
      if (roster[i].slot == previous->slot) return &roster[i];
    }
  }
  RosterEntry* best = nullptr;
  for (RosterEntry& entry : roster) {
    if (previous != nullptr && entry.slot <= previous->slot) continue;
    // The strict comparison keeps the first entry of a slot; starting at a later one would skip
    // those before it.
    if (best == nullptr || entry.slot < best->slot) best = &entry;
  }
  return best;
}
