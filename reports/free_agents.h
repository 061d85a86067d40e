// The free-agent list file.
#pragma once

#include <cstdint>

#include "playerdb/player_db.h"

void freelist(const char* file_name);
int16_t freeprint(const PlayerKey* key);
