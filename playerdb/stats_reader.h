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

/// One field of a data line: token `column` as a whole number (statint) or as whole.fraction
/// taken as whole * scale + fraction (statfixp); a column below 1 gives 0. A field that is missing
/// or not a number gives 0, is reported, and clears ok.
int16_t statint(const Diagnostics& diag, int16_t n, char** tokens, int16_t column, const char* name,
                bool& ok);
int16_t statfixp(const Diagnostics& diag, int16_t scale, int16_t n, char** tokens, int16_t column,
                 const char* name, bool& ok);
