// Writes the league's web site from a SiteModel.
#pragma once

#include <string>

#include "site/site_model.h"

/// Why `model` cannot be written, or "" when it can: every week needs its standings, with one row
/// per team in each scope, every team a first week of 1 or later, and every move a team that
/// exists.
std::string validate_model(const SiteModel& model);

/// Writes the site into `folder`, which must exist: index.html, teams/CODE.html for each team,
/// free-agents.html, moves.html, standings.csv, standings.json, style.css, free-agents.js, and
/// search.js with its data players.js.
/// Nothing is written outside it. On failure returns false, with the reason in *error.
bool write_site(const SiteModel& model, const std::string& folder, std::string* error);
