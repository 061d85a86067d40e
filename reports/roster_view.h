// A RotoTeam's roster as it stood at the end of a week, and the figures of its players.
#pragma once

#include <cstdint>
#include <vector>

#include "base/diagnostics.h"
#include "league/season.h"

/// One roster entry as it stood at the end of the week.
struct EntryView {
  const RosterEntry* entry;
  EntrySnapshot now;  // slot, state and end at the end of the week
};

/// The entries that existed at the end of `week`, in roster order.
std::vector<EntryView> roster_as_of(const RotoTeam& team, int16_t week);
/// The same in slot order: by slot, entries of one slot in roster order.
std::vector<EntryView> roster_by_slot(const RotoTeam& team, int16_t week);
/// Views in roster order put in slot order as roster_by_slot orders them.
std::vector<EntryView> in_slot_order(std::vector<EntryView> views);

/// An entry that shows on its team's page among the players of the week.
bool in_week(const EntryView& view, int16_t week);
/// A reserved entry whose stint ended before the week.
bool in_reserve_block(const EntryView& view, int16_t week);
/// The last week that counts for an entry: the week itself while it is active, otherwise the week
/// its stint ended in (never beyond the week).
int16_t last_counted(const EntryView& view, int16_t week);
/// A released entry whose stint began and ended before the week.
bool counts_in_others(const EntryView& view, int16_t week);

/// A player's statistics of intervals from+1 .. to; zeros when the query fails (it reports why
/// when `diag` is not null).
BatStats bat_or_zeros(const PlayerDb& db, const PlayerKey& key, int from, int to,
                      const Diagnostics* diag);
PitchStats pitch_or_zeros(const PlayerDb& db, const PlayerKey& key, int from, int to,
                          const Diagnostics* diag);
/// The player the statistics queries of `key` look up, as a pitcher or as a batter.
const PlayerStatNode* find_as(const PlayerDb& db, const PlayerKey& key, bool pitcher);
/// The same for a player already looked up: `player` is what find_as gives for `key` and the
/// kind asked.
BatStats bat_or_zeros(const PlayerDb& db, const PlayerStatNode* player, const PlayerKey& key,
                      int from, int to, const Diagnostics* diag);
PitchStats pitch_or_zeros(const PlayerDb& db, const PlayerStatNode* player, const PlayerKey& key,
                          int from, int to, const Diagnostics* diag);
