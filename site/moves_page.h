// moves.html: the season's roster moves, week by week.
#pragma once

#include <string>
#include <vector>

#include "site/site_model.h"

namespace site {

/// The page; `team_files` holds the team pages' base names in team order. REQUIRES: a model that
/// validate_model accepted.
std::string moves_page(const SiteModel& model, const std::vector<std::string>& team_files);

}  // namespace site
