// free-agents.html: every free agent with his positions, team and year-to-date figures. The rows
// are data in the page; its script shows them a page of rows at a time, filtered by position and
// sorted by any column of each table, keeping the choice in the URL
// (free-agents.html#pos=SS&sort=HR&psort=ERA). Without the script the page lists every free agent
// as plain text.
#pragma once

#include <string>

#include "site/model/site_model.h"

namespace site {

/// The script file the page loads, beside it in the site folder.
extern const char* const kFreeAgentScript;

/// The page. Its data is the JSON of <script type="application/json" id="free-agent-data">: for
/// batters and pitchers, one array per column (the figures as counts; IP in outs; Avg, ERA and
/// Ratio in thousandths, as shown), and each player's number among all free agents.
std::string free_agents_page(const SiteModel& model);

}  // namespace site
