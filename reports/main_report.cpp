#include "reports/main_report.h"

#include "base/text_buffer.h"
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

namespace {

// Writes the pages a page at a time, built in `text`, which keeps its room from page to page.
void write_pages(std::FILE* out, const Frame& frame, const Season& season, const WeekReport& report,
                 TextBuffer& text) {
  for (std::size_t i = 0; i < report.pages.size(); ++i) {
    text.clear();
    put_team_page(text, frame, season, report.pages[i], report.standings.totals[i]);
    text.write(out);
  }
}

}  // namespace

void print_worksheet(std::FILE* out, const Frame& frame, const Season& season,
                     const WeekReport& report) {
  TextBuffer text;
  write_pages(out, frame, season, report, text);
}

void print_main_report(std::FILE* out, const Frame& frame, const Season& season,
                       const WeekReport& report) {
  TextBuffer text;
  write_pages(out, frame, season, report, text);
  text.clear();
  put_standings(text, season, report.standings);
  text.text("\n\n          Ordered rankings year to date -- year/week\n\n");
  put_rankings(text, report.standings, true);
  // "\n\n\n\n          Ordered rankings week %d -- week/year\n\n"
  text.text("\n\n\n\n          Ordered rankings week ");
  text.number(report.standings.week);
  text.text(" -- week/year\n\n");
  put_rankings(text, report.standings, false);
  text.write(out);
}
