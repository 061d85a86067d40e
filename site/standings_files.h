// The standings for spreadsheets and scripts: standings.csv and standings.json.
#pragma once

#include <string>

#include "site/site_model.h"

namespace site {

/// The header line of standings.csv, without its line end.
extern const char* const kStandingsCsvHeader;

/// standings.csv: the header line, then one line per week, scope and team taking part in that
/// week (RFC 4180: quoting, lines ending in "\r\n"). REQUIRES: a model that validate_model
/// accepted.
std::string standings_csv(const SiteModel& model);
/// standings.json: the league name, the weeks with their dates, the teams with their first weeks
/// and the same rows as standings.csv, as objects with the same keys and the same rounded figures.
std::string standings_json(const SiteModel& model);

}  // namespace site
