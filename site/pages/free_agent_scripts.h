// The data files of the free-agent page beside it in the site folder, each a script that sets one
// global for the page's script: what each free agent is worth to each team, his figures of recent
// weeks, and the key of his page. Each is a comment line, then
//   window.NAME = JSON.parse('JSON');
// with the JSON's backslashes doubled and its line ends written \n (its strings are script
// strings: no quote, markup character or line separator stands in them as it is). Their rows
// follow the page's: batters, then pitchers, each in the model's order.
#pragma once

#include <string>

#include "site/model/site_model.h"

namespace site {

inline constexpr const char* kFreeAgentValuesScript = "free-agent-values.js";
inline constexpr const char* kFreeAgentRecentScript = "free-agent-recent.js";
inline constexpr const char* kFreeAgentLinksScript = "free-agent-links.js";
inline constexpr const char* kFreeAgentDataScripts[] = {
    kFreeAgentValuesScript, kFreeAgentRecentScript, kFreeAgentLinksScript};

/// window.diamaxFreeAgentValues = {"teams": the codes of SiteModel::valued_teams, "batters" and
/// "pitchers": for each of those teams, every player's value in half points}.
std::string free_agent_values_script(const SiteModel& model);

/// window.diamaxFreeAgentRecent = {"spans": [{"weeks": k, "first": w, "last": w}] for each of
/// kRecentWeeks (none before the first week), "batters" and "pitchers": for each span, one array
/// per column of the page's data (the same units)}.
std::string free_agent_recent_script(const SiteModel& model);

/// window.diamaxFreeAgentLinks = {"batters" and "pitchers": each player's page key}.
std::string free_agent_links_script(const SiteModel& model);

}  // namespace site
