// A player's entries on a team's roster, found as the roster commands find them.
#pragma once

#include "league/league.h"
#include "league/roster.h"
#include "serve/league/loaded_league.h"

namespace serve {

/// True when the entry's key is the player's: his names cut to the key's fields, letters compared
/// without regard to case.
bool entry_is(const RosterEntry& entry, const std::string& last, const std::string& first);

/// The index in the roster of the first entry in the given states that is the player's; -1 when
/// none.
int first_entry(const RotoTeam& team, const std::string& last, const std::string& first,
                StateFilter filter);
inline int first_entry(const RotoTeam& team, const PlayerRef& player, StateFilter filter) {
  return first_entry(team, player.last, player.first, filter);
}

}  // namespace serve
