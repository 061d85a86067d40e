// The main report: every RotoTeam's page, the standings and the ordered rankings of the week.
#pragma once

#include <cstdio>
#include <vector>

#include "base/diagnostics.h"
#include "league/season.h"
#include "reports/frame.h"
#include "reports/standings_data.h"
#include "reports/team_page.h"

/// Everything the main report and the worksheet print for one week.
struct WeekReport {
  Standings standings;
  std::vector<TeamPage> pages;  // by team, in team order
};

/// The standings and the pages of `week`; the failed statistics queries are reported through
/// `diag` (when not null) in the order the program has always reported them: the year-to-date
/// totals of every team, then each page.
WeekReport compute_week_report(const Season& season, int16_t week, WaiverMarks marks,
                               const Diagnostics* diag);

/// The pages, the standings and the ordered rankings.
void print_main_report(std::FILE* out, const Frame& frame, const Season& season,
                       const WeekReport& report);
/// The pages alone: the worksheet.
void print_worksheet(std::FILE* out, const Frame& frame, const Season& season,
                     const WeekReport& report);
