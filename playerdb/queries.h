// Statistics over ranges of intervals, names, and the three rates.
#pragma once

#include <cstdint>

#include "base/diagnostics.h"
#include "playerdb/player_db.h"

/// Batting statistics of intervals from+1 .. to; sets key->is_batter to 1. 1, or 0 after
/// reporting why (nothing is reported when `diag` is null).
int16_t pdb_batstat(const PlayerDb& db, PlayerKey* key, int16_t from, int16_t to, BatStats* out,
                    const Diagnostics* diag);
/// Pitching statistics of intervals from+1 .. to; sets key->is_batter to 0. 1 / 0 likewise.
int16_t pdb_pitchstat(const PlayerDb& db, PlayerKey* key, int16_t from, int16_t to, PitchStats* out,
                      const Diagnostics* diag);
/// The same for a player already looked up: `node` is what PlayerDb::find gives for `key` with its
/// kind set to the one asked (nullptr when absent). The same result and the same messages.
int16_t pdb_found_batstat(const PlayerDb& db, const PlayerStatNode* node, const PlayerKey* key,
                          int16_t from, int16_t to, BatStats* out, const Diagnostics* diag);
int16_t pdb_found_pitchstat(const PlayerDb& db, const PlayerStatNode* node, const PlayerKey* key,
                            int16_t from, int16_t to, PitchStats* out, const Diagnostics* diag);

/// Names and the team code of the interval (the creating team for interval 0). 1 / 0.
int16_t pdb_name(const PlayerDb& db, const PlayerKey* key, int16_t interval, PlayerKey* out,
                 const Diagnostics* diag);
/// The team code pdb_name gives for the player PlayerDb::find gives for the key (`node`, nullptr
/// when absent), before pdb_name cuts it to its field; nullptr, with pdb_name's message, where it
/// gives 0.
const char* pdb_found_team(const PlayerDb& db, const PlayerStatNode* node, int16_t interval,
                           const Diagnostics* diag);
/// pdb_name for a player already looked up (`node`, nullptr when absent): the same result, the
/// same message and the same fields of `out`.
int16_t pdb_found_name(const PlayerDb& db, const PlayerStatNode* node, int16_t interval,
                       PlayerKey* out, const Diagnostics* diag);

double pdb_avg(const BatStats& bat);
double pdb_era(const PitchStats& pitch);
double pdb_ratio(const PitchStats& pitch);
