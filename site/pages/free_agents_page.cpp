#include "site/pages/free_agents_page.h"

#include <algorithm>
#include <charconv>
#include <numeric>

#include "site/pages/free_agent_columns.h"
#include "site/pages/free_agent_scripts.h"
#include "site/pages/html.h"
#include "site/pages/numbers.h"
#include "site/pages/script_text.h"
#include "site/pages/utf8.h"

namespace site {

const char* const kFreeAgentScript = "free-agents.js";

namespace {

constexpr const char* kPositions[] = {"P", "C", "1B", "2B", "3B", "SS", "OF", "DH"};

// Names wider than this push the rest of their line in the plain list instead of widening it.
constexpr size_t kWidestName = 26;

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) {
    if (!text.empty()) text += ' ';
    text += word;
  }
  return text;
}

// The letters of `text` as the page shows them, for lining up the plain list.
size_t width_of(const std::string& text) {
  if (std::all_of(text.begin(), text.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return text.size();
  }
  const std::string letters = utf8_text(text);
  return static_cast<size_t>(std::count_if(letters.begin(), letters.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

void pad(std::string& out, size_t width, size_t to) {
  if (width < to) out.append(to - width, ' ');
}

// One table's players, batters or pitchers, in the model's order: their year-to-date figures in
// the group's columns (the texts only where the part being made shows them) and their positions
// as the page shows them.
struct Group {
  bool pitchers;
  const char* id;    // the section's id
  const char* noun;  // "batters"
  std::span<const FigureColumn> columns;
  const std::vector<SiteFreeAgent>* agents = nullptr;
  std::vector<size_t> numbers;  // each player's index among all free agents
  std::vector<Figure> figures;  // columns.size() per player
  std::vector<std::string> positions;

  size_t size() const { return numbers.size(); }
  const SiteFreeAgent& player(size_t i) const { return (*agents)[numbers[i]]; }
  const Figure& figure(size_t i, size_t column) const {
    return figures[i * columns.size() + column];
  }
  const std::string& positions_of(size_t i) const { return positions[i]; }
};

// What a part of the page needs of a group's figures.
enum class Need { kShown, kValues, kNone };

// The group of `pitchers`, with as much of its figures as `need`.
Group group_of(const std::vector<SiteFreeAgent>& agents, bool pitchers, Need need) {
  Group group{pitchers,
              pitchers ? "pitchers" : "batters",
              pitchers ? "pitchers" : "batters",
              columns_of(pitchers),
              &agents,
              {},
              {},
              {}};
  for (size_t i = 0; i < agents.size(); ++i) {
    if (agents[i].pitcher == pitchers) group.numbers.push_back(i);
  }
  if (need != Need::kNone) group.figures.resize(group.size() * group.columns.size());
  group.positions.reserve(group.size());
  for (size_t i = 0; i < group.size(); ++i) {
    const SiteFreeAgent& player = group.player(i);
    for (size_t c = 0; c < group.columns.size() && need != Need::kNone; ++c) {
      Figure& figure = group.figures[i * group.columns.size() + c];
      if (need == Need::kShown) {
        figure = figure_of(group.columns[c], player.bat, player.pitch);
      } else {
        figure.value = figure_value(group.columns[c], player.bat, player.pitch);
      }
    }
    group.positions.push_back(joined(player.positions));
  }
  return group;
}

// The rule a rate column ranks by, as the page states it; the script shows it while the table is
// sorted by a rate column.
void append_rule(std::string& out, const Group& group, int weeks) {
  const FigureColumn* rate = nullptr;
  for (const FigureColumn& column : group.columns) {
    if (column.qualifier != nullptr) rate = &column;
  }
  const int per_week = rate->least_per_week;
  out += "<p class=\"note rule\" hidden>";
  if (group.pitchers) {
    // The least is said in words as one inning, so that many innings as weeks played.
    out += "Sorted by ERA or Ratio, the list ranks only the pitchers with at least one inning (" +
           std::to_string(per_week) + " outs) per week played: ";
    out += std::to_string(weeks) + (weeks == 1 ? " inning" : " innings");
  } else {
    out += "Sorted by Avg, the list ranks only the batters with at least " +
           std::to_string(per_week) + " at-bats per week played: ";
    out += std::to_string(per_week * weeks) + (per_week * weeks == 1 ? " at-bat" : " at-bats");
  }
  out +=
      weeks == 0 ? " so far, as no week has been played" : " after week " + std::to_string(weeks);
  if (weeks > 1) {
    out += group.pitchers ? ", or one a week" : ", or " + std::to_string(per_week) + " a week";
    out += " of a shorter span of figures";
  }
  out += ". Choose \xE2\x80\x9CInclude everyone\xE2\x80\x9D to rank them all.</p>\n";
}

void append_head(std::string& out, const Group& group, int weeks, bool valued) {
  out += "<thead><tr>";
  for (const char* text : {"Player", "Pos", "Team"}) {
    out += "<th scope=\"col\" class=\"text\" data-col=\"";
    out += text;
    out += "\" data-kind=\"text\"><button type=\"button\">";
    out += text;
    out += "</button></th>";
  }
  if (valued) {
    out +=
        "<th scope=\"col\" data-col=\"Value\" data-kind=\"value\"><button "
        "type=\"button\">Value<span class=\"vh\"> (rank points gained)</span></button></th>";
  }
  for (const FigureColumn& column : group.columns) {
    out += "<th scope=\"col\" data-col=\"";
    out += column.name;
    out += "\" data-kind=\"";
    out += column.kind == FigureKind::kOuts          ? "outs"
           : column.kind == FigureKind::kThousandths ? "rate"
                                                     : "count";
    out += '"';
    if (column.low_first) out += " data-first=\"low\"";
    if (column.qualifier != nullptr) {
      // The least of the qualifying column over the season: at-bats, or outs for IP.
      out += " data-qualify=\"";
      out += column.qualifier;
      out += ':' + std::to_string(column.least_per_week * weeks) + '"';
    }
    out += "><button type=\"button\">";
    out += column.name;
    out += "<span class=\"vh\"> (";
    out += column.label;
    out += ")</span></button></th>";
  }
  out += "</tr></thead>\n";
}

// Without the script: every player of the group as a line of lined-up plain text.
void append_plain_list(std::string& out, const Group& group) {
  size_t name_width = 6, pos_width = 3, team_width = 4;
  const size_t count = group.size();
  std::vector<size_t> name_widths(count), pos_widths(count), team_widths(count);
  for (size_t i = 0; i < count; ++i) {
    const SiteFreeAgent& player = group.player(i);
    name_widths[i] = width_of(player.name);
    pos_widths[i] = width_of(group.positions_of(i));
    team_widths[i] = width_of(player.mlb_team);
    name_width = std::max(name_width, std::min(kWidestName, name_widths[i]));
    pos_width = std::max(pos_width, pos_widths[i]);
    team_width = std::max(team_width, team_widths[i]);
  }
  std::vector<size_t> widths;
  for (size_t c = 0; c < group.columns.size(); ++c) {
    size_t widest = std::string(group.columns[c].name).size();
    for (size_t i = 0; i < count; ++i) widest = std::max(widest, width_of(group.figure(i, c).text));
    widths.push_back(widest);
  }
  // Room for every line as wide as the header's, and some for names that need more.
  size_t line = name_width + pos_width + team_width + 3;
  for (const size_t width : widths) line += width + 1;
  out.reserve(out.size() + (count + 1) * (line + 24) + 64);
  out += "<pre class=\"plain-list\" tabindex=\"0\">";  // focusable, to scroll by keys
  out += "Player";
  pad(out, 6, name_width + 1);
  out += "Pos";
  pad(out, 3, pos_width + 1);
  out += "Team";
  pad(out, 4, team_width);
  for (size_t c = 0; c < group.columns.size(); ++c) {
    const std::string name = group.columns[c].name;
    pad(out, name.size(), widths[c] + 1);
    out += name;
  }
  out += '\n';
  for (size_t i = 0; i < count; ++i) {
    const SiteFreeAgent& player = group.player(i);
    append_escaped(out, player.name);
    pad(out, name_widths[i], name_width + 1);
    append_escaped(out, group.positions_of(i));
    pad(out, pos_widths[i], pos_width + 1);
    append_escaped(out, player.mlb_team);
    pad(out, team_widths[i], team_width);
    for (size_t c = 0; c < group.columns.size(); ++c) {
      const std::string& figure = group.figure(i, c).text;
      pad(out, width_of(figure), widths[c] + 1);
      out += figure;
    }
    out += '\n';
  }
  out += "</pre>";
}

void append_pager(std::string& out, const Group& group, bool above) {
  out += "<nav class=\"pager";
  out += above ? " pager-top" : "";
  out += "\" aria-label=\"Pages of ";
  out += group.noun;
  out += above ? ", above the table" : "";
  out += "\"></nav>\n";
}

void append_section(std::string& out, const Group& group, int weeks, bool valued) {
  const std::string id = group.id;
  out += "<section id=\"" + id + "\" aria-labelledby=\"" + id + "-heading\">\n<h2 id=\"" + id +
         "-heading\">" + (group.pitchers ? "Pitchers" : "Batters") + "</h2>\n";
  // The script fills the table a page at a time and shows this part; without it the plain list
  // below shows instead.
  out += "<div class=\"fa-view\" hidden>\n";
  append_rule(out, group, weeks);
  out +=
      "<p class=\"fa-tools\" hidden><label><input type=\"checkbox\" class=\"fa-everyone\"> "
      "Include everyone</label></p>\n";
  // What a printout holds, said where it is printed; the script writes it.
  out += "<p class=\"print-note\"></p>\n";
  append_pager(out, group, true);
  out +=
      "<p class=\"scroll-note\" hidden>More columns to the right: scroll the table "
      "sideways.</p>\n";
  out += "<div class=\"scroll-frame\"><div class=\"scroll\"><table class=\"free-agents\" id=\"" +
         id + "-table\">\n<caption>" + std::to_string(group.size()) + ' ' + group.noun +
         "</caption>\n";
  append_head(out, group, weeks, valued);
  out += "<tbody></tbody></table></div></div>\n";
  append_pager(out, group, false);
  out += "</div>\n<noscript><p class=\"note\">All " + std::to_string(group.size()) + ' ' +
         group.noun + " in the order written; with JavaScript the page filters and sorts them.</p>";
  append_plain_list(out, group);
  out += "</noscript>\n</section>\n";
}

// ASCII letters in lower case, other bytes as they are: names in the order members read them.
std::string folded(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Each player's place among the group's in the order of last names, then first names, case
// aside; players of the same names keep the written order.
std::vector<size_t> name_places(const Group& group) {
  std::vector<std::pair<std::string, std::string>> names;
  names.reserve(group.size());
  for (size_t i = 0; i < group.size(); ++i) {
    const SiteFreeAgent& player = group.player(i);
    names.emplace_back(folded(player.last_name), folded(player.first_name));
  }
  std::vector<size_t> order(group.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return names[a] < names[b]; });
  std::vector<size_t> places(group.size());
  for (size_t at = 0; at < order.size(); ++at) places[order[at]] = at;
  return places;
}

// The columns of a group as JSON arrays. "runs" gives the players' numbers among all free
// agents as runs of consecutive numbers: [first, count, first, count, ...]; "names" each
// player's place in the order of names.
void append_data(std::string& out, const Group& group, SharedTexts& positions, SharedTexts& clubs) {
  const auto list = [&](const char* field, const auto& value_of) {
    out += '"';
    out += field;
    out += "\":[";
    for (size_t i = 0; i < group.size(); ++i) {
      if (i > 0) out += ',';
      value_of(i);
    }
    out += ']';
  };
  // Room for the common figures: a name and up to six digits a column.
  out.reserve(out.size() + group.size() * (46 + 7 * group.columns.size()) + 256);
  out += "{\"runs\":[";
  for (size_t i = 0; i < group.numbers.size();) {
    size_t end = i + 1;
    while (end < group.numbers.size() && group.numbers[end] == group.numbers[end - 1] + 1) ++end;
    if (i > 0) out += ',';
    append_number(out, static_cast<long long>(group.numbers[i]));
    out += ',';
    append_number(out, static_cast<long long>(end - i));
    i = end;
  }
  out += "],\n";
  list("Player", [&](size_t i) { append_script_string(out, group.player(i).name); });
  out += ",\n";
  const std::vector<size_t> places = name_places(group);
  list("names", [&](size_t i) { append_number(out, static_cast<long long>(places[i])); });
  out += ",\n";
  list("Pos", [&](size_t i) {
    append_number(out, static_cast<long long>(positions.number(group.positions_of(i))));
  });
  out += ",\n";
  list("Team", [&](size_t i) {
    append_number(out, static_cast<long long>(clubs.number(group.player(i).mlb_team)));
  });
  for (size_t c = 0; c < group.columns.size(); ++c) {
    out += ",\n";
    list(group.columns[c].name, [&](size_t i) { append_number(out, group.figure(i, c).value); });
  }
  out += '}';
}

// The choices that apply to both tables: whose value the Value column shows, and the span of
// weeks of the figures. The script shows them.
void append_choices(std::string& out, const SiteModel& model) {
  const int weeks = static_cast<int>(model.weeks.size());
  if (model.valued_teams.empty() && weeks == 0) return;
  out += "<div id=\"fa-choices\" class=\"fa-choices\" hidden>\n";
  if (!model.valued_teams.empty()) {
    out +=
        "<p><label for=\"fa-for\">Value for</label> <select id=\"fa-for\"><option value=\"\">"
        "every team: the mean</option>";
    for (const int t : model.valued_teams) {
      const SiteTeam& team = model.teams[static_cast<size_t>(t)];
      // An empty keyword cannot stand in the address apart from the mean's.
      if (team.code.empty()) continue;
      out += "<option value=\"";
      append_escaped(out, team.code);
      out += "\">";
      append_escaped(out, team.name.empty() ? team.code : team.name);
      out += "</option>";
    }
    out += "</select></p>\n";
  }
  if (weeks > 0) {
    out += "<p class=\"fa-spans\" role=\"group\" aria-label=\"Figures of\">Figures: ";
    out += "<button type=\"button\" value=\"\" aria-pressed=\"true\">Season</button>";
    for (const int span : kRecentWeeks) {
      out +=
          " <button type=\"button\" value=\"" + std::to_string(span) + "\" aria-pressed=\"false\">";
      out += span == 1 ? std::string("Last week") : "Last " + std::to_string(span) + " weeks";
      out += "</button>";
    }
    out += "</p>\n";
  }
  out += "</div>\n";
}

// The rule of the Value column, in one sentence.
void append_value_rule(std::string& out) {
  out +=
      "<p id=\"value-rule\" class=\"note\" hidden>Value is the rank points a team would gain "
      "(below 0, lose) in the year-to-date standings if the player\xE2\x80\x99s season figures "
      "were added to its totals (counts added, Avg, ERA and Ratio worked out again from the "
      "sums), every other team as it stands, summed over his four categories (Avg, HR, RBI and "
      "SB for a batter; W, Sv, ERA and Ratio for a pitcher); for every team at once it is the "
      "mean of the teams\xE2\x80\x99 values, shown rounded to one decimal and sorted "
      "unrounded.</p>\n";
}

}  // namespace

std::vector<std::function<std::string()>> free_agents_page_parts(const SiteModel& model) {
  const int weeks = static_cast<int>(model.weeks.size());
  const bool valued = !model.valued_teams.empty();
  const std::vector<SiteFreeAgent>& agents = model.free_agents;
  std::vector<std::function<std::string()>> parts;

  // The head of the page and the batters' section.
  parts.emplace_back([&model, &agents, weeks, valued] {
    const Group batters = group_of(agents, false, Need::kShown);
    std::string out;
    // Room for the part: the batters' section goes straight in.
    out.reserve(8192 + batters.size() * 200);
    const PageFrame frame{"Free agents", "", kFreeAgentScript};
    begin_page(out, model, frame);
    out += "<h1>Free agents</h1>\n<p class=\"as-of\">";
    out += std::to_string(agents.size()) + " players, year to date";
    if (!model.weeks.empty()) {
      out += " as of week " + std::to_string(weeks) + " (";
      append_escaped(out, model.weeks.back().date);
      out += ")";
    }
    out += "</p>\n";
    if (valued) append_value_rule(out);
    append_choices(out, model);
    // The script shows these links and the tables; without it they stay hidden.
    out +=
        "<nav id=\"filter\" class=\"filter\" aria-label=\"Position\" hidden>Position: <a "
        "href=\"#\" data-pos=\"\">All</a>";
    for (const char* position : kPositions) {
      out += " <a href=\"#pos=";
      out += position;
      out += "\" data-pos=\"";
      out += position;
      out += "\">";
      out += position;
      out += "</a>";
    }
    out +=
        "</nav>\n<p id=\"sort-note\" class=\"note\" hidden>Choose a column's heading to sort "
        "its table by it; choose it again to turn the order round.</p>\n";
    out += "<pre id=\"script-errors\" hidden></pre>\n";
    append_section(out, batters, weeks, valued);
    return out;
  });
  parts.emplace_back([&agents, weeks, valued] {
    const Group pitchers = group_of(agents, true, Need::kShown);
    std::string out;
    out.reserve(4096 + pitchers.size() * 230);
    append_section(out, pitchers, weeks, valued);
    return out;
  });
  // The data numbers the shared texts as they first come, the batters' before the pitchers'.
  parts.emplace_back([&agents, weeks] {
    const Group batters = group_of(agents, false, Need::kValues);
    SharedTexts positions, clubs;
    std::string out = "<script type=\"application/json\" id=\"free-agent-data\">{\"weeks\":";
    out += std::to_string(weeks);
    out += ",\n\"batters\":";
    append_data(out, batters, positions, clubs);
    return out;
  });
  parts.emplace_back([&model, &agents] {
    const Group batters = group_of(agents, false, Need::kNone);
    const Group pitchers = group_of(agents, true, Need::kValues);
    SharedTexts positions, clubs;
    for (size_t i = 0; i < batters.size(); ++i) {
      positions.number(batters.positions_of(i));
      clubs.number(batters.player(i).mlb_team);
    }
    std::string out = ",\n\"pitchers\":";
    append_data(out, pitchers, positions, clubs);
    out += ",\n\"positions\":";
    positions.append_json(out);
    out += ",\n\"clubs\":";
    clubs.append_json(out);
    out += "}</script>\n";
    // The values, the figures of recent weeks and the players' pages, read before the page's
    // own script.
    for (const char* script : kFreeAgentDataScripts) {
      out += "<script src=\"";
      out += script;
      out += "\"></script>\n";
    }
    end_page(out, model, PageFrame{"Free agents", "", kFreeAgentScript});
    return out;
  });
  return parts;
}

std::string free_agents_page(const SiteModel& model) {
  std::string out;
  for (const std::function<std::string()>& part : free_agents_page_parts(model)) out += part();
  return out;
}

}  // namespace site
