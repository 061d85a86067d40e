/*
 * Writes the free agents page: a line saying how current the figures are, the hidden position
 * links, then a table of batters and one of pitchers. Both tables come from the same list in the
 * model, each taking the players whose pitcher flag fits and keeping the model's order. Every cell
 * names its column in data-col and every row its positions in data-pos, which is what the page's
 * script filters and sorts by.
 */
#include "site/free_agents_page.h"

#include "site/html.h"
#include "site/numbers.h"

namespace site {

const char* const kFreeAgentScript = "free-agents.js";

namespace {

constexpr const char* kPositions[] = {"P", "C", "1B", "2B", "3B", "SS", "OF", "DH"};

// Puts one space between the words: {"SS", "2B"} gives "SS 2B", and an empty list gives an empty
// text.
std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) {
    if (!text.empty()) text += ' ';
    text += word;
  }
  return text;
}

// <td data-col="HR">12</td>; the figure is made by the writer, so it needs no escaping.
void append_figure(std::string& out, const char* column, const std::string& figure) {
  out += "<td data-col=\"";
  out += column;
  out += "\">";
  out += figure;
  out += "</td>";
}

// The names go in unescaped and serve as both heading and data-col, so they must equal the names
// given to append_figure.
void append_head(std::string& out, std::initializer_list<const char*> columns) {
  out += "<thead><tr>";
  int index = 0;
  for (const char* column : columns) {
    // Both tables must begin with these three columns, since the class goes by place and not by
    // name.
    const bool text = index++ < 3;  // Player, Pos, Team
    out += text ? "<th class=\"text\" data-col=\"" : "<th data-col=\"";
    out += column;
    out += "\">";
    out += column;
    out += "</th>";
  }
  out += "</tr></thead>\n";
}

// Opens the row and leaves it open: append_table adds the figures and the closing </tr>.
void append_player(std::string& out, const SiteFreeAgent& player) {
  const std::string positions = joined(player.positions);
  out += "<tr data-pos=\"";
  append_escaped(out, positions);
  out += "\">";
  append_element(out, "td", player.name, "class=\"text name\" data-col=\"Player\"");
  append_element(out, "td", positions, "class=\"text\" data-col=\"Pos\"");
  append_element(out, "td", player.mlb_team, "class=\"text\" data-col=\"Team\"");
}

void append_table(std::string& out, const SiteModel& model, bool pitchers) {
  size_t count = 0;
  // The comparison counts as 1 or 0. This pass comes first because the caption with the count
  // stands before the rows.
  for (const SiteFreeAgent& player : model.free_agents) count += player.pitcher == pitchers;
  out += pitchers ? "<section id=\"pitchers\">\n<h2>Pitchers</h2>\n"
                  : "<section id=\"batters\">\n<h2>Batters</h2>\n";
  out += "<div class=\"scroll\"><table class=\"free-agents\">\n<caption>" + std::to_string(count) +
         (pitchers ? " pitchers" : " batters") + "</caption>\n";
  if (pitchers) {
    append_head(out, {"Player", "Pos", "Team", "IP", "W", "Sv", "ERA", "Ratio", "ER", "BB", "H"});
  } else {
    append_head(out, {"Player", "Pos", "Team", "AB", "H", "HR", "RBI", "SB", "Avg"});
  }
  out += "<tbody>\n";
  // The figures must follow the order of the headings above, as cells and headings line up by
  // place alone.
  for (const SiteFreeAgent& player : model.free_agents) {
    if (player.pitcher != pitchers) continue;
    append_player(out, player);
    if (pitchers) {
      const SitePitching& p = player.pitch;
      // Innings are made from the count of outs, which is a whole number.
      append_figure(out, "IP", innings(p.outs));
      append_figure(out, "W", std::to_string(p.wins));
      append_figure(out, "Sv", std::to_string(p.saves));
      append_figure(out, "ERA", fixed(p.era, 3));
      append_figure(out, "Ratio", fixed(p.ratio, 3));
      append_figure(out, "ER", std::to_string(p.earned_runs));
      append_figure(out, "BB", std::to_string(p.walks));
      append_figure(out, "H", std::to_string(p.hits));
    } else {
      const SiteBatting& b = player.bat;
      append_figure(out, "AB", std::to_string(b.at_bats));
      append_figure(out, "H", std::to_string(b.hits));
      append_figure(out, "HR", std::to_string(b.home_runs));
      append_figure(out, "RBI", std::to_string(b.rbi));
      append_figure(out, "SB", std::to_string(b.stolen_bases));
      append_figure(out, "Avg", fixed(b.average, 3));
    }
    out += "</tr>\n";
  }
  out += "</tbody></table></div>\n</section>\n";
}

}  // namespace

std::string free_agents_page(const SiteModel& model) {
  std::string out;
  // A rough size to spare reallocations: 100 players reserve 40,256 bytes. A longer page still
  // fits, as the string grows.
  out.reserve(256 + model.free_agents.size() * 400);
  const PageFrame frame{"Free agents", "", kFreeAgentScript};
  begin_page(out, model, frame);
  out += "<h1>Free agents</h1>\n<p class=\"as-of\">";
  out += std::to_string(model.free_agents.size()) + " players, year to date";
  if (!model.weeks.empty()) {
    // The week's number is the count of weeks and its date is the last entry's, so the model must
    // hold the weeks oldest first and without gaps.
    out += " as of week " + std::to_string(model.weeks.size()) + " (";
    append_escaped(out, model.weeks.back().date);
    out += ")";
  }
  out += "</p>\n";
  // The script shows these links and makes the headers sort; without it they stay hidden.
  out +=
      "<nav id=\"filter\" class=\"filter\" hidden>Position: <a href=\"#\" "
      "data-pos=\"\">All</a>";
  for (const char* position : kPositions) {
    // The link's address carries the choice as a fragment, such as "#pos=SS", so following it does
    // not load the page again.
    out += " <a href=\"#pos=";
    out += position;
    out += "\" data-pos=\"";
    out += position;
    out += "\">";
    out += position;
    out += "</a>";
  }
  out +=
      "</nav>\n<p id=\"sort-note\" class=\"note\" hidden>Choose a column's heading to sort by "
      "it; choose it again to turn the order round.</p>\n";
  out += "<pre id=\"script-errors\" hidden></pre>\n";
  append_table(out, model, false);
  append_table(out, model, true);
  // The same frame must go to begin_page and end_page; this call adds the script, after the tables
  // it works on.
  end_page(out, model, frame);
  return out;
}

}  // namespace site
