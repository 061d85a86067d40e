// The player search every page's header holds: a field that lists the players whose names hold
// what is typed, rostered or free, each linking to his team page or his free-agent row. Its
// script (search.js) reads the players from players.js, written once for all pages.
#pragma once

#include <string>
#include <string_view>

#include "site/model/site_model.h"

namespace site {

/// The script of the field and the data file it reads, both in the site folder.
extern const char* const kSearchScript;
extern const char* const kPlayersScript;

/// Appends the field, hidden until its script runs, and the script (deferred). `root` is the way
/// from the page to the site folder: "" or "../".
void append_search_field(std::string& out, std::string_view root);

/// players.js: every free player, in the free-agent page's order (his number there is his place
/// in the list), then every rostered and reserved player, team by team, with his team and
/// status; each with his club.
std::string players_script(const SiteModel& model, const std::vector<std::string>& team_files);

}  // namespace site
