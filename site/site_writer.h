// Writes the league's web site from a SiteModel.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "site/site_model.h"

/// Why `model` cannot be written, or "" when it can: every week needs its standings, with one row
/// per team in each scope (and in its figures within reach, if it has any), every team a first week
/// of 1 or later, and every move a team that exists.
std::string validate_model(const SiteModel& model);

/// The names of the files write_site puts at the top of the folder, whatever the model.
std::vector<std::string_view> site_file_names();

/// The folder of the team pages, one CODE.html per team (names from site::team_file_names).
inline constexpr std::string_view kTeamFolder = "teams";

/// Writes the site into `folder`, which must exist: the files of site_file_names(), week-N.html
/// for each week and teams/CODE.html for each team. Nothing is written outside it. Between
/// files it asks `interrupted` (when given) and stops when that returns true. On failure returns
/// false, with the reason in *error.
bool write_site(const SiteModel& model, const std::string& folder, std::string* error,
                const std::function<bool()>& interrupted = {});
