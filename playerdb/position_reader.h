// Position files: games per fielding position, turned into the batters' position bits.
#pragma once

#include <cstdint>
#include <cstdio>

#include "playerdb/player_db.h"

/// False when the file cannot be opened, else true.
bool pdb_readpos(const char* file, int16_t min_games);
void pdb_readpos_stream(std::FILE* file, int16_t min_games);
bool pdb_poshdr(int16_t n, char** tokens);
bool pdb_pos(int16_t n, char** tokens, int16_t min_games);

/// Handler of "oposf Filename MinGames": last year's positions; marks every player carried over.
int16_t oposf(int16_t count, char** argv);
int16_t oposf_mark(const PlayerKey* key);
