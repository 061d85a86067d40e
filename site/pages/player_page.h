// player.html: the page of any player, the one named in its address (#p=KEY). Its script
// (player.js) reads the player from the data file his key names (site/pages/player_data.h) and
// shows his club, positions and status, the fantasy teams that held him (slot, weeks, salary,
// contract, moves, and what each counts of him) and his figures week by week.
#pragma once

#include <string>
#include <vector>

#include "site/model/site_model.h"

namespace site {

/// The page's script, beside it in the site folder.
extern const char* const kPlayerScript;

/// The page; `team_files` holds the team pages' base names in team order. It holds what the
/// script needs beside the data files: their number, the weeks' dates, the teams (name, code,
/// page) and the names of the moves, states and availabilities the data files number.
std::string player_page(const SiteModel& model, const std::vector<std::string>& team_files);

}  // namespace site
