/*
 * Builds the site's front page as one string: index_page opens the shared frame, appends the
 * current standings, the points within reach, the race and the places table, and closes the frame.
 * The last entry of model.standings is the current week, so the vector's size serves both as that
 * week's number and as the test for a season without results. The week's standings and the places
 * table are left out when it is 0. The team addresses are worked out once and handed to the
 * sections that link teams.
 */
#include "site/pages/index_page.h"

#include "site/model/places.h"
#include "site/pages/file_names.h"
#include "site/pages/html.h"
#include "site/pages/race_chart.h"
#include "site/pages/reach_tables.h"
#include "site/pages/standings_table.h"
#include "site/pages/tie_texts.h"

namespace site {

const char* const kRaceScript = "race.js";

namespace {

// Each team's place week by week, in the current standing order; a team that has not yet joined
// follows the others, and the weeks before its first are empty.
void append_places_by_week(std::string& out, const SiteModel& model,
                           const std::vector<std::string>& urls) {
  // Must be at least 1, as standings[weeks - 1] below would wrap around at 0; index_page calls
  // this with a week to show.
  const size_t weeks = model.standings.size();
  std::vector<std::vector<int>> place;
  std::vector<std::vector<std::string>> shown;
  // Both tables are indexed by week - 1 and then by team. They are filled beforehand because the
  // page is written a team at a time, across the weeks.
  for (size_t w = 0; w < weeks; ++w) {
    const std::vector<int> teams = entrants(model, static_cast<int>(w + 1));
    place.push_back(places(model.standings[w].year, teams));
    shown.push_back(place_texts(place.back(), teams));
  }
  out +=
      "<div class=\"scroll\" tabindex=\"0\" role=\"region\" aria-label=\"Places by week\"><table "
      "class=\"places\">\n<caption class=\"vh\">Each team's year-to-date place after each "
      "week</caption>\n<thead><tr><th scope=\"col\" class=\"text\">Team</th>";
  for (size_t w = 1; w <= weeks; ++w) {
    out += "<th scope=\"col\" title=\"" + week_text(model, static_cast<int>(w)) + "\">" +
           std::to_string(w) + "</th>";
  }
  out += "</tr></thead>\n<tbody>\n";
  std::vector<int> order =
      standing_order(model.standings[weeks - 1].year, entrants(model, static_cast<int>(weeks)));
  for (size_t t = 0; t < model.teams.size(); ++t) {
    if (!takes_part(model.teams[t], static_cast<int>(weeks))) order.push_back(static_cast<int>(t));
  }
  for (int t : order) {
    out += "<tr><th scope=\"row\" class=\"text\"><a href=\"" + urls[t] + "\">";
    append_escaped(out, model.teams[t].name);
    out += "</a></th>";
    for (size_t w = 0; w < weeks; ++w) {
      // The blank cell keeps later places under their own week's heading: a team that joins in
      // week 3 has two of them first.
      if (place[w][t] == kNoPlace) {
        out += "<td></td>";
        continue;
      }
      // The number decides the class and not the text, so a team at place 1 is marked however
      // place_texts writes a tie.
      out += place[w][t] == 1 ? "<td class=\"first\">" : "<td>";
      out += shown[w][t] + "</td>";
    }
    out += "</tr>\n";
  }
  out += "</tbody></table></div>\n";
}

}  // namespace

std::string index_page(const SiteModel& model, const std::vector<std::string>& team_files) {
  const std::vector<std::string> urls = team_page_urls(team_files);
  std::string out;
  const bool final = season_finished(model);
  // The same frame goes to begin_page and end_page: the first shows its title, the second loads
  // its script.
  const PageFrame frame{final ? "Final standings" : "Standings", "", kRaceScript};
  begin_page(out, model, frame);
  append_element(out, "h1", model.league_name);
  const size_t weeks = model.standings.size();
  if (weeks == 0) {
    out += "\n<p class=\"as-of\">Before the first week: no standings yet.</p>\n";
  } else {
    const int current = static_cast<int>(weeks);
    out += final ? "\n<p class=\"as-of\">Final standings: the season ended with " +
                       week_text(model, current) + ".</p>\n"
                 : "\n<p class=\"as-of\">As of " + week_text(model, current) + "</p>\n";
    append_week_links(out, model, current, false);
    append_week_standings(out, model, current, urls);
  }
  if (!final) append_reach_overview(out, model, urls);  // once the season is over, nothing to gain
  out += "<section id=\"race\">\n<h2>The race</h2>\n";
  out += "<p class=\"note\">Year-to-date total points of every team after each week.</p>\n";
  append_race_chart(out, model, urls);
  out += "</section>\n";
  // The race above is written even before the first week; the places need a last week to order
  // their rows by.
  if (weeks > 0) {
    out += "<section id=\"places\">\n<h2>Places by week</h2>\n";
    append_places_by_week(out, model, urls);
    out += "</section>\n";
  }
  end_page(out, model, frame);
  return out;
}

}  // namespace site
