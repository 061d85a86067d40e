// Puts diamax's process-wide state back to its start, for the tests and the fuzz targets, which
// run many leagues in one process.
#pragma once

#include <cstdint>

#include "app/errors.h"
#include "app/interpreter.h"
#include "app/settings.h"
#include "league/league.h"
#include "league/slots.h"
#include "playerdb/interval.h"
#include "playerdb/player_db.h"
#include "tree/avl.h"

/// Frees the players of the league before and leaves the state the program has before it reads
/// its first data file: an empty player database for intervals 1..weeks and no league.
inline void reset_process_state(int16_t weeks) {
  if (player_db.tree.release != nullptr) avl_destroy(&player_db.tree);
  pdb_init(1, weeks);
  current_interval = 0;
  current_date[0] = '\0';
  current_file = "";
  current_line = 0;
  current_command = 0;
  teams.clear();
  team_count = 0;
  league_name.clear();
  slots.clear();
  slot_count = 0;
  slot_capacity = 0;
  verbose_level = 0;
  ibm_chars = 0;
}
