/*
 * Turns a SiteModel into the texts of two CSV files and a JSON document that holds the rows of
 * both. Standings rows come from standing_records and reach rows from reach_records, so CSV and
 * JSON list the same records in the same order. The functions build strings in memory and leave
 * writing them to the caller. site_writer.cpp checks the model first and may run them on several
 * threads at once, so they must only read the model.
 */
#include "site/standings_files.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "site/numbers.h"
#include "site/places.h"
#include "site/utf8.h"

namespace site {

// The column order is fixed by the appends in standings_csv. The category names are spelled out
// here while the rows loop over kSiteCategories, so a change of categories must be made here too.
const char* const kStandingsCsvHeader =
    "scope,week,date,team,team_name,Avg,HR,RBI,SB,W,Sv,ERA,Ratio,Avg_pts,HR_pts,RBI_pts,SB_pts,"
    "W_pts,Sv_pts,ERA_pts,Ratio_pts,total,place";

const char* const kReachCsvHeader =
    "week,team,category,value,ahead,teams_ahead,need,gain_points,behind,teams_behind,cushion,"
    "points_at_risk";

namespace {

constexpr const char* kLineEnd = "\r\n";  // CSV records end in CR LF, as spreadsheets expect

// Quotes the field only if it holds a comma, a quote or a line break, and doubles inner quotes: Al
// "Ace", Jr becomes "Al ""Ace"", Jr".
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

// A figure in JSON holds the value its CSV text shows; counts are integers.
nlohmann::json json_figure(double value, int decimals) {
  // Going through text and back does the rounding, so a figure shown as 0.286 is stored as 0.286
  // and not with its further digits.
  const std::string text = fixed(value, decimals);
  if (decimals == 0) {
    const double whole = std::strtod(text.c_str(), nullptr);
    // Within this range, just under 2^53, a double holds whole numbers exactly and the cast cannot
    // overflow. An integer prints as 12, a double as 12.0. NaN fails both comparisons and stays a
    // double.
    if (whole >= -9.0e15 && whole <= 9.0e15) return static_cast<long long>(whole);
    return whole;
  }
  return std::strtod(text.c_str(), nullptr);
}

// One row of reach.csv.
struct ReachRecord {
  int week;      // 1..N
  int team;      // index into SiteModel::teams
  int category;  // index into kSiteCategoryNames
  // Points into the model, so a record must not outlive it.
  const SiteReach* reach;
};

std::vector<ReachRecord> reach_records(const SiteModel& model) {
  std::vector<ReachRecord> records;
  for (size_t w = 0; w < model.standings.size(); ++w) {
    const int week = static_cast<int>(w + 1);
    const auto& reach = model.standings[w].reach;
    // validate_model lets a week have no reach figures; indexing its empty list by team would read
    // past the end.
    if (reach.empty()) continue;
    for (int team : entrants(model, week)) {
      for (int c = 0; c < kSiteCategories; ++c) {
        // Rows of reach are indexed by team, not by position among the entrants.
        records.push_back({week, team, c, &reach[static_cast<size_t>(team)][c]});
      }
    }
  }
  return records;
}

// The text of an optional figure; empty when there is none.
template <typename T, typename Format>
std::string optional_text(const std::optional<T>& value, Format format) {
  // An empty field keeps "none" apart from a real 0.
  return value ? format(*value) : std::string();
}

template <typename T>
nlohmann::ordered_json optional_json(const std::optional<T>& value, int decimals) {
  // Becomes JSON null, the counterpart of the empty CSV field.
  if (!value) return nullptr;
  return json_figure(static_cast<double>(*value), decimals);
}

}  // namespace

std::string standings_csv(const SiteModel& model) {
  std::string out = kStandingsCsvHeader;
  out += kLineEnd;
  for (const StandingRecord& record : standing_records(model)) {
    const SiteTeam& team = model.teams[record.team];
    out += record.scope;
    out += ',';
    out += std::to_string(record.week);
    out += ',';
    // Weeks count from 1 and the vector from 0, so week 1 reads weeks[0].
    append_csv_field(out, model.weeks[record.week - 1].date);
    out += ',';
    append_csv_field(out, team.code);
    out += ',';
    append_csv_field(out, team.name);
    // All values come before all points, as in the header, hence two loops.
    for (int c = 0; c < kSiteCategories; ++c) {
      out += ',';
      out += category_value(c, record.row->values[c]);
    }
    for (int c = 0; c < kSiteCategories; ++c) {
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
    // Binds the category, so that optional_text can call it with the figure alone.
    auto value_text = [c](double value) { return category_value(c, value); };
    auto points_text = [](double value) { return points(value); };
    auto count_text = [](int count) { return std::to_string(count); };
    out += std::to_string(record.week);
    out += ',';
    append_csv_field(out, model.teams[record.team].code);
    out += ',';
    out += kSiteCategoryNames[c];
    // These nine fields must keep the header's order from value to points_at_risk. The lists of
    // teams are written as their sizes.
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
  using nlohmann::ordered_json;
  ordered_json document;
  document["league"] = utf8_text(model.league_name);
  document["current_week"] = model.weeks.size();
  document["season_weeks"] = model.season_weeks;
  // ordered_json keeps its keys in a vector, so adding a key can move the earlier values. This
  // reference must be finished with before "teams" is added; the same goes for the arrays below.
  ordered_json& weeks = document["weeks"] = ordered_json::array();
  for (size_t w = 0; w < model.weeks.size(); ++w) {
    weeks.push_back({{"week", w + 1}, {"date", utf8_text(model.weeks[w].date)}});
  }
  ordered_json& teams = document["teams"] = ordered_json::array();
  for (const SiteTeam& team : model.teams) {
    teams.push_back({{"team", utf8_text(team.code)},
                     {"team_name", utf8_text(team.name)},
                     {"owner", utf8_text(team.owner)},
                     {"first_week", team.first_week}});
  }
  ordered_json& rows = document["rows"] = ordered_json::array();
  for (const StandingRecord& record : standing_records(model)) {
    const SiteTeam& team = model.teams[record.team];
    ordered_json row;
    row["scope"] = record.scope;
    row["week"] = record.week;
    row["date"] = utf8_text(model.weeks[record.week - 1].date);
    row["team"] = utf8_text(team.code);
    row["team_name"] = utf8_text(team.name);
    for (int c = 0; c < kSiteCategories; ++c) {
      row[kSiteCategoryNames[c]] = json_figure(record.row->values[c], category_decimals(c));
    }
    for (int c = 0; c < kSiteCategories; ++c) {
      // Keys match the CSV column names, such as HR and HR_pts.
      row[std::string(kSiteCategoryNames[c]) + "_pts"] = json_figure(record.row->points[c], 1);
    }
    row["total"] = json_figure(record.row->total, 1);
    row["place"] = record.place;
    rows.push_back(std::move(row));
  }
  ordered_json& reach_rows = document["reach"] = ordered_json::array();
  for (const ReachRecord& record : reach_records(model)) {
    const SiteReach& reach = *record.reach;
    const int decimals = category_decimals(record.category);
    ordered_json row;
    row["week"] = record.week;
    row["team"] = utf8_text(model.teams[record.team].code);
    row["category"] = kSiteCategoryNames[record.category];
    row["value"] = json_figure(reach.value, decimals);
    row["ahead"] = optional_json(reach.ahead, decimals);
    row["teams_ahead"] = reach.ahead_teams.size();
    row["need"] = optional_json(reach.need, 0);
    row["gain_points"] = optional_json(reach.gain_points, 1);
    row["behind"] = optional_json(reach.behind, decimals);
    row["teams_behind"] = reach.behind_teams.size();
    row["cushion"] = optional_json(reach.cushion, 0);
    row["points_at_risk"] = optional_json(reach.points_at_risk, 1);
    reach_rows.push_back(std::move(row));
  }
  // Indents by one tab a level and leaves non-ASCII text unescaped. With the replace handler,
  // invalid UTF-8 becomes a replacement character where dump would otherwise throw.
  return document.dump(1, '\t', false, ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace site
