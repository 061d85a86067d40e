// teams/CODE.html: one RotoTeam's summary (value, points and place in each category, its total
// and place, and their change since the week before), roster, reserve list, departed players,
// totals, its own roster moves and its place in each category week by week.
#pragma once

#include <string>
#include <vector>

#include "site/model/site_model.h"

namespace site {

/// The page of model.teams[team]; `team_files` holds every team page's base name in team order.
/// REQUIRES: a model that validate_model accepted.
std::string team_page(const SiteModel& model, size_t team,
                      const std::vector<std::string>& team_files);

}  // namespace site
