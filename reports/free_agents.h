// The free-agent list file.
#pragma once

#include <cstdint>

#include "playerdb/player_db.h"

/// Writes the list; false only when the file was opened but could not be written completely.
bool freelist(const char* file_name);
int16_t freeprint(const PlayerKey* key);
