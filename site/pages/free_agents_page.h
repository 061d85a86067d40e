// free-agents.html: every free agent with his positions, team, what he is worth to a team and his
// figures of the season or of recent weeks. The rows are data in the page and in the scripts
// beside it (free_agent_scripts.h); its script shows them a page of rows at a time, filtered by
// position and sorted by any column of each table (by Value unless another is chosen), keeping
// the choice in the URL (free-agents.html#pos=SS&sort=HR&psort=ERA&for=CODE&span=4). Without the
// script the page lists every free agent's season as plain text.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "site/model/site_model.h"

namespace site {

/// The script file the page loads, beside it in the site folder.
extern const char* const kFreeAgentScript;

/// The page. Its data is the JSON of <script type="application/json" id="free-agent-data">: for
/// batters and pitchers, one array per column of the season (the figures as counts; IP in outs;
/// Avg, ERA and Ratio in thousandths, as shown), each player's place in the order of names and
/// his number among all free agents.
std::string free_agents_page(const SiteModel& model);
/// The page in parts that can be made apart, on other threads, and written in order: their
/// contents one after the other are free_agents_page(model). They read `model`, which must
/// outlive them.
std::vector<std::function<std::string()>> free_agents_page_parts(const SiteModel& model);

}  // namespace site
