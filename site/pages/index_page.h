// index.html: the standings of the current week with links to every week's, the points within
// reach, the race and the places by week; once the season's last week is read, its final
// standings without the points within reach.
#pragma once

#include <string>
#include <vector>

#include "site/model/site_model.h"

namespace site {

/// The script file the page loads for the race chart, beside it in the site folder.
extern const char* const kRaceScript;

/// The page; `team_files` holds the team pages' base names in team order. REQUIRES: a model that
/// validate_model accepted.
std::string index_page(const SiteModel& model, const std::vector<std::string>& team_files);

}  // namespace site
