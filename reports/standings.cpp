/*
 * Prints standings that are already computed; nothing here ranks or sums. A standings listing
 * first derives a team order from the falling point totals, then uses that one order for the
 * points list and both category tables, so a team keeps its place throughout. The ordered rankings
 * instead walk the category tables row by row, where each column may belong to a different team.
 */
#include "reports/standings.h"

#include <cstdio>
#include <vector>

#include "playerdb/queries.h"

namespace {

// Teams by falling total points; equal totals keep the team list order.
std::vector<int> standing_order(const Ranking& ranking) {
  // An insertion sort: each team goes in front of the first one with a strictly lower total.
  // Totals of 10, 12 and 10 for teams 0, 1 and 2 give the order 1, 0, 2.
  std::vector<int> order;
  for (std::size_t team = 0; team < ranking.total.size(); ++team) {
    auto at = order.begin();
    while (at != order.end() &&
           !(ranking.total[static_cast<std::size_t>(*at)] < ranking.total[team])) {
      ++at;
    }
    order.insert(at, static_cast<int>(team));
  }
  return order;
}

// Each team's name and total points, in standing order.
void put_points_list(std::FILE* out, const Standings& standings, const Ranking& ranking,
                     const std::vector<int>& order) {
  for (int team : order) {
    // The first field is only a 15-column indent. The name is padded and cut to 25 characters so
    // that the points line up.
    std::fprintf(out, "%15s%-25.25s   %4.1f\n", " ",
                 standings.teams[static_cast<std::size_t>(team)]->name.c_str(),
                 ranking.total[static_cast<std::size_t>(team)]);
  }
  std::fputs("\n\n", out);
}

// Writes the batting table, then the pitching table. The ranking passed must be the one that
// `week` stands for: points come from the ranking and figures from the totals the flag selects,
// and nothing checks that the two agree.
void put_category_tables(std::FILE* out, const Standings& standings, const Ranking& ranking,
                         const std::vector<int>& order, bool week) {
  std::fputs("                TEAM        Avg.  Pts.    HR  Pts.   RBI  Pts.    SB  Pts.\n", out);
  for (int index : order) {
    auto team = static_cast<std::size_t>(index);
    const TeamTotals& totals = standings.totals[team];
    const BatStats& bat = week ? totals.bat_week : totals.bat_year;
    // Points are indexed by team, like the totals, and not by place in the order.
    const auto& points = ranking.points[team];
    std::fprintf(out, "%25s  %4.3f  %4.1f  %4d  %4.1f  %4d  %4.1f  %4d  %4.1f\n",
                 standings.teams[team]->name.c_str(), pdb_avg(bat), points[kAvg], bat.home_runs,
                 points[kHR], bat.rbi, points[kRBI], bat.stolen_bases, points[kSB]);
  }
  std::fputs("\n                TEAM       Wins  Pts. Saves  Pts.     ERA   Pts.  Ratio  Pts.\n",
             out);
  for (int index : order) {
    auto team = static_cast<std::size_t>(index);
    const TeamTotals& totals = standings.totals[team];
    const PitchStats& pitch = week ? totals.pitch_week : totals.pitch_year;
    const auto& points = ranking.points[team];
    std::fprintf(out, "%25s  %4d  %4.1f %5d  %4.1f  %7.3f  %4.1f  %5.3f  %4.1f\n",
                 standings.teams[team]->name.c_str(), pitch.wins, points[kW], pitch.saves,
                 points[kSv], pdb_era(pitch), points[kERA], pdb_ratio(pitch), points[kRatio]);
  }
}

}  // namespace

void print_standings_year(std::FILE* out, const Season& season, const Standings& standings) {
  std::vector<int> order = standing_order(standings.year);
  std::fprintf(out, "\n\n                   ==== %s ====\n", season.league.name.c_str());
  std::fprintf(out, "                     ------>> Week: %d <<------\n\n", standings.week);
  put_points_list(out, standings, standings.year, order);
  put_category_tables(out, standings, standings.year, order, false);
}

void print_standings_week(std::FILE* out, const Standings& standings) {
  // The week is ordered by its own points, so a team can stand on a different row than in the
  // year-to-date listing.
  std::vector<int> order = standing_order(standings.single_week);
  std::fprintf(out, "\n\nWeek %d Single Week Standings:\n\n", standings.week);
  put_points_list(out, standings, standings.single_week, order);
  put_category_tables(out, standings, standings.single_week, order, true);
}

void print_standings(std::FILE* out, const Season& season, const Standings& standings) {
  print_standings_year(out, season, standings);
  std::fputc('\f', out);
  print_standings_week(out, standings);
  std::fputc('\f', out);
}

// Row i shows the team at place i of each category separately, so a row does not describe one
// team. The figure before a slash comes from the chosen ranking's table, the one after it from the
// same team's totals for the other period.
void print_rankings(std::FILE* out, const Standings& standings, bool year_first) {
  const Ranking& ranking = year_first ? standings.year : standings.single_week;
  std::fputs("   #     Avg     HR     RBI    SB      W    Sv        ERA           Ratio\n\n", out);
  // Year/week gives the year figures three places and the week figures two; week/year the reverse.
  // The first average is scaled in single precision, from the value stored in the table.
  const int first = year_first ? 3 : 2;
  const int second = year_first ? 2 : 3;
  // Each category table has one row per team, so the size of the first serves for all of them.
  const std::size_t rows = ranking.tables[0].size();
  for (std::size_t i = 0; i < rows; ++i) {
    auto totals_of = [&](int category) -> const TeamTotals& {
      int team = ranking.tables[static_cast<std::size_t>(category)][i].team;
      return standings.totals[static_cast<std::size_t>(team)];
    };
    auto other_bat = [&](int category) -> const BatStats& {
      return year_first ? totals_of(category).bat_week : totals_of(category).bat_year;
    };
    auto other_pitch = [&](int category) -> const PitchStats& {
      return year_first ? totals_of(category).pitch_week : totals_of(category).pitch_year;
    };
    // The tables store counters as floats. Whole numbers up to 16777216 are exact in a 32-bit
    // float, so the cast gives back the original count.
    auto count = [&](int category) {
      return static_cast<int>(ranking.tables[static_cast<std::size_t>(category)][i].value);
    };
    // This is the rounded value held in the table, whereas the rate after the slash is computed
    // afresh in double precision.
    auto rate = [&](int category) {
      return static_cast<double>(ranking.tables[static_cast<std::size_t>(category)][i].value);
    };
    // Rows are numbered downwards: with 10 teams the best row is labelled 10 and the last 1, which
    // are the points those places earn without ties. Averages are truncated to three digits, not
    // rounded, so 0.2876 shows as 287.
    std::fprintf(out, "  %2d  .%3d/%-3d ", static_cast<int>(rows - i),
                 static_cast<int>(ranking.tables[kAvg][i].value * 1000.0f),
                 static_cast<int>(pdb_avg(other_bat(kAvg)) * 1000.0));
    // Each `*` takes its width from the argument before the figure, so widths and figures must
    // stay interleaved exactly as in the format. Saves keep two places on both sides in either
    // pass.
    std::fprintf(out, "%*d/%-*d %*d/%-*d %*d/%-*d %*d/%-*d %2d/%-2d ", first, count(kHR), second,
                 other_bat(kHR).home_runs, first, count(kRBI), second, other_bat(kRBI).rbi, first,
                 count(kSB), second, other_bat(kSB).stolen_bases, first, count(kW), second,
                 other_pitch(kW).wins, count(kSv), other_pitch(kSv).saves);
    std::fprintf(out, "%6.3f/%-6.3f %7.4f/%-7.4f\n", rate(kERA), pdb_era(other_pitch(kERA)),
                 rate(kRatio), pdb_ratio(other_pitch(kRatio)));
  }
}
