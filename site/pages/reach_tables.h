// Points within reach on the pages: a team's table "Where the points are" and the standings
// page's table of every team's nearest gains, both for the current week's year to date.
#pragma once

#include <string>
#include <vector>

#include "site/model/site_model.h"

namespace site {

/// The order of a team's categories, cheapest gain first: by the least amount that gains points
/// (tie_need where the figures have it, else need) as a share of what the team then has of that
/// unit (the amount plus its hits for Avg, outs for ERA and Ratio, the count itself otherwise),
/// smaller first; equal shares by the larger gain in points, then in category order. Categories
/// with nothing to gain follow in category order.
std::vector<int> cheapest_first(const SiteTeam& team,
                                const std::array<SiteReach, kCategories>& reach);

/// Appends the section "Where the points are" of model.teams[team]: per category its value, what
/// gains points (a tie first where one comes cheaper than passing) and what it can give up before
/// the team behind passes it (for a team tied now, what one unit less costs), cheapest gain
/// first. Nothing when the current week has no such figures, the team takes no part or the
/// season is over.
void append_reach_table(std::string& out, const SiteModel& model, size_t team);

/// Appends the section of the standings page with every team's three cheapest gains, in
/// standing order; `urls` are the team pages' links from it. Nothing when the current week has
/// no such figures or the season is over.
void append_reach_overview(std::string& out, const SiteModel& model,
                           const std::vector<std::string>& urls);

}  // namespace site
