// The race: every team's year-to-date total points, week by week, as an inline SVG chart.
#pragma once

#include <string>
#include <vector>

#include "site/model/site_model.h"

namespace site {

/// The colour of the team at `index`, as "#rrggbb": twelve colours told apart also under
/// red-green colour blindness, then further hues.
std::string team_colour(size_t index);

/// Appends the chart and its legend. The time axis ends at the last week played; the value axis
/// reaches a little below the lowest total and above the highest. Each team's line is one
/// <polyline data-team="CODE"> with a dash pattern and one point (<path class="pt">) per week
/// from its first week on (none for a team yet to join), in a marker shape of its own; every line
/// and point carries a <title> with its figures, and each line's end its team's code, in two sets
/// (<g class="ends wide"> and the more widely spaced <g class="ends narrow">, of which the style
/// sheet shows one). The legend, in the order of the last week's standings, and race.js bring one
/// team's line forward. `team_urls` holds the team pages' URLs from the page, in team order.
/// REQUIRES: a model that validate_model accepted.
void append_race_chart(std::string& out, const SiteModel& model,
                       const std::vector<std::string>& team_urls);

}  // namespace site
