#include "site/pages/free_agents_page.h"

#include <algorithm>
#include <charconv>

#include "site/pages/html.h"
#include "site/pages/numbers.h"
#include "site/pages/script_text.h"
#include "site/pages/utf8.h"

namespace site {

const char* const kFreeAgentScript = "free-agents.js";

namespace {

// The least a player needs, per week played, to be ranked by a rate column by default: at-bats
// for Avg, outs for ERA and Ratio.
constexpr int kAtBatsPerWeek = 2;
constexpr int kOutsPerWeek = 3;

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

// A rate as shown with three decimals, in thousandths: "3.153" is 3153.
long long thousandths(const std::string& text) {
  long long result = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') result = result * 10 + (c - '0');
  }
  return !text.empty() && text[0] == '-' ? -result : result;
}

void append_number(std::string& out, long long value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// How a column's figures are kept in the data and shown.
enum class Kind { kText, kCount, kOuts, kThousandths };

struct Column {
  const char* name;
  Kind kind;
  bool low_first;         // fewer is better: the first click sorts lowest first
  const char* qualifier;  // a rate column ranks only the players with enough of this column:
  int least_per_week;     // this much of it per week played (0 for the other columns)
  const char* label;      // what a screen reader hears for the heading
  int (*count)(const SiteFreeAgent&);    // a count, or outs for kOuts
  double (*rate)(const SiteFreeAgent&);  // for kThousandths
};

constexpr Column kBatting[] = {
    {"AB", Kind::kCount, false, nullptr, 0, "At-bats",
     [](const SiteFreeAgent& p) { return p.bat.at_bats; }, nullptr},
    {"H", Kind::kCount, false, nullptr, 0, "Hits",
     [](const SiteFreeAgent& p) { return p.bat.hits; }, nullptr},
    {"HR", Kind::kCount, false, nullptr, 0, "Home runs",
     [](const SiteFreeAgent& p) { return p.bat.home_runs; }, nullptr},
    {"RBI", Kind::kCount, false, nullptr, 0, "Runs batted in",
     [](const SiteFreeAgent& p) { return p.bat.rbi; }, nullptr},
    {"SB", Kind::kCount, false, nullptr, 0, "Stolen bases",
     [](const SiteFreeAgent& p) { return p.bat.stolen_bases; }, nullptr},
    {"Avg", Kind::kThousandths, false, "AB", kAtBatsPerWeek, "Batting average", nullptr,
     [](const SiteFreeAgent& p) { return p.bat.average; }},
};
constexpr Column kPitching[] = {
    {"IP", Kind::kOuts, false, nullptr, 0, "Innings pitched",
     [](const SiteFreeAgent& p) { return p.pitch.outs; }, nullptr},
    {"W", Kind::kCount, false, nullptr, 0, "Wins",
     [](const SiteFreeAgent& p) { return p.pitch.wins; }, nullptr},
    {"Sv", Kind::kCount, false, nullptr, 0, "Saves",
     [](const SiteFreeAgent& p) { return p.pitch.saves; }, nullptr},
    {"ERA", Kind::kThousandths, true, "IP", kOutsPerWeek, "Earned run average", nullptr,
     [](const SiteFreeAgent& p) { return p.pitch.era; }},
    {"Ratio", Kind::kThousandths, true, "IP", kOutsPerWeek, "Walks and hits per inning", nullptr,
     [](const SiteFreeAgent& p) { return p.pitch.ratio; }},
    {"ER", Kind::kCount, true, nullptr, 0, "Earned runs",
     [](const SiteFreeAgent& p) { return p.pitch.earned_runs; }, nullptr},
    {"BB", Kind::kCount, true, nullptr, 0, "Walks",
     [](const SiteFreeAgent& p) { return p.pitch.walks; }, nullptr},
    {"H", Kind::kCount, true, nullptr, 0, "Hits allowed",
     [](const SiteFreeAgent& p) { return p.pitch.hits; }, nullptr},
};

// One figure of a player: as the data holds it and as the page shows it.
struct Figure {
  long long value = 0;
  std::string text;
};

Figure figure_of(const SiteFreeAgent& player, const Column& column) {
  Figure figure;
  if (column.kind == Kind::kThousandths) {
    figure.text = fixed(column.rate(player), 3);
    figure.value = thousandths(figure.text);
  } else {
    const int count = column.count(player);
    figure.value = count;
    figure.text = column.kind == Kind::kOuts ? innings(count) : std::to_string(count);
  }
  return figure;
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

// Every free agent's figures, in his group's columns, and positions as the page shows them.
// The players' figures, kept in slices of kSlice players.
constexpr size_t kMostColumns = std::max(std::size(kBatting), std::size(kPitching));
constexpr size_t kSlice = 2048;
struct Slice {
  std::vector<Figure> figures;  // kMostColumns per player
  std::vector<std::string> positions;
};
struct Table {
  std::vector<Slice> slices;
  std::vector<size_t> position_numbers;  // among the shared texts of the data
  std::vector<size_t> club_numbers;

  const Figure& figure(size_t player, size_t column) const {
    return slices[player / kSlice].figures[player % kSlice * kMostColumns + column];
  }
  const std::string& positions(size_t player) const {
    return slices[player / kSlice].positions[player % kSlice];
  }
};

struct Group {
  bool pitchers;
  const char* id;    // the section's id
  const char* noun;  // "batters"
  const Column* columns;
  size_t column_count;
  const std::vector<SiteFreeAgent>* agents = nullptr;
  const Table* table = nullptr;
  std::vector<size_t> numbers;  // each player's index among all free agents

  size_t size() const { return numbers.size(); }
  const SiteFreeAgent& player(size_t i) const { return (*agents)[numbers[i]]; }
  const Figure& figure(size_t i, size_t column) const { return table->figure(numbers[i], column); }
  const std::string& positions(size_t i) const { return table->positions(numbers[i]); }
};

// The rule a rate column ranks by, as the page states it.
void append_rule(std::string& out, const Group& group, int weeks) {
  out += "<p class=\"note rule\">";
  if (group.pitchers) {
    // The least is said in words as one inning, so that many innings as weeks played.
    static_assert(kOutsPerWeek == 3);
    out += "Sorted by ERA or Ratio, the list ranks only the pitchers with at least one inning (" +
           std::to_string(kOutsPerWeek) + " outs) per week played: ";
    out += std::to_string(weeks) + (weeks == 1 ? " inning" : " innings");
  } else {
    out += "Sorted by Avg, the list ranks only the batters with at least " +
           std::to_string(kAtBatsPerWeek) + " at-bats per week played: ";
    out += std::to_string(kAtBatsPerWeek * weeks) +
           (kAtBatsPerWeek * weeks == 1 ? " at-bat" : " at-bats");
  }
  out +=
      weeks == 0 ? " so far, as no week has been played" : " after week " + std::to_string(weeks);
  out += ". Choose \xE2\x80\x9CInclude everyone\xE2\x80\x9D to rank them all.</p>\n";
}

void append_head(std::string& out, const Group& group, int weeks) {
  out += "<thead><tr>";
  for (const char* text : {"Player", "Pos", "Team"}) {
    out += "<th scope=\"col\" class=\"text\" data-col=\"";
    out += text;
    out += "\" data-kind=\"text\"><button type=\"button\">";
    out += text;
    out += "</button></th>";
  }
  for (size_t c = 0; c < group.column_count; ++c) {
    const Column& column = group.columns[c];
    out += "<th scope=\"col\" data-col=\"";
    out += column.name;
    out += "\" data-kind=\"";
    out += column.kind == Kind::kOuts          ? "outs"
           : column.kind == Kind::kThousandths ? "rate"
                                               : "count";
    out += '"';
    if (column.low_first) out += " data-first=\"low\"";
    if (column.qualifier != nullptr) {
      // The least of the qualifying column: at-bats, or outs for IP.
      const int least = column.least_per_week * weeks;
      out += " data-qualify=\"";
      out += column.qualifier;
      out += ':' + std::to_string(least) + '"';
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
    pos_widths[i] = width_of(group.positions(i));
    team_widths[i] = width_of(player.mlb_team);
    name_width = std::max(name_width, std::min(kWidestName, name_widths[i]));
    pos_width = std::max(pos_width, pos_widths[i]);
    team_width = std::max(team_width, team_widths[i]);
  }
  std::vector<size_t> widths;
  for (size_t c = 0; c < group.column_count; ++c) {
    size_t widest = std::string(group.columns[c].name).size();
    for (size_t i = 0; i < count; ++i) widest = std::max(widest, group.figure(i, c).text.size());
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
  for (size_t c = 0; c < group.column_count; ++c) {
    const std::string name = group.columns[c].name;
    pad(out, name.size(), widths[c] + 1);
    out += name;
  }
  out += '\n';
  for (size_t i = 0; i < count; ++i) {
    const SiteFreeAgent& player = group.player(i);
    append_escaped(out, player.name);
    pad(out, name_widths[i], name_width + 1);
    append_escaped(out, group.positions(i));
    pad(out, pos_widths[i], pos_width + 1);
    append_escaped(out, player.mlb_team);
    pad(out, team_widths[i], team_width);
    for (size_t c = 0; c < group.column_count; ++c) {
      const std::string& figure = group.figure(i, c).text;
      pad(out, figure.size(), widths[c] + 1);
      out += figure;
    }
    out += '\n';
  }
  out += "</pre>";
}

void append_section(std::string& out, const Group& group, int weeks) {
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
  out += "<div class=\"scroll\"><table class=\"free-agents\" id=\"" + id + "-table\">\n<caption>" +
         std::to_string(group.size()) + ' ' + group.noun + "</caption>\n";
  append_head(out, group, weeks);
  out += "<tbody></tbody></table></div>\n<nav class=\"pager\" aria-label=\"Pages of ";
  out += group.noun;
  out += "\"></nav>\n</div>\n<noscript><p class=\"note\">All " + std::to_string(group.size()) +
         ' ' + group.noun +
         " in the order written; with JavaScript the page filters and sorts them.</p>";
  append_plain_list(out, group);
  out += "</noscript>\n</section>\n";
}

// The columns of a group as JSON arrays. "runs" gives the players' numbers among all free
// agents as runs of consecutive numbers: [first, count, first, count, ...].
void append_data(std::string& out, const Group& group) {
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
  out.reserve(out.size() + group.size() * (40 + 7 * group.column_count) + 256);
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
  list("Pos", [&](size_t i) {
    append_number(out, static_cast<long long>(group.table->position_numbers[group.numbers[i]]));
  });
  out += ",\n";
  list("Team", [&](size_t i) {
    append_number(out, static_cast<long long>(group.table->club_numbers[group.numbers[i]]));
  });
  for (size_t c = 0; c < group.column_count; ++c) {
    out += ",\n";
    list(group.columns[c].name, [&](size_t i) { append_number(out, group.figure(i, c).value); });
  }
  out += '}';
}

}  // namespace

std::string free_agents_page(const SiteModel& model) {
  const std::vector<SiteFreeAgent>& agents = model.free_agents;
  Table table;
  table.slices.resize((agents.size() + kSlice - 1) / kSlice);
  for (size_t at = 0; at < table.slices.size(); ++at) {
    Slice& slice = table.slices[at];
    const size_t first = at * kSlice;
    const size_t count = std::min(kSlice, agents.size() - first);
    slice.figures.resize(count * kMostColumns);
    slice.positions.resize(count);
    for (size_t i = 0; i < count; ++i) {
      const SiteFreeAgent& player = agents[first + i];
      const Column* const columns = player.pitcher ? kPitching : kBatting;
      const size_t column_count = player.pitcher ? std::size(kPitching) : std::size(kBatting);
      for (size_t c = 0; c < column_count; ++c) {
        slice.figures[i * kMostColumns + c] = figure_of(player, columns[c]);
      }
      slice.positions[i] = joined(player.positions);
    }
  }

  Group batters{false, "batters", "batters", kBatting, std::size(kBatting), &agents, &table, {}};
  Group pitchers{true,    "pitchers", "pitchers", kPitching, std::size(kPitching),
                 &agents, &table,     {}};
  for (size_t i = 0; i < agents.size(); ++i) {
    (agents[i].pitcher ? pitchers : batters).numbers.push_back(i);
  }
  // The data numbers the shared texts as they first come, the batters' before the pitchers'.
  SharedTexts positions, clubs;
  table.position_numbers.resize(agents.size());
  table.club_numbers.resize(agents.size());
  for (const Group* group : {&batters, &pitchers}) {
    for (size_t i : group->numbers) {
      table.position_numbers[i] = positions.number(table.positions(i));
      table.club_numbers[i] = clubs.number(agents[i].mlb_team);
    }
  }
  const int weeks = static_cast<int>(model.weeks.size());

  std::string out;
  // Room for the whole page: the batters' section goes straight in.
  out.reserve(8192 + agents.size() * 224);
  const PageFrame frame{"Free agents", "", kFreeAgentScript};
  begin_page(out, model, frame);
  out += "<h1>Free agents</h1>\n<p class=\"as-of\">";
  out += std::to_string(model.free_agents.size()) + " players, year to date";
  if (!model.weeks.empty()) {
    out += " as of week " + std::to_string(weeks) + " (";
    append_escaped(out, model.weeks.back().date);
    out += ")";
  }
  out += "</p>\n";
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
      "</nav>\n<p id=\"sort-note\" class=\"note\" hidden>Choose a column's heading to sort its "
      "table by it; choose it again to turn the order round.</p>\n";
  out += "<pre id=\"script-errors\" hidden></pre>\n";

  // The sections and the data of the two groups.
  const Group* const groups[] = {&batters, &pitchers};
  append_section(out, *groups[0], weeks);
  append_section(out, *groups[1], weeks);
  std::string batter_data, pitcher_data;
  append_data(batter_data, *groups[0]);
  append_data(pitcher_data, *groups[1]);

  out += "<script type=\"application/json\" id=\"free-agent-data\">{\"weeks\":";
  out += std::to_string(weeks);
  out += ",\n\"batters\":";
  out += batter_data;
  out += ",\n\"pitchers\":";
  out += pitcher_data;
  out += ",\n\"positions\":";
  positions.append_json(out);
  out += ",\n\"clubs\":";
  clubs.append_json(out);
  out += "}</script>\n";
  end_page(out, model, frame);
  return out;
}

}  // namespace site
