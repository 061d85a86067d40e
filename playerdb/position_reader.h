// Position files: games per fielding position, turned into the batters' position bits.
#pragma once

#include <cstdint>
#include <cstdio>

#include "base/diagnostics.h"
#include "base/file_identity.h"
#include "playerdb/player_db.h"

/// Reads a position file: every batter listed qualifies at each position where he played at
/// least `min_games` games (or where he played most, when nowhere that often). False when the
/// file cannot be opened.
bool pdb_readpos(PlayerDb& db, const char* file, int16_t min_games, FileRegistry& files,
                 Diagnostics& diag);
/// The same over an open stream; the caller keeps the stream. `quick_lines` as for
/// pdb_read_stream.
void pdb_readpos_stream(PlayerDb& db, std::FILE* file, int16_t min_games, Diagnostics& diag,
                        bool quick_lines = true);

/// Marks every player of the database as carried over from last year.
void pdb_mark_carried_over(PlayerDb& db);
