/*
 * Takes a team's roster back to one week: entries made by then are paired with their snapshot for
 * that week, and small predicates on the pair decide where an entry shows and which of its weeks
 * count. The statistics helpers turn a failed query into zeroed figures, so callers can add or
 * print a result without checking it. A view points into the team's roster, so the team must
 * outlive its views and the roster must not be resized while they are in use.
 */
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
  // The sort must be stable: entries sharing a slot keep the order they came in, which is roster
  // order only if the caller passes the views that way.
  std::stable_sort(views.begin(), views.end(),
                   [](const EntryView& a, const EntryView& b) { return a.now.slot < b.now.slot; });
  return views;
}

bool in_week(const EntryView& view, int16_t week) {
  // An active entry only has to have started by the week; any other state shows only in the week
  // its stint ended. For week 5, a stint that ended in 5 shows and one that ended in 4 does not.
  return (view.now.state == kActive && view.entry->start <= week) ||
         (view.now.state != kActive && view.now.end == week);
}

bool in_reserve_block(const EntryView& view, int16_t week) {
  // A reserved entry ending in this very week is already accepted by in_week, so leaving it out
  // here keeps it from being listed twice.
  return view.now.state == kReserved && view.now.end != week;
}

int16_t last_counted(const EntryView& view, int16_t week) {
  if (view.now.state == kActive) return week;
  // Seen from week 5, an end of 3 gives 3 and an end of 7 gives 5.
  return std::min(view.now.end, week);
}

bool counts_in_others(const EntryView& view, int16_t week) {
  // The strict bound on the end and the excluded states keep this disjoint from in_week and
  // in_reserve_block: no entry satisfies two of the three.
  return view.entry->start < week && view.now.end < week && view.now.state != kActive &&
         view.now.state != kReserved;
}

namespace {

// The figures `query(&stats)` gives, or zeros when it fails.
template <typename Stats, typename Query>
Stats or_zeros(Query query) {
  Stats stats{};
  // Whatever a failed query left behind is discarded, so partial figures never reach a total.
  if (!query(&stats)) stats = Stats{};
  return stats;
}

int16_t interval(int number) {
  return static_cast<int16_t>(number);
}

}  // namespace

BatStats bat_or_zeros(const PlayerDb& db, const PlayerKey& key, int from, int to,
                      const Diagnostics* diag) {
  // The query takes the key by pointer, so it gets a copy and the caller's key stays as it was.
  PlayerKey asked = key;
  return or_zeros<BatStats>([&](BatStats* out) {
    return pdb_batstat(db, &asked, interval(from), interval(to), out, diag);
  });
}

PitchStats pitch_or_zeros(const PlayerDb& db, const PlayerKey& key, int from, int to,
                          const Diagnostics* diag) {
  PlayerKey asked = key;
  return or_zeros<PitchStats>([&](PitchStats* out) {
    return pdb_pitchstat(db, &asked, interval(from), interval(to), out, diag);
  });
}

const PlayerStatNode* find_as(const PlayerDb& db, const PlayerKey& key, bool pitcher) {
  PlayerKey asked = key;
  // The kind asked for overrides the one stored in the key.
  asked.is_batter = pitcher ? 0 : 1;
  return db.find(asked);
}

BatStats bat_or_zeros(const PlayerDb& db, const PlayerStatNode* player, const PlayerKey& key,
                      int from, int to, const Diagnostics* diag) {
  return or_zeros<BatStats>([&](BatStats* out) {
    return pdb_found_batstat(db, player, &key, interval(from), interval(to), out, diag);
  });
}

PitchStats pitch_or_zeros(const PlayerDb& db, const PlayerStatNode* player, const PlayerKey& key,
                          int from, int to, const Diagnostics* diag) {
  return or_zeros<PitchStats>([&](PitchStats* out) {
    return pdb_found_pitchstat(db, player, &key, interval(from), interval(to), out, diag);
  });
}
