/*
 * Gathers one week's standings and team pages into a WeekReport, then prints from it. The
 * standings are computed first because their team list drives the page loop. The main report is
 * the worksheet followed by the standings and two rankings, year to date before the week's own.
 */
#include "reports/main_report.h"

#include <cstdio>

#include "reports/standings.h"

WeekReport compute_week_report(const Season& season, int16_t week, WaiverMarks marks,
                               const Diagnostics* diag) {
  WeekReport report;
  report.standings = compute_standings(season, week, diag);
  for (const RotoTeam* team : report.standings.teams) {
    report.pages.push_back(compute_team_page(season, *team, week, marks, diag));
  }
  return report;
}

void print_worksheet(std::FILE* out, const Frame& frame, const Season& season,
                     const WeekReport& report) {
  for (std::size_t i = 0; i < report.pages.size(); ++i) {
    // Pages were added in the order of standings.teams, so `totals` must follow that same order.
    print_team_page(out, frame, season, report.pages[i], report.standings.totals[i]);
  }
}

void print_main_report(std::FILE* out, const Frame& frame, const Season& season,
                       const WeekReport& report) {
  print_worksheet(out, frame, season, report);
  print_standings(out, season, report.standings);
  std::fputs("\n\n          Ordered rankings year to date -- year/week\n\n", out);
  print_rankings(out, report.standings, true);
  std::fprintf(out, "\n\n\n\n          Ordered rankings week %d -- week/year\n\n",
               report.standings.week);
  print_rankings(out, report.standings, false);
}
