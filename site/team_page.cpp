/*
 * Builds the HTML page of one team in a single string that the helpers append to in turn.
 * team_page writes the heading, the reach table, three player lists, the places by week and the
 * links to the teams, between begin_page and end_page on the same frame. A list passes from
 * append_list through append_lines to append_line, which picks batting or pitching cells. The
 * order of those cells has to match the headings of append_head, since nothing else ties a figure
 * to its column.
 */
#include "site/team_page.h"

#include <vector>

#include "site/file_names.h"
#include "site/html.h"
#include "site/numbers.h"
#include "site/places.h"
#include "site/reach_tables.h"

namespace site {

namespace {

// Also the colspan of the blank head cell and of the Totals label, so it has to equal the number
// of cells append_line writes before the figures.
constexpr int kEntryColumns = 7;  // slot, player, position, team, salary, contract, status

// The cells go in unescaped, so callers pass formatted figures, not text from the model.
void append_numbers(std::string& out, std::initializer_list<std::string> cells) {
  for (const std::string& cell : cells) out += "<td>" + cell + "</td>";
}

void append_batting(std::string& out, const SiteBatting& bat) {
  append_numbers(
      out, {std::to_string(bat.at_bats), std::to_string(bat.hits), std::to_string(bat.home_runs),
            std::to_string(bat.rbi), std::to_string(bat.stolen_bases), fixed(bat.average, 3)});
}

// Eight cells in the order of kPitching. A pitcher's row calls this twice, so it has 7 + 2 * 8 =
// 23 cells, against 7 + 2 * 6 = 19 for a batter's.
void append_pitching(std::string& out, const SitePitching& pitch) {
  append_numbers(out, {innings(pitch.outs), std::to_string(pitch.wins), std::to_string(pitch.saves),
                       std::to_string(pitch.earned_runs), std::to_string(pitch.walks),
                       std::to_string(pitch.hits), fixed(pitch.era, 3), fixed(pitch.ratio, 3)});
}

// Two heading rows: the groups above, the single columns below. The group spans come from the size
// of the chosen list, so a new column needs a name here and a cell in append_batting or
// append_pitching, but no new span.
void append_head(std::string& out, bool pitchers) {
  static const std::vector<const char*> kPitching = {"IP", "W", "Sv",  "ER",
                                                     "BB", "H", "ERA", "Ratio"};
  static const std::vector<const char*> kBatting = {"AB", "H", "HR", "RBI", "SB", "Avg"};
  const std::vector<const char*>& columns = pitchers ? kPitching : kBatting;
  const std::string span = std::to_string(columns.size());
  out += "<thead><tr><th colspan=\"" + std::to_string(kEntryColumns) +
         "\"></th><th class=\"group\" colspan=\"" + span +
         "\">Year to date</th><th class=\"group\" colspan=\"" + span +
         "\">This week</th></tr>\n<tr><th class=\"text\">Slot</th><th "
         "class=\"text\">Player</th><th class=\"text\">Pos</th><th class=\"text\">Team</th>"
         "<th>Salary</th><th class=\"text\">Contract</th><th class=\"text\">Status</th>";
  // The same columns twice, the year before the week as in append_line. The first column of the
  // second pass gets the class that marks the border between the two groups.
  for (int scope = 0; scope < 2; ++scope) {
    bool first = true;
    for (const char* column : columns) {
      out += scope == 1 && first ? "<th class=\"split\">" : "<th>";
      out += column;
      out += "</th>";
      first = false;
    }
  }
  out += "</tr></thead>\n";
}

// The line's own `pitcher` flag picks the cells, so the line must stand under a head made for the
// same kind; append_lines sees to that by filtering on this flag.
void append_line(std::string& out, const SiteRosterLine& line) {
  out += "<tr>";
  append_element(out, "td", line.slot, "class=\"text\"");
  append_element(out, "td", line.player, "class=\"text name\"");
  append_element(out, "td", line.position, "class=\"text\"");
  append_element(out, "td", line.mlb_team, "class=\"text\"");
  append_element(out, "td", line.salary);
  append_element(out, "td", line.contract, "class=\"text\"");
  append_element(out, "td", line.status, "class=\"text\"");
  if (line.pitcher) {
    append_pitching(out, line.pitch_year);
    append_pitching(out, line.pitch_week);
  } else {
    append_batting(out, line.bat_year);
    append_batting(out, line.bat_week);
  }
  out += "</tr>\n";
}

// The batters or the pitchers of one list, with the team's totals below when `team` is given.
void append_lines(std::string& out, const std::vector<SiteRosterLine>& lines, bool pitchers,
                  std::string_view caption, const SiteTeam* team) {
  // Counted before anything is written, so that a list without batters, or without pitchers,
  // leaves no empty table. With a team the table is written anyway, for its totals.
  size_t count = 0;
  for (const SiteRosterLine& line : lines) count += line.pitcher == pitchers ? 1 : 0;
  if (count == 0 && team == nullptr) return;
  out += "<div class=\"scroll\"><table class=\"roster\">\n";
  append_element(out, "caption", caption);
  out += '\n';
  append_head(out, pitchers);
  out += "<tbody>\n";
  for (const SiteRosterLine& line : lines) {
    if (line.pitcher == pitchers) append_line(out, line);
  }
  out += "</tbody>\n";
  // The totals come ready from the model; nothing is added up from the lines above.
  if (team != nullptr) {
    out += "<tfoot><tr><th class=\"text\" colspan=\"" + std::to_string(kEntryColumns) +
           "\">Totals</th>";
    if (pitchers) {
      append_pitching(out, team->pitch_total_year);
      append_pitching(out, team->pitch_total_week);
    } else {
      append_batting(out, team->bat_total_year);
      append_batting(out, team->bat_total_week);
    }
    out += "</tr></tfoot>\n";
  }
  out += "</table></div>\n";
}

// `id` goes into the attribute as it is, so it has to be a plain literal. Without a team an empty
// list becomes a note; with one, both tables appear with their totals even when no line does.
void append_list(std::string& out, const std::vector<SiteRosterLine>& lines, std::string_view id,
                 std::string_view title, const SiteTeam* team) {
  out += "<section id=\"";
  out += id;
  out += "\">\n";
  append_element(out, "h2", title);
  out += '\n';
  if (lines.empty() && team == nullptr) {
    out += "<p class=\"note\">None.</p>\n";
  } else {
    append_lines(out, lines, false, std::string(title) + ": batters", team);
    append_lines(out, lines, true, std::string(title) + ": pitchers", team);
  }
  out += "</section>\n";
}

// The team's place in each category and overall, week by week, among the teams of that week;
// the weeks before it joined are empty.
void append_places(std::string& out, const SiteModel& model, size_t team) {
  out += "<section id=\"places\">\n<h2>Places by week</h2>\n";
  // The section is closed here too, because the return skips the closing tags at the end.
  if (model.standings.empty()) {
    out += "<p class=\"note\">No week yet.</p>\n</section>\n";
    return;
  }
  out +=
      "<div class=\"scroll\"><table class=\"places\">\n<caption>Year-to-date place in each "
      "category</caption>\n<thead><tr><th class=\"text\">Week</th>";
  // Weeks count from 1 and the vector from 0: week 1 shows the date of weeks[0]. The model needs a
  // date for each week that has standings.
  for (size_t w = 1; w <= model.standings.size(); ++w) {
    out += "<th title=\"";
    append_escaped(out, model.weeks[w - 1].date);
    out += "\">" + std::to_string(w) + "</th>";
  }
  out += "</tr></thead>\n<tbody>\n";
  // Worked out once per week, since the loop below goes through the weeks again for every
  // category.
  std::vector<std::vector<int>> teams_by_week;
  for (size_t w = 1; w <= model.standings.size(); ++w) {
    teams_by_week.push_back(entrants(model, static_cast<int>(w)));
  }
  // One pass more than there are categories: the last is the total row, and it must not index
  // kSiteCategoryNames.
  for (int c = 0; c <= kSiteCategories; ++c) {
    out += c == kSiteCategories
               ? "<tr class=\"total\"><th class=\"text\">Total</th>"
               : std::string("<tr><th class=\"text\">") + kSiteCategoryNames[c] + "</th>";
    for (size_t w = 0; w < model.standings.size(); ++w) {
      const std::vector<SiteStandingRow>& rows = model.standings[w].year;
      const std::vector<int>& teams = teams_by_week[w];
      const int place =
          c == kSiteCategories ? places(rows, teams)[team] : category_places(rows, teams, c)[team];
      // An empty cell rather than none keeps the later weeks under their headings.
      if (place == kNoPlace) {
        out += "<td></td>";
        continue;
      }
      out += place == 1 ? "<td class=\"first\">" : "<td>";
      out += std::to_string(place) + "</td>";
    }
    out += "</tr>\n";
  }
  out += "</tbody></table></div>\n</section>\n";
}

}  // namespace

// `team` indexes model.teams and must be in range; `team_files` needs a name for each team, in the
// same order.
std::string team_page(const SiteModel& model, size_t team,
                      const std::vector<std::string>& team_files) {
  const SiteTeam& roto = model.teams[team];
  std::string out;
  const PageFrame frame{roto.name, "../", ""};
  begin_page(out, model, frame);
  append_element(out, "h1", roto.name);
  out += "\n<p class=\"as-of\">";
  append_element(out, "span", roto.code, "class=\"code\"");
  out += " \xC2\xB7 Owner: ";
  append_element(out, "span", roto.owner, "class=\"owner\"");
  // back() on an empty vector is undefined, so a model without weeks shows no week.
  if (!model.weeks.empty()) {
    out += " \xC2\xB7 week " + std::to_string(model.weeks.size()) + " (";
    append_escaped(out, model.weeks.back().date);
    out += ")";
  }
  out += "</p>\n";
  append_reach_table(out, model, team);
  // The roster alone is given the team, and so alone shows totals.
  append_list(out, roto.roster, "roster", "Roster", &roto);
  append_list(out, roto.reserve, "reserve", "Reserve list", nullptr);
  append_list(out, roto.departed, "departed", "Players who have left", nullptr);
  append_places(out, model, team);
  out += "<nav class=\"teams\" aria-label=\"Teams\">Teams: ";
  for (size_t t = 0; t < model.teams.size(); ++t) {
    out += t == team ? "<a aria-current=\"page\" href=\"" : "<a href=\"";
    out += url_of(team_files[t]) + ".html\" title=\"";
    append_escaped(out, model.teams[t].name);
    out += "\">";
    append_escaped(out, model.teams[t].code);
    out += "</a> ";
  }
  out += "</nav>\n";
  end_page(out, model, frame);
  return out;
}

}  // namespace site
