// week-N.html: the standings of every week of the season, one page per week, with the same
// tables as the current week's on index.html.
#pragma once

#include <string>
#include <vector>

#include "site/model/site_model.h"

namespace site {

/// The page of week `week` (1 for the first); `team_files` holds the team pages' base names in
/// team order. REQUIRES: a model that validate_model accepted, 1 <= week <= its weeks.
std::string week_page(const SiteModel& model, int week, const std::vector<std::string>& team_files);

}  // namespace site
