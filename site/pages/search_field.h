// The player search every page's header holds: a field that lists the players whose names hold
// what is typed, every player of the season, each with his positions, club and fantasy team and
// a link to his page. Its script (search.js) reads the players from players.js, written once
// for all pages.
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

/// players.js: every player of model.players in its order (by last name, then first name), each
/// with his name, page key, club, positions, the fantasy team holding him (-1 for none) and his
/// status ("Active", "Reserve", "Free agent" ..., and his status word); the teams as [name, code,
/// team page].
std::string players_script(const SiteModel& model, const std::vector<std::string>& team_files);

}  // namespace site
