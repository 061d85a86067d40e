/*
 * Builds one week's standings page as a single string, in page order: heading, a note on how the
 * week relates to the front page, week links, then the tables. begin_page() and end_page() enclose
 * it all and take the same frame.
 */
#include "site/pages/week_pages.h"

#include "site/pages/file_names.h"
#include "site/pages/html.h"
#include "site/pages/standings_table.h"

namespace site {

std::string week_page(const SiteModel& model, int week,
                      const std::vector<std::string>& team_files) {
  const std::vector<std::string> urls = team_page_urls(team_files);
  const std::string title = "Standings of week " + std::to_string(week);
  std::string out;
  const PageFrame frame{title, "", ""};
  begin_page(out, model, frame);
  out += "<h1>Standings of " + week_text(model, week) + "</h1>\n";
  const int weeks = static_cast<int>(model.weeks.size());
  out += "<p class=\"as-of\">";
  // Tested first, since the last week of a full season is also the newest in the model and would
  // otherwise be called current. With 20 season weeks and 9 in the model, week 9 is current and
  // week 4 earlier.
  if (week == model.season_weeks) {
    out +=
        "The season's last week: the final standings, also on <a href=\"index.html\">the "
        "front page</a>.";
  } else {
    out += week == weeks            ? "The current week: also on <a href=\"index.html\">the front "
                                      "page</a>."
           : season_finished(model) ? "An earlier week; the final standings are on <a "
                                      "href=\"index.html\">the front page</a>."
                                    : "An earlier week; the current one is on <a "
                                      "href=\"index.html\">the front page</a>.";
  }
  out += "</p>\n";
  append_week_links(out, model, week, true);
  append_week_standings(out, model, week, urls);
  end_page(out, model, frame);
  return out;
}

}  // namespace site
