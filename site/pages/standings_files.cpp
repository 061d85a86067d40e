#include "site/pages/standings_files.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "site/model/places.h"
#include "site/pages/numbers.h"
#include "site/pages/utf8.h"

namespace site {

namespace {

// The header lines of standings.csv and reach.csv, without their line ends.
constexpr const char* kStandingsCsvHeader =
    "scope,week,date,team,team_name,Avg,HR,RBI,SB,W,Sv,ERA,Ratio,Avg_pts,HR_pts,RBI_pts,SB_pts,"
    "W_pts,Sv_pts,ERA_pts,Ratio_pts,total,place";
constexpr const char* kReachCsvHeader =
    "week,team,category,value,ahead,teams_ahead,need,gain_points,behind,teams_behind,cushion,"
    "points_at_risk";

constexpr const char* kLineEnd = "\r\n";  // CSV records end in CR LF, as spreadsheets expect

void append_csv_field(std::string& out, std::string_view text) {
  const std::string field = utf8_text(text);
  if (field.find_first_of(",\"\r\n") == std::string::npos) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// Writes a JSON document as the JSON library's dump(1, '\t') does: every member and element on
// a line of its own, indented by a tab per level, "key": value, empty containers as {} and [].
// Written straight into the text, without building the document first.
class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}

  void begin_object() { open('{'); }
  void end_object() { close('}'); }
  void begin_array() { open('['); }
  void end_array() { close(']'); }

  // The next value is the member `name` of the object open.
  void key(std::string_view name) {
    next_item();
    string_text(name);
    out_ += ": ";
    keyed_ = true;
  }

  void value(std::string_view text) {
    item();
    string_text(text);
  }
  // A number, as its JSON text.
  void number(std::string_view text) {
    item();
    out_ += text;
  }

 private:
  void open(char bracket) {
    item();
    out_ += bracket;
    empty_.push_back(true);
  }
  void close(char bracket) {
    const bool empty = empty_.back();
    empty_.pop_back();
    if (!empty) {
      out_ += '\n';
      out_.append(empty_.size(), '\t');
    }
    out_ += bracket;
  }
  // Starts a value: an element of the array open, or the value after its key.
  void item() {
    if (keyed_) {
      keyed_ = false;
      return;
    }
    if (!empty_.empty()) next_item();
  }
  void next_item() {
    out_ += empty_.back() ? "\n" : ",\n";
    empty_.back() = false;
    out_.append(empty_.size(), '\t');
  }
  // A string in quotes: " and \ escaped, controls as \b \f \n \r \t or \u00xx, other bytes as
  // they are. The texts are UTF-8 already (utf8_text made them so).
  void string_text(std::string_view text) {
    out_ += '"';
    size_t plain = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      if (c >= 0x20 && c != '"' && c != '\\') continue;
      out_.append(text.substr(plain, i - plain));
      plain = i + 1;
      switch (c) {
        case '"':
          out_ += "\\\"";
          break;
        case '\\':
          out_ += "\\\\";
          break;
        case '\b':
          out_ += "\\b";
          break;
        case '\f':
          out_ += "\\f";
          break;
        case '\n':
          out_ += "\\n";
          break;
        case '\r':
          out_ += "\\r";
          break;
        case '\t':
          out_ += "\\t";
          break;
        default: {
          constexpr char kHex[] = "0123456789abcdef";
          out_ += "\\u00";
          out_ += kHex[c >> 4];
          out_ += kHex[c & 0xF];
        }
      }
    }
    out_.append(text.substr(plain));
    out_ += '"';
  }

  std::string& out_;
  std::vector<bool> empty_;  // per container open: nothing in it yet
  bool keyed_ = false;       // a key was written and waits for its value
};

// The JSON text of a whole number.
std::string whole_text(long long number) {
  char text[24];
  const auto result = std::to_chars(text, text + sizeof text, number);
  return std::string(text, static_cast<size_t>(result.ptr - text));
}

// One row of reach.csv.
struct ReachRecord {
  int week;      // 1..N
  int team;      // index into SiteModel::teams
  int category;  // index into kCategoryTable
  const SiteReach* reach;
};

std::vector<ReachRecord> reach_records(const SiteModel& model) {
  std::vector<ReachRecord> records;
  for (size_t w = 0; w < model.standings.size(); ++w) {
    const int week = static_cast<int>(w + 1);
    const auto& reach = model.standings[w].reach;
    if (reach.empty()) continue;
    for (int team : entrants(model, week)) {
      for (int c = 0; c < kCategories; ++c) {
        records.push_back({week, team, c, &reach[static_cast<size_t>(team)][c]});
      }
    }
  }
  return records;
}

// The text of an optional figure; empty when there is none.
template <typename T, typename Format>
std::string optional_text(const std::optional<T>& value, Format format) {
  return value ? format(*value) : std::string();
}

// The JSON texts of figures: the value the CSV text shows, counts as whole numbers. Figures
// repeat a great deal (rank points, totals, counts), so the text of each is kept once made.
class JsonFigures {
 public:
  std::string_view text(double value, int decimals) {
    const auto bits = std::bit_cast<uint64_t>(value);
    Entry& entry = entries_[((bits * 0x9E3779B97F4A7C15u) >> 54 ^ static_cast<uint64_t>(decimals)) %
                            entries_.size()];
    if (!entry.used || entry.bits != bits || entry.decimals != decimals) {
      entry = {true, bits, decimals, made(value, decimals)};
    }
    return entry.text;
  }

 private:
  struct Entry {
    bool used = false;
    uint64_t bits = 0;
    int decimals = 0;
    std::string text;
  };

  static std::string made(double value, int decimals) {
    const std::string shown = fixed(value, decimals);
    const double figure = std::strtod(shown.c_str(), nullptr);
    if (decimals == 0 && figure >= -9.0e15 && figure <= 9.0e15) {
      return whole_text(static_cast<long long>(figure));
    }
    if (!std::isfinite(figure)) return "null";
    // The library's own shortest form, so that the figures read as it writes them.
    char text[64];
    const char* end = nlohmann::detail::to_chars(text, text + sizeof text, figure);
    return std::string(text, static_cast<size_t>(end - text));
  }

  std::vector<Entry> entries_ = std::vector<Entry>(1024);
};

}  // namespace

std::string standings_csv(const SiteModel& model) {
  const std::vector<StandingRecord> records = standing_records(model);
  std::string out = kStandingsCsvHeader;
  out += kLineEnd;
  out.reserve(out.size() + records.size() * 160);
  // Each week's "N,date," and each team's "code,name" once, as every row of theirs shows them.
  std::vector<std::string> weeks;
  for (size_t w = 0; w < model.weeks.size(); ++w) {
    std::string& fields = weeks.emplace_back(std::to_string(w + 1));
    fields += ',';
    append_csv_field(fields, model.weeks[w].date);
    fields += ',';
  }
  std::vector<std::string> teams;
  for (const SiteTeam& team : model.teams) {
    std::string& fields = teams.emplace_back();
    append_csv_field(fields, team.code);
    fields += ',';
    append_csv_field(fields, team.name);
  }
  for (const StandingRecord& record : records) {
    out += record.scope;
    out += ',';
    out += weeks[record.week - 1];
    out += teams[record.team];
    for (int c = 0; c < kCategories; ++c) {
      out += ',';
      out += category_value(c, record.row->values[c]);
    }
    for (int c = 0; c < kCategories; ++c) {
      out += ',';
      out += points(record.row->points[c]);
    }
    out += ',';
    out += points(record.row->total);
    out += ',';
    out += std::to_string(record.place);
    out += kLineEnd;
  }
  return out;
}

std::string reach_csv(const SiteModel& model) {
  std::string out = kReachCsvHeader;
  out += kLineEnd;
  for (const ReachRecord& record : reach_records(model)) {
    const SiteReach& reach = *record.reach;
    const int c = record.category;
    auto value_text = [c](double value) { return category_value(c, value); };
    auto points_text = [](double value) { return points(value); };
    auto count_text = [](int count) { return std::to_string(count); };
    out += std::to_string(record.week);
    out += ',';
    append_csv_field(out, model.teams[record.team].code);
    out += ',';
    out += kCategoryTable[c].name;
    for (const std::string& field :
         {value_text(reach.value), optional_text(reach.ahead, value_text),
          std::to_string(reach.ahead_teams.size()), optional_text(reach.need, count_text),
          optional_text(reach.gain_points, points_text), optional_text(reach.behind, value_text),
          std::to_string(reach.behind_teams.size()), optional_text(reach.cushion, count_text),
          optional_text(reach.points_at_risk, points_text)}) {
      out += ',';
      out += field;
    }
    out += kLineEnd;
  }
  return out;
}

std::string standings_json(const SiteModel& model) {
  const std::vector<StandingRecord> records = standing_records(model);
  std::string out;
  out.reserve(1024 + model.teams.size() * 128 + records.size() * 512);
  JsonWriter json(out);
  json.begin_object();
  json.key("league");
  json.value(utf8_text(model.league_name));
  json.key("current_week");
  json.number(whole_text(static_cast<long long>(model.weeks.size())));
  json.key("season_weeks");
  json.number(whole_text(model.season_weeks));
  json.key("weeks");
  json.begin_array();
  for (size_t w = 0; w < model.weeks.size(); ++w) {
    json.begin_object();
    json.key("week");
    json.number(whole_text(static_cast<long long>(w) + 1));
    json.key("date");
    json.value(utf8_text(model.weeks[w].date));
    json.end_object();
  }
  json.end_array();
  json.key("teams");
  json.begin_array();
  for (const SiteTeam& team : model.teams) {
    json.begin_object();
    json.key("team");
    json.value(utf8_text(team.code));
    json.key("team_name");
    json.value(utf8_text(team.name));
    json.key("owner");
    json.value(utf8_text(team.owner));
    json.key("first_week");
    json.number(whole_text(team.first_week));
    json.end_object();
  }
  json.end_array();
  json.key("rows");
  json.begin_array();
  // The texts of the weeks and teams, made once.
  std::vector<std::string> dates;
  for (const SiteWeek& week : model.weeks) dates.push_back(utf8_text(week.date));
  std::vector<std::string> codes, names;
  for (const SiteTeam& team : model.teams) {
    codes.push_back(utf8_text(team.code));
    names.push_back(utf8_text(team.name));
  }
  JsonFigures figures;
  for (const StandingRecord& record : records) {
    json.begin_object();
    json.key("scope");
    json.value(std::string_view(record.scope));
    json.key("week");
    json.number(whole_text(record.week));
    json.key("date");
    json.value(dates[record.week - 1]);
    json.key("team");
    json.value(codes[record.team]);
    json.key("team_name");
    json.value(names[record.team]);
    for (int c = 0; c < kCategories; ++c) {
      json.key(kCategoryTable[c].name);
      json.number(figures.text(record.row->values[c], kCategoryTable[c].decimals));
    }
    for (int c = 0; c < kCategories; ++c) {
      json.key(kCategoryTable[c].points_key);
      json.number(figures.text(record.row->points[c], 1));
    }
    json.key("total");
    json.number(figures.text(record.row->total, 1));
    json.key("place");
    json.number(whole_text(record.place));
    json.end_object();
  }
  json.end_array();
  json.key("reach");
  json.begin_array();
  const auto optional_figure = [&](const auto& value, int decimals) {
    if (value) {
      json.number(figures.text(static_cast<double>(*value), decimals));
    } else {
      json.number("null");
    }
  };
  for (const ReachRecord& record : reach_records(model)) {
    const SiteReach& reach = *record.reach;
    const int decimals = kCategoryTable[record.category].decimals;
    json.begin_object();
    json.key("week");
    json.number(whole_text(record.week));
    json.key("team");
    json.value(codes[record.team]);
    json.key("category");
    json.value(std::string_view(kCategoryTable[record.category].name));
    json.key("value");
    json.number(figures.text(reach.value, decimals));
    json.key("ahead");
    optional_figure(reach.ahead, decimals);
    json.key("teams_ahead");
    json.number(whole_text(static_cast<long long>(reach.ahead_teams.size())));
    json.key("need");
    optional_figure(reach.need, 0);
    json.key("gain_points");
    optional_figure(reach.gain_points, 1);
    json.key("behind");
    optional_figure(reach.behind, decimals);
    json.key("teams_behind");
    json.number(whole_text(static_cast<long long>(reach.behind_teams.size())));
    json.key("cushion");
    optional_figure(reach.cushion, 0);
    json.key("points_at_risk");
    optional_figure(reach.points_at_risk, 1);
    // Added after the keys of reach.csv: the figures that count ties.
    json.key("tie_need");
    optional_figure(reach.tie_need, 0);
    json.key("tie_gain_points");
    optional_figure(reach.tie_gain_points, 1);
    json.key("one_less_points");
    optional_figure(reach.one_less_points, 1);
    json.end_object();
  }
  json.end_array();
  json.end_object();
  out += '\n';
  return out;
}

}  // namespace site
