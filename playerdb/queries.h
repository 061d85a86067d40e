// Statistics over ranges of intervals, names, and the three rates.
#pragma once

#include <cstdint>

#include "playerdb/player_db.h"

/// Batting statistics of intervals from+1 .. to; sets key->is_batter to 1. 1 / 0.
int16_t pdb_batstat(PlayerKey* key, int16_t from, int16_t to, BatStats* out);
/// Pitching statistics of intervals from+1 .. to; sets key->is_batter to 0. 1 / 0.
int16_t pdb_pitchstat(PlayerKey* key, int16_t from, int16_t to, PitchStats* out);
/// Names and the team code of the interval (the creating team for interval 0). 1 / 0.
int16_t pdb_name(const PlayerKey* key, int16_t interval, PlayerKey* out);

double pdb_avg(const BatStats& bat);
double pdb_era(const PitchStats& pitch);
double pdb_ratio(const PitchStats& pitch);
