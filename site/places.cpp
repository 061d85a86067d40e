/*
 * Ranks teams by points and flattens all weeks into records. Orders hold team indices by rank,
 * while places are indexed by team; standing_records() joins the two for each week and scope.
 */
#include "site/places.h"

#include <algorithm>
#include <numeric>

namespace site {

namespace {

template <typename Score>
std::vector<int> places_by(const std::vector<SiteStandingRow>& rows, Score score) {
  std::vector<int> result(rows.size(), 1);
  for (size_t i = 0; i < rows.size(); ++i) {
    for (size_t j = 0; j < rows.size(); ++j) {
      // Only strictly higher scores count, so ties share a place and the next one is skipped: 50,
      // 40, 40, 30 give 1, 2, 2, 4.
      if (score(rows[j]) > score(rows[i])) ++result[i];
    }
  }
  return result;
}

}  // namespace

std::vector<int> standing_order(const std::vector<SiteStandingRow>& rows) {
  std::vector<int> order(rows.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return rows[a].total > rows[b].total; });
  return order;
}

std::vector<int> places(const std::vector<SiteStandingRow>& rows) {
  return places_by(rows, [](const SiteStandingRow& row) { return row.total; });
}

std::vector<int> category_places(const std::vector<SiteStandingRow>& rows, int category) {
  return places_by(rows, [category](const SiteStandingRow& row) { return row.points[category]; });
}

std::vector<StandingRecord> standing_records(const SiteModel& model) {
  std::vector<StandingRecord> records;
  // Two scopes a week, with a row per team in each.
  records.reserve(model.standings.size() * model.teams.size() * 2);
  for (size_t w = 0; w < model.standings.size(); ++w) {
    const SiteWeekStandings& standings = model.standings[w];
    for (const auto& [scope, rows] :
         {std::pair{"ytd", &standings.year}, std::pair{"week", &standings.week}}) {
      const std::vector<int> place = places(*rows);
      for (int team : standing_order(*rows)) {
        // The record points into the model's rows, so the model must outlive the records and keep
        // its standings unchanged.
        records.push_back({scope, static_cast<int>(w + 1), team, &(*rows)[team], place[team]});
      }
    }
  }
  return records;
}

}  // namespace site
