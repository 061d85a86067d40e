// The race: every team's year-to-date total points, week by week, as an inline SVG chart.
#pragma once

#include <string>
#include <vector>

#include "site/site_model.h"

namespace site {

/// The colour of the team at `index`, as "#rrggbb": twelve distinct colours, then further hues.
std::string team_colour(size_t index);

/// Appends the chart and its legend. Each team's line is one <polyline data-team="CODE"> with one
/// point per week from its first week on (none for a team yet to join); every line and point
/// carries a <title> with its figures. `team_urls` holds the team pages' URLs from the page, in
/// team order. REQUIRES: a model that validate_model accepted.
void append_race_chart(std::string& out, const SiteModel& model,
                       const std::vector<std::string>& team_urls);

}  // namespace site
