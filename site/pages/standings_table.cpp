/*
 * Turns one week's standings into two HTML tables, year to date and week alone, plus the row of
 * links between weeks, by appending to a string the caller owns. One routine writes both tables;
 * what differs is the rows it is given and whether last week's places come with them. Rows,
 * places, texts and URLs are all looked up by team number, not by position in the table. Weeks
 * count from 1 but are stored from 0, so week w is read at index w - 1 and the week before it at w
 * - 2.
 */
#include "site/pages/standings_table.h"

#include "site/model/places.h"
#include "site/pages/file_names.h"
#include "site/pages/html.h"
#include "site/pages/numbers.h"
#include "site/pages/tie_texts.h"

namespace site {

namespace {

// The change of place since the week before, as an arrow and a number; none in a team's first
// week, which has nothing to compare with.
void append_change(std::string& out, int before, int now) {
  // Tested first because kNoPlace is a marker, not a place: subtracting it would print a
  // meaningless number.
  if (before == kNoPlace) {
    out += "<td class=\"change new\" title=\"first week in the standings\"></td>";
  } else if (before == now) {
    out += "<td class=\"change same\" title=\"same place as the week before\">\xE2\x80\x93</td>";
  } else if (now < before) {
    // A lower number is a better place, so going from 5 to 2 gives 5 - 2 = 3 and an up arrow.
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
// change column; none if null. Each category's value and points are two columns; the points'
// heading shows "Pts" and reads as the category's points.
void append_standings(std::string& out, const SiteModel& model,
                      const std::vector<SiteStandingRow>& rows, const std::vector<int>& teams,
                      const std::vector<int>* previous, const std::vector<std::string>& urls,
                      const std::string& caption) {
  // Worked out once for the whole table, since a place depends on all the teams taking part. The
  // row loop then picks its entries by team number.
  const std::vector<int> place = places(rows, teams);
  const std::vector<std::string> place_shown = place_texts(place, teams);
  const std::vector<std::array<std::string, kCategories>> shown = value_texts(rows, teams);
  out += "<div class=\"scroll\" tabindex=\"0\" role=\"region\" aria-label=\"";
  append_escaped(out, caption);
  // Both strings start with the quote that closes aria-label, so nothing but the label's text may
  // be appended before this.
  out += previous != nullptr ? "\"><table class=\"standings changes\">\n"
                             : "\"><table class=\"standings\">\n";
  append_element(out, "caption", caption);
  out += "\n<thead><tr><th scope=\"col\">Place</th>";
  // The same null test decides the cell in each row below; if the two differed, headings and cells
  // would be out of step.
  if (previous != nullptr) {
    out +=
        "<th scope=\"col\" class=\"change\"><span aria-hidden=\"true\">+/\xE2\x88\x92</span>"
        "<span class=\"vh\">Change of place since the week before</span></th>";
  }
  out +=
      "<th scope=\"col\" class=\"text team\">Team</th><th scope=\"col\" class=\"text "
      "owner\">Owner</th>";
  // Headings follow the order of kCategoryTable while the cells below count c from 0, so the
  // table's order must be that of the category indexes.
  for (const CategoryInfo& category : kCategoryTable) {
    out += "<th scope=\"col\">";
    out += category.name;
    out +=
        "</th><th scope=\"col\" class=\"pts\"><span aria-hidden=\"true\">Pts</span><span "
        "class=\"vh\">";
    out += category.name;
    out += " points</span></th>";
  }
  out += "<th scope=\"col\" class=\"total\">Total</th></tr></thead>\n<tbody>\n";
  for (int t : standing_order(rows, teams)) {
    const SiteTeam& team = model.teams[t];
    const SiteStandingRow& row = rows[t];
    out += "<tr><td>" + place_shown[t] + "</td>";
    if (previous != nullptr) append_change(out, (*previous)[t], place[t]);
    // The URL is inserted as it stands and must already be fit for an attribute; the name is
    // escaped here.
    out += "<th scope=\"row\" class=\"text team\"><a href=\"" + urls[t] + "\">";
    append_escaped(out, team.name);
    out += "</a> ";
    append_element(out, "span", team.code, "class=\"code\"");
    // The owner again, shown under the team in place of its own column where the page is narrow.
    append_element(out, "span", team.owner, "class=\"owner-under\"");
    out += "</th>";
    append_element(out, "td", team.owner, "class=\"text owner\"");
    for (int c = 0; c < kCategories; ++c) {
      out += "<td>" + shown[t][c] + "</td><td class=\"pts\">" + points(row.points[c]) + "</td>";
    }
    out += "<td class=\"total\">" + points(row.total) + "</td></tr>\n";
  }
  out += "</tbody></table></div>\n";
}

}  // namespace

// The result is ready for HTML, so callers append it without escaping it a second time.
std::string week_text(const SiteModel& model, int week) {
  return "week " + std::to_string(week) + " (" + escaped(model.weeks[week - 1].date) + ")";
}

void append_week_links(std::string& out, const SiteModel& model, int current, bool on_its_page) {
  out += "<nav class=\"weeks\" aria-label=\"Standings by week\"><span>Standings of week</span> ";
  for (int w = 1; w <= static_cast<int>(model.weeks.size()); ++w) {
    out += "<a href=\"" + week_file(w) + "\" title=\"" + week_text(model, w) + "\"";
    // The link to the page being read gets aria-current; elsewhere the week is marked by a class
    // alone, as following its link leads to another page.
    if (w == current) out += on_its_page ? " aria-current=\"page\"" : " class=\"current\"";
    out += ">" + std::to_string(w) + "</a> ";
  }
  out += "</nav>\n";
}

void append_week_standings(std::string& out, const SiteModel& model, int week,
                           const std::vector<std::string>& team_urls) {
  const std::vector<int> teams = entrants(model, week);
  std::vector<int> before;
  // Week 1 has no predecessor, and week - 2 would be index -1. For week 3 this ranks standings[1]
  // among the teams of week 2, not those of week 3.
  if (week > 1) before = places(model.standings[week - 2].year, entrants(model, week - 1));
  const std::string number = std::to_string(week);
  // The standings after the season's last week are its final ones.
  out += week == model.season_weeks ? "<section id=\"year\">\n<h2>Final standings</h2>\n"
                                    : "<section id=\"year\">\n<h2>Standings, year to date</h2>\n";
  // The pointer is null in week 1, which drops the change column altogether instead of showing it
  // empty.
  append_standings(out, model, model.standings[week - 1].year, teams, week > 1 ? &before : nullptr,
                   team_urls, "Year to date as of week " + number);
  out += "</section>\n<section id=\"week\">\n<h2>Week " + number + " alone</h2>\n";
  append_standings(out, model, model.standings[week - 1].week, teams, nullptr, team_urls,
                   "Single-week standings of week " + number);
  out += "</section>\n";
}

}  // namespace site
