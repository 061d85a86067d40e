#include "reports/roster_view.h"

#include <algorithm>

#include "playerdb/queries.h"

std::vector<EntryView> roster_as_of(const RotoTeam& team, int16_t week) {
  std::vector<EntryView> views;
  views.reserve(team.roster.size());
  for (const RosterEntry& entry : team.roster) {
    if (entry.made_in > week) continue;
    views.push_back({&entry, entry_as_of(entry, week)});
  }
  return views;
}

std::vector<EntryView> roster_by_slot(const RotoTeam& team, int16_t week) {
  return in_slot_order(roster_as_of(team, week));
}

std::vector<EntryView> in_slot_order(std::vector<EntryView> views) {
  std::stable_sort(views.begin(), views.end(),
                   [](const EntryView& a, const EntryView& b) { return a.now.slot < b.now.slot; });
  return views;
}

bool in_week(const EntryView& view, int16_t week) {
  return (view.now.state == kActive && view.entry->start <= week) ||
         (view.now.state != kActive && view.now.end == week);
}

bool in_reserve_block(const EntryView& view, int16_t week) {
  return view.now.state == kReserved && view.now.end != week;
}

int16_t last_counted(const EntryView& view, int16_t week) {
  if (view.now.state == kActive) return week;
  return std::min(view.now.end, week);
}

bool counts_in_others(const EntryView& view, int16_t week) {
  return view.entry->start < week && view.now.end < week && view.now.state != kActive &&
         view.now.state != kReserved;
}

namespace {

int16_t query(const PlayerDb& db, PlayerKey* key, int from, int to, BatStats* out,
              const Diagnostics* diag) {
  return pdb_batstat(db, key, static_cast<int16_t>(from), static_cast<int16_t>(to), out, diag);
}

int16_t query(const PlayerDb& db, PlayerKey* key, int from, int to, PitchStats* out,
              const Diagnostics* diag) {
  return pdb_pitchstat(db, key, static_cast<int16_t>(from), static_cast<int16_t>(to), out, diag);
}

template <typename Stats>
Stats stats_or_zeros(const PlayerDb& db, const PlayerKey& key, int from, int to,
                     const Diagnostics* diag) {
  PlayerKey asked = key;
  Stats stats{};
  if (!query(db, &asked, from, to, &stats, diag)) stats = Stats{};
  return stats;
}

}  // namespace

BatStats bat_or_zeros(const PlayerDb& db, const PlayerKey& key, int from, int to,
                      const Diagnostics* diag) {
  return stats_or_zeros<BatStats>(db, key, from, to, diag);
}

PitchStats pitch_or_zeros(const PlayerDb& db, const PlayerKey& key, int from, int to,
                          const Diagnostics* diag) {
  return stats_or_zeros<PitchStats>(db, key, from, to, diag);
}
