// Whether the engine takes a line: the season run again in memory with the line appended.
#pragma once

#include <cstdint>
#include <string>

#include "serve/league/loaded_league.h"
#include "serve/league/move_line.h"

namespace serve {

struct CheckResult {
  bool accepted = false;
  std::string messages;     // what the engine wrote for the line (its own text), or why not
  int16_t counts_from = 0;  // the week the move counts from
};

/// Runs the season of `league`'s files (as read, not as they are now) with `line` appended to
/// the last one, in memory; accepted when the engine writes nothing for the line and the team's
/// roster changed as `request` asks. A move to the slot the player holds changes nothing and is
/// refused.
CheckResult check_move(const LeagueFiles& files, const LoadedLeague& league,
                       const MoveRequest& request, const std::string& line);

}  // namespace serve
