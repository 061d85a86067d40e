#include "reports/main_report.h"

#include "league/league.h"
#include "playerdb/interval.h"
#include "playerdb/queries.h"
#include "reports/standings.h"
#include "reports/team_page.h"
#include "reports/totals.h"

void rank_print(std::FILE* out, int16_t mode) {
  std::fprintf(out, "   # %7s %6s %7s %5s %6s %5s %10s  %14s\n\n", "Avg", "HR", "RBI", "SB", "W",
               "Sv", "ERA", "Ratio");
  // Year/week gives the year figures three places and the week figures two; week/year the reverse.
  // The first average is scaled in single precision, from the value stored in the table.
  const char* format =
      mode == 0 ? "  %2d  .%3d/%-3d %3d/%-2d %3d/%-2d %3d/%-2d %3d/%-2d %2d/%-2d %6.3f/%-6.3f "
                  "%7.4f/%-7.4f\n"
                : "  %2d  .%3d/%-3d %2d/%-3d %2d/%-3d %2d/%-3d %2d/%-3d %2d/%-2d %6.3f/%-6.3f "
                  "%7.4f/%-7.4f\n";
  const std::size_t rows = rank_tables[0].size();
  for (std::size_t i = 0; i < rows; ++i) {
    auto other_bat = [&](int category) -> const BatStats& {
      const RotoTeam* team = rank_tables[category][i].team;
      return mode == 0 ? team->bat_week : team->bat_year;
    };
    auto other_pitch = [&](int category) -> const PitchStats& {
      const RotoTeam* team = rank_tables[category][i].team;
      return mode == 0 ? team->pitch_week : team->pitch_year;
    };
    auto value = [&](int category) { return static_cast<double>(rank_tables[category][i].value); };
    std::fprintf(out, format, static_cast<int>(rows - i),
                 static_cast<int>(rank_tables[kAvg][i].value * 1000.0f),
                 static_cast<int>(pdb_avg(other_bat(kAvg)) * 1000.0), static_cast<int>(value(kHR)),
                 other_bat(kHR).home_runs, static_cast<int>(value(kRBI)), other_bat(kRBI).rbi,
                 static_cast<int>(value(kSB)), other_bat(kSB).stolen_bases,
                 static_cast<int>(value(kW)), other_pitch(kW).wins, static_cast<int>(value(kSv)),
                 other_pitch(kSv).saves, value(kERA), pdb_era(other_pitch(kERA)), value(kRatio),
                 pdb_ratio(other_pitch(kRatio)));
  }
}

void main_report() {
  team_totals();
  for (RotoTeam& team : teams) print_team_page(stdout, team);
  standings(stdout);
  std::fputs("\n\n          Ordered rankings year to date -- year/week\n\n", stdout);
  rank_year();
  rank_print(stdout, 0);
  std::fprintf(stdout, "\n\n\n\n          Ordered rankings week %d -- week/year\n\n",
               current_interval);
  rank_week();
  rank_print(stdout, 1);
}
