// A hash index over the player records for lookups by a full key (one with a first name). Such a
// key equals at most one player, the one the tree's search finds, so the index gives the same
// answers in one probe. Keys without a first name match by the tree's search path and never use it.
#pragma once

#include "playerdb/player_db.h"

/// Empties the index. It may be unable to serve (no memory): index_ready tells.
void index_clear();
bool index_ready();
void index_add(PlayerStatNode* node);
/// The player whose names equal the key's without regard to case, of the key's kind; nullptr when
/// none. REQUIRES: key->first is not empty, index_ready().
PlayerStatNode* index_find(const PlayerKey* key);
/// Names equal without regard to case.
bool same_name(const char* a, const char* b);
/// Forgets a record that is about to be freed.
void index_remove(PlayerStatNode* node);
