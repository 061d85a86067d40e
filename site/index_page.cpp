/*
 * Builds the site's front page as one HTML string. index_page turns the team file names into
 * links, then appends the sections in page order to a single string that it hands to each helper.
 * Rows, places and links are all looked up by team index; only the order of the table lines comes
 * from the standings. Weeks are numbered from 1 while model.standings starts at 0, so week w is
 * read at w - 1.
 */
#include "site/index_page.h"

#include "site/file_names.h"
#include "site/html.h"
#include "site/numbers.h"
#include "site/places.h"
#include "site/race_chart.h"
#include "site/reach_tables.h"

namespace site {

namespace {

// "week 3 (04/26)", escaped.
std::string week_text(const SiteModel& model, size_t week) {
  // `week` counts from 1: week 3 reads weeks[2], and a 0 would wrap around to an index far outside
  // the vector.
  return "week " + std::to_string(week) + " (" + escaped(model.weeks[week - 1].date) + ")";
}

// The change of place since the week before, as an arrow and a number; none in a team's first
// week, which has nothing to compare with.
void append_change(std::string& out, int before, int now) {
  // kNoPlace is 0, so it has to be tested first: a newcomer now in place 3 would otherwise reach
  // the last branch and show as down 3.
  if (before == kNoPlace) {
    out += "<td class=\"change new\" title=\"first week in the standings\"></td>";
  } else if (before == now) {
    out += "<td class=\"change same\" title=\"same place as the week before\">\xE2\x80\x93</td>";
  } else if (now < before) {
    // The smaller number is the better place: from 5 to 2 is up 3.
    const std::string by = std::to_string(before - now);
    out += "<td class=\"change up\" title=\"up " + by + " since the week before\">\xE2\x96\xB2" +
           by + "</td>";
  } else {
    const std::string by = std::to_string(now - before);
    out += "<td class=\"change down\" title=\"down " + by +
           " since the week before\">\xE2\x96\xBC" + by + "</td>";
  }
}

// One standings table of the `teams` that take part. `previous` holds last week's places for the
// change column; none if null.
void append_standings(std::string& out, const SiteModel& model,
                      const std::vector<SiteStandingRow>& rows, const std::vector<int>& teams,
                      const std::vector<int>* previous, const std::vector<std::string>& urls,
                      std::string_view caption) {
  // Indexed by team, like `previous`, so the two can be compared for one team whatever line it
  // stands on.
  const std::vector<int> place = places(rows, teams);
  out += "<div class=\"scroll\"><table class=\"standings\">\n";
  append_element(out, "caption", caption);
  out += "\n<thead><tr><th>Place</th>";
  if (previous != nullptr) out += "<th title=\"change since the week before\">+/\xE2\x88\x92</th>";
  out += "<th class=\"text\">Team</th><th class=\"text\">Owner</th>";
  for (const char* name : kSiteCategoryNames) {
    out += "<th>";
    out += name;
    out += "</th><th class=\"pts\">Pts</th>";
  }
  out += "<th>Total</th></tr></thead>\n<tbody>\n";
  for (int t : standing_order(rows, teams)) {
    const SiteTeam& team = model.teams[t];
    const SiteStandingRow& row = rows[t];
    out += "<tr><td>" + std::to_string(place[t]) + "</td>";
    if (previous != nullptr) append_change(out, (*previous)[t], place[t]);
    out += "<td class=\"text\"><a href=\"" + urls[t] + "\">";
    append_escaped(out, team.name);
    out += "</a> ";
    append_element(out, "span", team.code, "class=\"code\"");
    out += "</td>";
    append_element(out, "td", team.owner, "class=\"text\"");
    // Two cells for each category, under the two headings written for each of kSiteCategoryNames;
    // both loops must cover the same categories in the same order or the columns shift.
    for (int c = 0; c < kSiteCategories; ++c) {
      out += "<td>" + category_value(c, row.values[c]) + "</td><td class=\"pts\">" +
             points(row.points[c]) + "</td>";
    }
    out += "<td class=\"total\">" + points(row.total) + "</td></tr>\n";
  }
  out += "</tbody></table></div>\n";
}

// Each team's place week by week, in the current standing order; a team that has not yet joined
// follows the others, and the weeks before its first are empty.
void append_places_by_week(std::string& out, const SiteModel& model,
                           const std::vector<std::string>& urls) {
  const size_t weeks = model.standings.size();
  std::vector<std::vector<int>> place;
  // The places are reckoned week by week but printed team by team, so all weeks are gathered
  // first; place[w] belongs to week w + 1.
  for (size_t w = 0; w < weeks; ++w) {
    place.push_back(places(model.standings[w].year, entrants(model, static_cast<int>(w + 1))));
  }
  out += "<div class=\"scroll\"><table class=\"places\">\n<thead><tr><th class=\"text\">Team</th>";
  for (size_t w = 1; w <= weeks; ++w) {
    out += "<th title=\"" + week_text(model, w) + "\">" + std::to_string(w) + "</th>";
  }
  out += "</tr></thead>\n<tbody>\n";
  // Needs at least one week, as weeks - 1 would wrap around at 0; index_page calls this only then.
  std::vector<int> order =
      standing_order(model.standings[weeks - 1].year, entrants(model, static_cast<int>(weeks)));
  // A team outside the latest week was in no earlier one either, since takes_part only compares
  // with its first week; its line has a name and empty cells.
  for (size_t t = 0; t < model.teams.size(); ++t) {
    if (!takes_part(model.teams[t], static_cast<int>(weeks))) order.push_back(static_cast<int>(t));
  }
  for (int t : order) {
    out += "<tr><td class=\"text\"><a href=\"" + urls[t] + "\">";
    append_escaped(out, model.teams[t].name);
    out += "</a></td>";
    for (size_t w = 0; w < weeks; ++w) {
      if (place[w][t] == kNoPlace) {
        out += "<td></td>";
        continue;
      }
      out += place[w][t] == 1 ? "<td class=\"first\">" : "<td>";
      out += std::to_string(place[w][t]) + "</td>";
    }
    out += "</tr>\n";
  }
  out += "</tbody></table></div>\n";
}

}  // namespace

// `team_files` must follow the order of model.teams, one name for each, because the links made
// from it are looked up by team index.
std::string index_page(const SiteModel& model, const std::vector<std::string>& team_files) {
  std::vector<std::string> urls;
  for (const std::string& name : team_files) urls.push_back("teams/" + url_of(name) + ".html");
  std::string out;
  const PageFrame frame{"Standings", "", ""};
  begin_page(out, model, frame);
  append_element(out, "h1", model.league_name);
  const size_t weeks = model.standings.size();
  // Without a week there is nothing to rank: the standings and places sections are left out, while
  // the reach overview and the race chart are still appended.
  if (weeks == 0) {
    out += "\n<p class=\"as-of\">Before the first week: no standings yet.</p>\n";
  } else {
    out += "\n<p class=\"as-of\">As of " + week_text(model, weeks) + "</p>\n";
    const int current = static_cast<int>(weeks);
    const std::vector<int> teams = entrants(model, current);
    std::vector<int> before;
    // With 5 weeks, weeks - 2 is index 3, which is week 4. Ranking only that week's entrants
    // leaves kNoPlace for a team that joined since, which append_change marks as new. In the first
    // week `before` stays empty, so a null pointer is passed in its place.
    if (weeks > 1) before = places(model.standings[weeks - 2].year, entrants(model, current - 1));
    out += "<section id=\"year\">\n<h2>Standings, year to date</h2>\n";
    append_standings(out, model, model.standings[weeks - 1].year, teams,
                     weeks > 1 ? &before : nullptr, urls,
                     "Year to date as of week " + std::to_string(weeks));
    out += "</section>\n<section id=\"week\">\n<h2>Week " + std::to_string(weeks) + " alone</h2>\n";
    append_standings(out, model, model.standings[weeks - 1].week, teams, nullptr, urls,
                     "Single-week standings of week " + std::to_string(weeks));
    out += "</section>\n";
  }
  append_reach_overview(out, model, urls);
  out += "<section id=\"race\">\n<h2>The race</h2>\n";
  out += "<p class=\"note\">Year-to-date total points of every team after each week.</p>\n";
  append_race_chart(out, model, urls);
  out += "</section>\n";
  if (weeks > 0) {
    out += "<section id=\"places\">\n<h2>Places by week</h2>\n";
    append_places_by_week(out, model, urls);
    out += "</section>\n";
  }
  end_page(out, model, frame);
  return out;
}

}  // namespace site
