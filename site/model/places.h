// Order and places of the teams in one week's standings, among the teams that take part in it.
#pragma once

#include <vector>

#include "site/model/site_model.h"

namespace site {

/// The place of a team that does not take part in the week.
inline constexpr int kNoPlace = 0;

/// Whether `team` is part of the standings of week `week` (1 for the first).
bool takes_part(const SiteTeam& team, int week);
/// The indices of the teams that take part in week `week`, in team order.
std::vector<int> entrants(const SiteModel& model, int week);

/// `teams` (indices into `rows`) by falling total points; equal totals keep their order.
std::vector<int> standing_order(const std::vector<SiteStandingRow>& rows,
                                const std::vector<int>& teams);
/// Each team's place among `teams`: 1 + the number of them with more total points. Indexed like
/// `rows`; kNoPlace for a team not among `teams`.
std::vector<int> places(const std::vector<SiteStandingRow>& rows, const std::vector<int>& teams);
/// The same for one category: 1 + the number of `teams` with more points in it.
std::vector<int> category_places(const std::vector<SiteStandingRow>& rows,
                                 const std::vector<int>& teams, int category);

/// One row of the standings files.
struct StandingRecord {
  const char* scope;  // "ytd" or "week"
  int week;           // 1..N
  int team;           // index into SiteModel::teams
  const SiteStandingRow* row;
  int place;
};

/// Every row of the standings files: week by week, the year to date then the week alone, each in
/// standing order, of the teams that take part in that week. REQUIRES: a model that
/// validate_model accepted.
std::vector<StandingRecord> standing_records(const SiteModel& model);

}  // namespace site
