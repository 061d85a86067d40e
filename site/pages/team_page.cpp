/*
 * Writes a team's page from top to bottom into one string, with a helper for each section. The
 * three player lists share one path: a list is split into batters and pitchers, each group gets
 * its own table, and each line picks its figures by the same pitcher flag. Headings and figures
 * are kept in separate arrays joined by index, so their orders must agree. The summary and the
 * places by week rank the team among the teams of the week in question, as that set can change
 * when a team joins. The team is passed around as its index in model.teams, which also finds its
 * row and its place.
 */
#include "site/pages/team_page.h"

#include <vector>

#include "site/model/places.h"
#include "site/pages/file_names.h"
#include "site/pages/html.h"
#include "site/pages/moves_page.h"
#include "site/pages/numbers.h"
#include "site/pages/player_links.h"
#include "site/pages/reach_tables.h"
#include "site/pages/tie_texts.h"

namespace site {

namespace {

// Must equal the number of cells append_line writes before the figures. It is the colspan of the
// blank heading cell and of the Totals label, so a wrong count shifts the figures away from their
// headings.
constexpr int kEntryColumns = 7;  // slot, player, position, team, salary, contract, status

// A figure column of the batters' or the pitchers' lines: a category of the standings, or another
// count with its own heading. The heading also labels each figure where a phone shows the roster
// a player to a line.
struct FigureColumn {
  int category;         // kAvg..kRatio, or -1
  const char* heading;  // when not a category
  // The test is >= 0, so a category with index 0 still counts as one. A category's heading is not
  // read, which is why the tables below can leave it null.
  const char* name() const { return category >= 0 ? kCategoryTable[category].name : heading; }
};
// The order is that of batting_figures: the third entry, kHR, labels the third figure, home_runs.
// A column added, removed or moved here needs the same change there.
constexpr FigureColumn kBattingColumns[] = {{-1, "AB"},      {-1, "H"},      {kHR, nullptr},
                                            {kRBI, nullptr}, {kSB, nullptr}, {kAvg, nullptr}};
// Matches pitching_figures entry by entry, as the batters' columns match theirs. "H" here heads
// hits allowed, taken from SitePitching.
constexpr FigureColumn kPitchingColumns[] = {{-1, "IP"},      {kW, nullptr},    {kSv, nullptr},
                                             {-1, "ER"},      {-1, "BB"},       {-1, "H"},
                                             {kERA, nullptr}, {kRatio, nullptr}};

// Six texts for the six batting columns. The compiler does not check the count or the order, since
// the vector's length is known only at run time.
std::vector<std::string> batting_figures(const SiteBatting& bat) {
  return {std::to_string(bat.at_bats),      std::to_string(bat.hits),
          std::to_string(bat.home_runs),    std::to_string(bat.rbi),
          std::to_string(bat.stolen_bases), rate_value(kAvg, bat.average, bat.at_bats)};
}

std::vector<std::string> pitching_figures(const SitePitching& pitch) {
  // Innings are held as a count of outs and turned into text here; the two rates are passed the
  // same count.
  return {innings(pitch.outs),
          std::to_string(pitch.wins),
          std::to_string(pitch.saves),
          std::to_string(pitch.earned_runs),
          std::to_string(pitch.walks),
          std::to_string(pitch.hits),
          rate_value(kERA, pitch.era, pitch.outs),
          rate_value(kRatio, pitch.ratio, pitch.outs)};
}

// One line's figures of the year (its categories marked "cat": a phone shows them under the
// player's name) or of the week (the first marked "split", where the week's begin).
template <size_t N>
void append_figures(std::string& out, const FigureColumn (&columns)[N],
                    const std::vector<std::string>& figures, bool year) {
  // N comes from the column array, so `figures` must hold at least N texts; a shorter vector would
  // be read past its end.
  for (size_t i = 0; i < N; ++i) {
    out += "<td";
    // In a batter's year figures this marks HR, RBI, SB and the average but not AB and H. The two
    // class tests exclude each other through `year`, so a cell cannot get two class attributes.
    if (year && columns[i].category >= 0) out += " class=\"cat\"";
    if (!year && i == 0) out += " class=\"split\"";
    out += " data-label=\"";
    out += columns[i].name();
    out += "\">" + figures[i] + "</td>";
  }
}

void append_batting(std::string& out, const SiteBatting& year, const SiteBatting& week) {
  // Year before week, the order of the two column groups that append_head writes.
  append_figures(out, kBattingColumns, batting_figures(year), true);
  append_figures(out, kBattingColumns, batting_figures(week), false);
}

void append_pitching(std::string& out, const SitePitching& year, const SitePitching& week) {
  append_figures(out, kPitchingColumns, pitching_figures(year), true);
  append_figures(out, kPitchingColumns, pitching_figures(week), false);
}

// Two heading rows that cover 7 + 2 * N columns: 7 + 12 = 19 for batters, 7 + 16 = 23 for
// pitchers. The upper row names the two groups, the lower one each column.
template <size_t N>
void append_head(std::string& out, const FigureColumn (&columns)[N]) {
  const std::string span = std::to_string(N);
  out +=
      "<thead><tr><td colspan=\"" + std::to_string(kEntryColumns) +
      "\"></td><th scope=\"colgroup\" class=\"group\" colspan=\"" + span +
      "\">Year to date</th><th scope=\"colgroup\" class=\"group split\" colspan=\"" + span +
      "\">This week</th></tr>\n<tr><th scope=\"col\" class=\"text\">Slot</th><th "
      "scope=\"col\" class=\"text name\">Player</th><th scope=\"col\" class=\"text\">Pos</th><th "
      "scope=\"col\" class=\"text\">Team</th><th scope=\"col\">Salary</th><th scope=\"col\" "
      "class=\"text\">Contract</th><th scope=\"col\" class=\"text\">Status</th>";
  for (int scope = 0; scope < 2; ++scope) {
    for (size_t i = 0; i < N; ++i) {
      // Puts "split" on the first heading of the week's group, in the same column as the cell
      // append_figures marks, so the dividing style runs down the whole table.
      out += scope == 1 && i == 0 ? "<th scope=\"col\" class=\"split\">" : "<th scope=\"col\">";
      out += columns[i].name();
      out += "</th>";
    }
  }
  out += "</tr></thead>\n";
}

void append_line(std::string& out, const SiteRosterLine& line) {
  out += "<tr>";
  append_element(out, "td", line.slot, "class=\"text\"");
  // The player's name is the row's heading cell, hence "th" with a row scope. The "../" leads from
  // the teams folder back to the site's root.
  append_player_element(out, "th", line.player, line.page_key, "../",
                        "scope=\"row\" class=\"text name\"");
  append_element(out, "td", line.position, "class=\"text\"");
  append_element(out, "td", line.mlb_team, "class=\"text\"");
  append_element(out, "td", line.salary);
  append_element(out, "td", line.contract, "class=\"text\"");
  append_element(out, "td", line.status, "class=\"text\"");
  // The flag decides which pair of figures is read. Batters and pitchers differ in their number of
  // columns, so a line must go into the table of its own kind; append_lines filters by this same
  // flag.
  if (line.pitcher) {
    append_pitching(out, line.pitch_year, line.pitch_week);
  } else {
    append_batting(out, line.bat_year, line.bat_week);
  }
  out += "</tr>\n";
}

// The batters or the pitchers of one list, with the team's totals below when `team` is given.
void append_lines(std::string& out, const std::vector<SiteRosterLine>& lines, bool pitchers,
                  std::string_view caption, const SiteTeam* team) {
  // Counted before anything is written, so that a reserve list of batters alone gets no empty
  // pitchers' table. With a team given, the table is written even without players, because its
  // totals still have to appear.
  size_t count = 0;
  for (const SiteRosterLine& line : lines) count += line.pitcher == pitchers ? 1 : 0;
  if (count == 0 && team == nullptr) return;
  out += "<div class=\"scroll\" tabindex=\"0\" role=\"region\" aria-label=\"";
  append_escaped(out, caption);
  out += "\"><table class=\"roster\">\n";
  append_element(out, "caption", caption);
  out += '\n';
  if (pitchers) {
    append_head(out, kPitchingColumns);
  } else {
    append_head(out, kBattingColumns);
  }
  out += "<tbody>\n";
  for (const SiteRosterLine& line : lines) {
    // The players keep the order they have in the list; the filter just skips the other kind.
    if (line.pitcher == pitchers) append_line(out, line);
  }
  out += "</tbody>\n";
  if (team != nullptr) {
    out += "<tfoot><tr><th scope=\"row\" class=\"text\" colspan=\"" +
           std::to_string(kEntryColumns) + "\">Totals</th>";
    if (pitchers) {
      // The totals are taken from the model, not added up from the lines above.
      append_pitching(out, team->pitch_total_year, team->pitch_total_week);
    } else {
      append_batting(out, team->bat_total_year, team->bat_total_week);
    }
    out += "</tr></tfoot>\n";
  }
  out += "</table></div>\n";
}

void append_list(std::string& out, const std::vector<SiteRosterLine>& lines, std::string_view id,
                 std::string_view title, const SiteTeam* team) {
  out += "<section id=\"";
  out += id;
  out += "\">\n";
  append_element(out, "h2", title);
  out += '\n';
  // A list without a team and without lines would produce no table at all, so the section says so.
  // A list with at least one line produces at least one table.
  if (lines.empty() && team == nullptr) {
    out += "<p class=\"note\">None.</p>\n";
  } else {
    // The joined caption is a temporary, but it lives until the call returns, which is long enough
    // for the string_view that append_lines takes.
    append_lines(out, lines, false, std::string(title) + ": batters", team);
    append_lines(out, lines, true, std::string(title) + ": pitchers", team);
  }
  out += "</section>\n";
}

// The team's place in each category and overall, week by week, among the teams of that week;
// the weeks before it joined are empty.
void append_places(std::string& out, const SiteModel& model, size_t team) {
  out += "<section id=\"places\">\n<h2>Places by week</h2>\n";
  // Returns early, so the section has to be closed here as well as at the end.
  if (model.standings.empty()) {
    out += "<p class=\"note\">No week yet.</p>\n</section>\n";
    return;
  }
  out +=
      "<div class=\"scroll\" tabindex=\"0\" role=\"region\" aria-label=\"Places by "
      "week\"><table class=\"places\">\n<caption>Year-to-date place in each "
      "category</caption>\n<thead><tr><th scope=\"col\" class=\"text\">Week</th>";
  for (size_t w = 1; w <= model.standings.size(); ++w) {
    out += "<th scope=\"col\" title=\"";
    // Weeks and standings are read at the same index, so there must be a date for each week that
    // has standings.
    append_escaped(out, model.weeks[w - 1].date);
    out += "\">" + std::to_string(w) + "</th>";
  }
  out += "</tr></thead>\n<tbody>\n";
  // The rows go by category with the weeks inside, so the teams of each week are gathered once
  // here instead of again for every row.
  std::vector<std::vector<int>> teams_by_week;
  for (size_t w = 1; w <= model.standings.size(); ++w) {
    teams_by_week.push_back(entrants(model, static_cast<int>(w)));
  }
  // The last turn, c == kCategories, is the Total row. It is one past the categories, so
  // kCategoryTable and category_places must not be used with it.
  for (int c = 0; c <= kCategories; ++c) {
    out += c == kCategories ? "<tr class=\"total\"><th scope=\"row\" class=\"text\">Total</th>"
                            : std::string("<tr><th scope=\"row\" class=\"text\">") +
                                  kCategoryTable[c].name + "</th>";
    for (size_t w = 0; w < model.standings.size(); ++w) {
      const std::vector<SiteStandingRow>& rows = model.standings[w].year;
      const std::vector<int>& teams = teams_by_week[w];
      const std::vector<int> place =
          c == kCategories ? places(rows, teams) : category_places(rows, teams, c);
      // The empty cell keeps later weeks under their own headings. For a team that joined in week
      // 4, the first three cells are empty and its places start in the fourth.
      if (place[team] == kNoPlace) {
        out += "<td></td>";
        continue;
      }
      out += place[team] == 1 ? "<td class=\"first\">" : "<td>";
      out += place_texts(place, teams)[team] + "</td>";
    }
    out += "</tr>\n";
  }
  out += "</tbody></table></div>\n</section>\n";
}

// A change of place as an arrow and a number of places; `title` says it in words.
std::string place_change(int before, int now) {
  // There is no test for kNoPlace here: the caller must pass two real places, as append_summary
  // does by calling this only when the team took part in both weeks.
  if (before == now) return "<span title=\"same place\">\xE2\x80\x93</span>";
  // The smaller is taken from the larger so that the number is positive and the arrow alone gives
  // the direction: 3 to 7 is a down arrow and 4.
  const std::string by = std::to_string(before > now ? before - now : now - before);
  return before > now
             ? "<span class=\"up\" title=\"up " + by + "\">\xE2\x96\xB2" + by + "</span>"
             : "<span class=\"down\" title=\"down " + by + "\">\xE2\x96\xBC" + by + "</span>";
}

std::string points_change(double before, double now) {
  // The sign is written apart from the amount, which goes to points() as a positive number. From
  // 40 to 37.5 the difference is -2.5, shown as a minus sign and then the text for 2.5; no
  // difference gets a plus-minus sign.
  const double by = now - before;
  return (by > 0 ? "+" : by < 0 ? "\xE2\x88\x92" : "\xC2\xB1") + points(by < 0 ? -by : by);
}

// What the team stands at now: for each category its value, points and place, then its total
// and place, each with its change since the week before.
void append_summary(std::string& out, const SiteModel& model, size_t team) {
  out += "<section id=\"summary\">\n<h2>Summary</h2>\n";
  const int week = static_cast<int>(model.standings.size());
  const SiteTeam& roto = model.teams[team];
  // The zero test comes first, so takes_part is not asked about week 0. Past this point there is a
  // latest week and the team has a row in it, which the indexing below relies on.
  if (week == 0 || !takes_part(roto, week)) {
    // Once the season is over, a team that has not taken part will not join any more, so naming
    // its first week would be misleading.
    out += week == 0                ? "<p class=\"note\">No standings yet.</p>\n"
           : season_finished(model) ? "<p class=\"note\">Not in this season's standings.</p>\n"
                                    : "<p class=\"note\">In the standings from week " +
                                          std::to_string(roto.first_week) + " on.</p>\n";
    out += "</section>\n";
    return;
  }
  const std::vector<int> teams = entrants(model, week);
  const std::vector<SiteStandingRow>& rows = model.standings[week - 1].year;
  // Comparison needs both an earlier week and the team's presence in it. When false, as in a
  // team's first week, the change columns are left out and `last` stays null.
  const bool before = week > 1 && takes_part(roto, week - 1);
  // Last week's places are ranked among last week's teams. Using this week's list would count a
  // team that has just joined and could show a change of place that did not happen.
  const std::vector<int> earlier = before ? entrants(model, week - 1) : std::vector<int>{};
  // Points into the model instead of copying the rows. Each use of `last` below sits behind
  // `before`, so the null is not dereferenced.
  const std::vector<SiteStandingRow>* last = before ? &model.standings[week - 2].year : nullptr;
  const std::vector<int> all_places = places(rows, teams);
  const int place = all_places[team];
  const bool final = season_finished(model);
  const std::vector<std::array<std::string, kCategories>> shown = value_texts(rows, teams);
  const int last_place = before ? places(*last, earlier)[team] : kNoPlace;
  const std::string count = std::to_string(teams.size());

  out += std::string("<p class=\"headline\">") + (final ? "Final standings: total" : "Total") +
         " <strong>" + points(rows[team].total) + "</strong> points, place <strong>" +
         place_texts(all_places, teams)[team] + "</strong> of " + count;
  if (before) {
    // Old minus new, the reverse of the points' difference, because a lower place is better: from
    // 6 to 4 gives 2, "up 2 places". A difference of 1 or -1 takes the singular.
    const int by = last_place - place;
    out += "; since week " + std::to_string(week - 1) + ": " +
           points_change((*last)[team].total, rows[team].total) + " points, " +
           (by == 0  ? std::string("same place")
            : by > 0 ? "up " + std::to_string(by) + (by == 1 ? " place" : " places")
                     : "down " + std::to_string(-by) + (by == -1 ? " place" : " places"));
  } else {
    out += "; its first week in the standings";
  }
  out += ".</p>\n";

  out +=
      "<div class=\"scroll\" tabindex=\"0\" role=\"region\" aria-label=\"Summary\"><table "
      "class=\"summary\">\n<caption>" +
      std::string(final ? "Final standings after week " : "Year to date as of week ") +
      std::to_string(week) + ", among " + count + " teams</caption>\n<thead>";
  if (before) {
    // The blank cell spans Category, Value, Points and Place; the group heading spans the two
    // change columns. Adding a column to the row below means changing these spans.
    out +=
        "<tr><td colspan=\"4\"></td><th scope=\"colgroup\" colspan=\"2\" class=\"group "
        "split\">Since week " +
        std::to_string(week - 1) + "</th></tr>\n";
  }
  out +=
      "<tr><th scope=\"col\" class=\"text\">Category</th><th scope=\"col\">Value</th><th "
      "scope=\"col\">Points</th><th scope=\"col\">Place</th>";
  if (before) out += "<th scope=\"col\" class=\"split\">Points</th><th scope=\"col\">Place</th>";
  out += "</tr></thead>\n<tbody>\n";
  for (int c = 0; c <= kCategories; ++c) {
    const bool total = c == kCategories;
    // Lets one loop body serve the categories and the total. On the total's turn c is kCategories,
    // and the condition keeps it from being used as an index into points.
    const auto score = [&](const SiteStandingRow& row) {
      return total ? row.total : row.points[c];
    };
    const std::vector<int> now_places = total ? all_places : category_places(rows, teams, c);
    const int now = now_places[team];
    // A total has no value of its own, so an empty cell fills the Value column and keeps its
    // points under Points.
    out += total ? "<tr class=\"total\"><th scope=\"row\" class=\"text\">Total</th><td></td>"
                 : std::string("<tr><th scope=\"row\" class=\"text\">") + kCategoryTable[c].name +
                       "</th><td>" + shown[team][c] + "</td>";
    out += "<td>" + points(score(rows[team])) + "</td><td>" + place_texts(now_places, teams)[team] +
           "</td>";
    if (before) {
      // The total's earlier place was already found for the headline; a category's is ranked here
      // among the teams of that week.
      const int then = total ? last_place : category_places(*last, earlier, c)[team];
      out += "<td class=\"split\">" + points_change(score((*last)[team]), score(rows[team])) +
             "</td><td>" + place_change(then, now) + "</td>";
    }
    out += "</tr>\n";
  }
  out += "</tbody></table></div>\n</section>\n";
}

// The team's own roster moves, the newest first.
void append_moves(std::string& out, const SiteModel& model, size_t team) {
  out += "<section id=\"moves\">\n<h2>Moves</h2>\n";
  // Holds pointers, not copies, so the moves they point to must outlive this function's loop.
  const std::vector<const SiteMove*> moves = newest_first(model, static_cast<int>(team));
  if (moves.empty()) {
    out += "<p class=\"note\">No roster moves.</p>\n</section>\n";
    return;
  }
  out +=
      "<div class=\"scroll\" tabindex=\"0\" role=\"region\" aria-label=\"Moves\"><table "
      "class=\"moves\">\n<caption>The team's roster moves, the newest first</caption>\n"
      "<thead><tr><th scope=\"col\" class=\"text\">When</th><th scope=\"col\" "
      "class=\"text\">Move</th><th scope=\"col\" class=\"text\">Player</th><th scope=\"col\" "
      "class=\"text\">Slot</th></tr></thead>\n<tbody>\n";
  for (const SiteMove* move : moves) {
    out += "<tr class=\"";
    out += kind_class(move->kind);
    out += "\">";
    // The week's name is inserted unescaped, so move_week_name must return text that is ready for
    // HTML.
    out += "<td class=\"text\">" + move_week_name(model, move->week) + "</td>";
    // Has to supply the cells for Move, Player and Slot, as the row itself writes just the first
    // of the four columns.
    append_move_cells(out, *move, "../");
    out += "</tr>\n";
  }
  out += "</tbody></table></div>\n</section>\n";
}

}  // namespace

std::string team_page(const SiteModel& model, size_t team,
                      const std::vector<std::string>& team_files) {
  // `team` is not checked here and must be below model.teams.size().
  const SiteTeam& roto = model.teams[team];
  std::string out;
  // The same frame goes to begin_page and end_page, so both ends of the page agree on the title
  // and on the path back to the root.
  const PageFrame frame{roto.name, "../", ""};
  begin_page(out, model, frame);
  append_element(out, "h1", roto.name);
  out += "\n<p class=\"as-of\">";
  append_element(out, "span", roto.code, "class=\"code\"");
  out += " \xC2\xB7 Owner: ";
  append_element(out, "span", roto.owner, "class=\"owner\"");
  // back() on an empty vector is undefined, so the date is left out until there is a week.
  if (!model.weeks.empty()) {
    out += season_finished(model) ? " \xC2\xB7 final standings, week " : " \xC2\xB7 week ";
    out += std::to_string(model.weeks.size()) + " (";
    append_escaped(out, model.weeks.back().date);
    out += ")";
  }
  out += "</p>\n";
  append_summary(out, model, team);
  append_reach_table(out, model, team);
  // Passing the team makes the roster show both tables with their totals, even when empty. The two
  // lists after it pass null and so have no totals row.
  append_list(out, roto.roster, "roster", "Roster", &roto);
  append_list(out, roto.reserve, "reserve", "Reserve list", nullptr);
  append_list(out, roto.departed, "departed", "Players who have left", nullptr);
  append_moves(out, model, team);
  append_places(out, model, team);
  out += "<nav class=\"teams\" aria-label=\"Teams\">Teams: ";
  for (size_t t = 0; t < model.teams.size(); ++t) {
    // The link to this page stays in the row but is marked as current, so the row looks alike on
    // every team's page.
    out += t == team ? "<a aria-current=\"page\" href=\"" : "<a href=\"";
    // No "../" here, since the team pages lie in the same folder. team_files must hold an entry
    // for each team, in the order of model.teams.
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
