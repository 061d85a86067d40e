// Order and places of the teams in one week's standings.
#pragma once

#include <vector>

#include "site/site_model.h"

namespace site {

/// Team indices by falling total points; equal totals keep the team order.
std::vector<int> standing_order(const std::vector<SiteStandingRow>& rows);
/// Each team's place: 1 + the number of teams with more total points.
std::vector<int> places(const std::vector<SiteStandingRow>& rows);
/// Each team's place in one category: 1 + the number of teams with more points in it.
std::vector<int> category_places(const std::vector<SiteStandingRow>& rows, int category);

/// One row of the standings files.
struct StandingRecord {
  const char* scope;  // "ytd" or "week"
  int week;           // 1..N
  int team;           // index into SiteModel::teams
  const SiteStandingRow* row;
  int place;
};

/// Every row of the standings files: week by week, the year to date then the week alone, each in
/// standing order. REQUIRES: a model that validate_model accepted.
std::vector<StandingRecord> standing_records(const SiteModel& model);

}  // namespace site
