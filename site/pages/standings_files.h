// The standings for spreadsheets and scripts: standings.csv, reach.csv and standings.json.
#pragma once

#include <string>

#include "site/model/site_model.h"

namespace site {

/// standings.csv: the header line, then one line per week, scope and team taking part in that
/// week (RFC 4180: quoting, lines ending in "\r\n"). REQUIRES: a model that validate_model
/// accepted.
std::string standings_csv(const SiteModel& model);

/// reach.csv: the header line, then one line per week, team taking part in that week (in team
/// order) and category, for the weeks that have figures within reach. Values and points print as
/// in standings.csv; an empty figure is an empty field, and a team count with no team is 0.
/// REQUIRES: a model that validate_model accepted.
std::string reach_csv(const SiteModel& model);

/// standings.json: the league name, the weeks with their dates, the teams with their first weeks
/// and the same rows as standings.csv, as objects with the same keys and the same rounded figures;
/// then under "reach" the rows of reach.csv the same way, an empty figure as null, each followed
/// by tie_need, tie_gain_points and one_less_points.
std::string standings_json(const SiteModel& model);

}  // namespace site
