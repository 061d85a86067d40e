// The reader of the weekly statistics files.
#pragma once

#include <cstdint>
#include <cstdio>

#include "playerdb/player_db.h"

/// Reads a statistics file into the records of `interval`. False when the interval is out of
/// range, the file cannot be opened, or the last data line (or a header after it) failed.
bool pdb_read(int16_t interval, const char* file);
/// The same over an open stream; the caller keeps the stream.
bool pdb_read_stream(int16_t interval, std::FILE* file);

bool pdb_btrhdr(int16_t n, char** tokens);
bool pdb_pchhdr(int16_t n, char** tokens);
bool pdb_batter(const char* team, int16_t interval, int16_t n, char** tokens);
bool pdb_pitcher(const char* team, int16_t interval, int16_t n, char** tokens);
int16_t statint(int16_t n, char** tokens, int16_t column, const char* name, bool& ok);
int16_t statfixp(int16_t scale, int16_t n, char** tokens, int16_t column, const char* name,
                 bool& ok);
