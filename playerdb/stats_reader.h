// The reader of the weekly statistics files.
#pragma once

#include <cstdint>
#include <cstdio>

#include "base/diagnostics.h"
#include "base/file_identity.h"
#include "playerdb/player_db.h"

/// Reads a statistics file into the records of `interval`. False when the interval is out of
/// range, the file cannot be opened, no statistics line was read, or the last data line (or a
/// header after it) failed. Messages name the error location's file and the file's lines.
bool pdb_read(PlayerDb& db, int16_t interval, const char* file, FileRegistry& files,
              Diagnostics& diag);
/// The same over an open stream; the caller keeps the stream. With `quick_lines` false every line
/// goes through the general splitter, as lines the quick path cannot take always do: the two
/// paths give the same records and messages, and checks compare them.
bool pdb_read_stream(PlayerDb& db, int16_t interval, std::FILE* file, Diagnostics& diag,
                     bool quick_lines = true);
