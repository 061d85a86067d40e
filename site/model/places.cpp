/*
 * Chooses the teams that count in a week and ranks them. entrants gives their indices, and the
 * ranking functions take that list with the week's rows, which the same indices address. places
 * answers by team, standing_order by line; standing_records joins the two for both scopes of each
 * week.
 */
#include "site/model/places.h"

#include <algorithm>

namespace site {

namespace {

template <typename Score>
std::vector<int> places_by(const std::vector<SiteStandingRow>& rows, const std::vector<int>& teams,
                           Score score) {
  std::vector<int> result(rows.size(), kNoPlace);
  for (int i : teams) {
    result[i] = 1;
    for (int j : teams) {
      // Only strictly more counts, so equal teams share a place and the next is skipped: 70, 65,
      // 65, 60 give 1, 2, 2, 4.
      if (score(rows[j]) > score(rows[i])) ++result[i];
    }
  }
  return result;
}

}  // namespace

bool takes_part(const SiteTeam& team, int week) {
  return week >= team.first_week;
}

std::vector<int> entrants(const SiteModel& model, int week) {
  std::vector<int> teams;
  for (size_t t = 0; t < model.teams.size(); ++t) {
    if (takes_part(model.teams[t], week)) teams.push_back(static_cast<int>(t));
  }
  return teams;
}

std::vector<int> standing_order(const std::vector<SiteStandingRow>& rows,
                                const std::vector<int>& teams) {
  std::vector<int> order = teams;
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return rows[a].total > rows[b].total; });
  return order;
}

std::vector<int> places(const std::vector<SiteStandingRow>& rows, const std::vector<int>& teams) {
  return places_by(rows, teams, [](const SiteStandingRow& row) { return row.total; });
}

std::vector<int> category_places(const std::vector<SiteStandingRow>& rows,
                                 const std::vector<int>& teams, int category) {
  return places_by(rows, teams,
                   [category](const SiteStandingRow& row) { return row.points[category]; });
}

std::vector<StandingRecord> standing_records(const SiteModel& model) {
  std::vector<StandingRecord> records;
  // Two scopes for each week and team: an upper limit, since teams yet to join have no record.
  records.reserve(model.standings.size() * model.teams.size() * 2);
  for (size_t w = 0; w < model.standings.size(); ++w) {
    const int week = static_cast<int>(w + 1);
    const std::vector<int> teams = entrants(model, week);
    const SiteWeekStandings& standings = model.standings[w];
    for (const auto& [scope, rows] :
         {std::pair{"ytd", &standings.year}, std::pair{"week", &standings.week}}) {
      const std::vector<int> place = places(*rows, teams);
      for (int team : standing_order(*rows, teams)) {
        // The record points into the model's rows, so the model must outlive the records and its
        // rows must not move.
        records.push_back({scope, week, team, &(*rows)[team], place[team]});
      }
    }
  }
  return records;
}

}  // namespace site
