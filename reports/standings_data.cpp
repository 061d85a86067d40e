/*
 * Builds a week's standings in two stages: it adds up the statistics of each team's players, then
 * ranks the teams on those totals. compute_standings picks the teams, and sum_kind fills their
 * totals, once for batting and once for pitching. rank_pass then runs for the year and for the
 * week, turning totals into sorted tables, points per category and a sum per team. A team is known
 * by its index in Standings::teams, so that list, the totals and the points must keep the same
 * order and length.
 */
#include "reports/standings_data.h"

#include <algorithm>

#include "playerdb/queries.h"
#include "reports/roster_view.h"

namespace {

// Sums a team's entries of one kind (`views`: its roster at the end of the week) into the
// year-to-date, the others and the week totals. An entry's player is looked up once for his year
// and his week; the queries of the week report nothing.
template <typename Stats, typename Query>
void sum_kind(const Season& season, const std::vector<EntryView>& views, int16_t week,
              bool pitchers, Stats& year, Stats& others, Stats& this_week, Query query,
              const Diagnostics* diag) {
  const PlayerDb& db = season.players;
  for (const EntryView& view : views) {
    // The slot held at the end of the week decides the kind for the whole stint, so an entry's
    // figures go entirely to batting or entirely to pitching.
    if (season.league.slots.is_pitcher_slot(view.now.slot) != pitchers) continue;
    const PlayerKey& key = view.entry->key;
    const PlayerStatNode* player = find_as(db, key, pitchers);
    // The query covers from+1 to its end, hence start - 1: a stint counted from week 3 to 5 asks
    // for 2 to 5.
    Stats stats = query(db, player, key, view.entry->start - 1, last_counted(view, week), diag);
    if (counts_in_others(view, week)) add_stats(others, stats);
    if (view.entry->start <= week) add_stats(year, stats);
    if (in_week(view, week)) add_stats(this_week, query(db, player, key, week - 1, week, nullptr));
  }
}

Ranking rank_pass(const Standings& standings, bool single_week) {
  Ranking ranking;
  std::size_t count = standings.teams.size();
  for (auto& table : ranking.tables) table.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const TeamTotals& totals = standings.totals[i];
    const BatStats& bat = single_week ? totals.bat_week : totals.bat_year;
    const PitchStats& pitch = single_week ? totals.pitch_week : totals.pitch_year;
    int team = static_cast<int>(i);
    // Teams are inserted in index order, so each table holds exactly this many rows before the
    // insertion.
    int used = team;
    for (int category = 0; category < kCategories; ++category) {
      std::vector<RankEntry>& table = ranking.tables[static_cast<std::size_t>(category)];
      const double value = category_value(bat, pitch, category);
      if (lower_is_better(category)) {
        rank_insert_low(table, team, used, value);
      } else {
        rank_insert(table, team, used, value);
      }
    }
  }
  // rank_points writes by team index without growing the vector, so it must have its full size
  // first.
  ranking.points.assign(count, {});
  for (int category : {kSB, kHR, kRBI, kAvg, kW, kRatio, kERA, kSv}) {
    rank_points(ranking.tables[static_cast<std::size_t>(category)], category, count,
                ranking.points);
  }
  ranking.total.assign(count, 0.0f);
  for (std::size_t i = 0; i < count; ++i) {
    float total = 0;
    for (float points : ranking.points[i]) total += points;
    ranking.total[i] = total;
  }
  return ranking;
}

// Inserts before the first used row for which `before(row value)` holds.
template <typename Before>
void insert_row(std::vector<RankEntry>& table, int team, int used, double value, Before before) {
  std::size_t row = 0;
  // Rows past `used` are not compared, only moved down; a negative `used` inserts at the top.
  std::size_t limit = std::min(table.size(), static_cast<std::size_t>(used < 0 ? 0 : used));
  while (row < limit && !before(static_cast<double>(table[row].value))) ++row;
  table.insert(table.begin() + static_cast<std::ptrdiff_t>(row),
               RankEntry{team, static_cast<float>(value)});
}

}  // namespace

Standings compute_standings(const Season& season, int16_t week, const Diagnostics* diag) {
  Standings standings;
  standings.week = week;
  for (const RotoTeam& team : season.league.teams) {
    // These pointers refer into `season`, which must outlive the standings with its teams left in
    // place.
    if (team.made_in <= week) standings.teams.push_back(&team);
  }
  standings.totals.assign(standings.teams.size(), TeamTotals{});
  // The query functions are overloaded, so their bare names could not be deduced as a template
  // argument; the lambdas pick the overload at the call.
  auto bat = [](auto&&... query) { return bat_or_zeros(query...); };
  auto pitch = [](auto&&... query) { return pitch_or_zeros(query...); };
  for (std::size_t i = 0; i < standings.teams.size(); ++i) {
    std::vector<EntryView> views = roster_as_of(*standings.teams[i], week);
    TeamTotals& totals = standings.totals[i];
    sum_kind(season, views, week, false, totals.bat_year, totals.bat_others, totals.bat_week, bat,
             diag);
    sum_kind(season, views, week, true, totals.pitch_year, totals.pitch_others, totals.pitch_week,
             pitch, diag);
  }
  standings.year = rank_pass(standings, false);
  standings.single_week = rank_pass(standings, true);
  return standings;
}

double category_value(const BatStats& bat, const PitchStats& pitch, int category) {
  switch (category) {
    case kAvg:
      return pdb_avg(bat);
    case kHR:
      return bat.home_runs;
    case kRBI:
      return bat.rbi;
    case kSB:
      return bat.stolen_bases;
    case kW:
      return pitch.wins;
    case kSv:
      return pitch.saves;
    case kERA:
      return pdb_era(pitch);
    default:
      return pdb_ratio(pitch);
  }
}

void rank_insert(std::vector<RankEntry>& table, int team, int used, double value) {
  insert_row(table, team, used, value, [value](double row) { return row < value; });
}

void rank_insert_low(std::vector<RankEntry>& table, int team, int used, double value) {
  insert_row(table, team, used, value, [value](double row) { return row > value; });
}

void rank_points(const std::vector<RankEntry>& table, int category, std::size_t team_count,
                 std::vector<std::array<float, kCategories>>& points) {
  const std::size_t n = table.size();
  for (std::size_t d = 0; d < n;) {
    std::size_t e = d;
    while (e + 1 < n && table[e + 1].value == table[d].value) ++e;
    // Tied rows get the average of the points their places carry: among 10 teams, a tie at rows 2
    // and 3 gives 10 - 5 / 2 = 7.5 to both, between 8 and 7.
    auto value =
        static_cast<float>(static_cast<double>(team_count) - static_cast<double>(d + e) / 2);
    for (std::size_t k = d; k <= e; ++k) {
      points[static_cast<std::size_t>(table[k].team)][static_cast<std::size_t>(category)] = value;
    }
    d = e + 1;
  }
}
