// free-agents.html: every free agent with his positions, team and year-to-date figures. The
// page's script filters the rows by position and sorts them by a column, keeping the choice in
// the URL (free-agents.html#pos=SS&sort=HR); without it the full list shows.
#pragma once

#include <string>

#include "site/site_model.h"

namespace site {

/// The script file the page loads, beside it in the site folder.
extern const char* const kFreeAgentScript;

/// The page. Each player's row is <tr data-pos="SS 2B">, each cell names its column in data-col.
std::string free_agents_page(const SiteModel& model);

}  // namespace site
