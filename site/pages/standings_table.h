// The standings of one week as the pages show them: the year to date with each team's change of
// place, and the week alone. index.html shows the current week's, week-N.html every week's.
#pragma once

#include <string>
#include <vector>

#include "site/model/site_model.h"

namespace site {

/// "week 3 (04/26)", escaped.
std::string week_text(const SiteModel& model, int week);

/// Links to the standings page of every week; the one of `current` is marked as the page shown
/// when `on_its_page`.
void append_week_links(std::string& out, const SiteModel& model, int current, bool on_its_page);

/// The two standings tables of week `week`, each in its own section (ids "year" and "week").
/// `team_urls` holds the team pages' URLs from the page, in team order. REQUIRES: a model that
/// validate_model accepted, 1 <= week <= its weeks.
void append_week_standings(std::string& out, const SiteModel& model, int week,
                           const std::vector<std::string>& team_urls);

}  // namespace site
