// The engine's figures as the site's model holds them: the counts and the three rates as the
// standings compute them, and a player's positions as codes.
#pragma once

#include <cstdint>
#include <string>

#include "playerdb/player_db.h"
#include "site/model/site_model.h"

SiteBatting batting_of(const BatStats& bat);
SitePitching pitching_of(const PitchStats& pitch);
/// The codes of the positions in `bits`, in the position table's order, separated by blanks.
std::string position_codes(uint16_t bits);
