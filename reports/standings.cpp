#include "reports/standings.h"

#include <vector>

#include "league/league.h"
#include "playerdb/interval.h"
#include "playerdb/queries.h"
#include "reports/totals.h"

namespace {

// Teams by falling total points; equal totals keep the team list order.
std::vector<const RotoTeam*> standing_order() {
  std::vector<const RotoTeam*> order;
  for (const RotoTeam& team : teams) {
    auto at = order.begin();
    while (at != order.end() && !((*at)->total_points < team.total_points)) ++at;
    order.insert(at, &team);
  }
  return order;
}

void print_points_list(std::FILE* out, const std::vector<const RotoTeam*>& order) {
  for (const RotoTeam* team : order) {
    std::fprintf(out, "%15s%-25.25s   %4.1f\n", " ", team->name.c_str(), team->total_points);
  }
  std::fputs("\n\n", out);
}

void print_category_tables(std::FILE* out, const std::vector<const RotoTeam*>& order, bool week) {
  std::fprintf(out, "%25s   %4s  %4s  %4s  %4s  %4s  %4s  %4s  %4s\n", "     TEAM     ", "Avg.",
               "Pts.", "HR", "Pts.", "RBI", "Pts.", "SB", "Pts.");
  for (const RotoTeam* team : order) {
    const BatStats& bat = week ? team->bat_week : team->bat_year;
    const float* points = team->cat_points;
    std::fprintf(out, "%25s  %4.3f  %4.1f  %4d  %4.1f  %4d  %4.1f  %4d  %4.1f\n",
                 team->name.c_str(), pdb_avg(bat), points[kAvg], bat.home_runs, points[kHR],
                 bat.rbi, points[kRBI], bat.stolen_bases, points[kSB]);
  }
  std::fprintf(out, "\n%25s  %4s  %4s %5s  %4s  %7s  %4s  %5s  %4s\n", "     TEAM     ", "Wins",
               "Pts.", "Saves", "Pts.", "ERA ", "Pts.", "Ratio", "Pts.");
  for (const RotoTeam* team : order) {
    const PitchStats& pitch = week ? team->pitch_week : team->pitch_year;
    const float* points = team->cat_points;
    std::fprintf(out, "%25s  %4d  %4.1f %5d  %4.1f  %7.3f  %4.1f  %5.3f  %4.1f\n",
                 team->name.c_str(), pitch.wins, points[kW], pitch.saves, points[kSv],
                 pdb_era(pitch), points[kERA], pdb_ratio(pitch), points[kRatio]);
  }
}

}  // namespace

void standings_year(std::FILE* out) {
  std::vector<const RotoTeam*> order = standing_order();
  std::fprintf(out, "\n\n                   ==== %s ====\n", league_name.c_str());
  std::fprintf(out, "                     ------>> Week: %d <<------\n\n", current_interval);
  print_points_list(out, order);
  print_category_tables(out, order, false);
}

void standings_week(std::FILE* out) {
  rank_week();
  std::vector<const RotoTeam*> order = standing_order();
  std::fprintf(out, "\n\nWeek %d Single Week Standings:\n\n", current_interval);
  print_points_list(out, order);
  print_category_tables(out, order, true);
}

void standings(std::FILE* out) {
  standings_year(out);
  std::fprintf(out, "%c", 12);
  standings_week(out);
  std::fprintf(out, "%c", 12);
}
