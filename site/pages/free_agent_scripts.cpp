/*
 * Writes three JSON texts by hand and wraps each as a script that sets one global. Every builder
 * takes its players from table_of, batters first and then pitchers, so entry i of each list within
 * a table is the same player. No list carries a player's name or number to check against: the
 * position alone ties a value to its player, and a change of order or a skipped player in one list
 * would shift its values onto others.
 */
#include "site/pages/free_agent_scripts.h"

#include <algorithm>
#include <charconv>
#include <span>

#include "site/pages/free_agent_columns.h"
#include "site/pages/numbers.h"
#include "site/pages/script_text.h"

namespace site {

namespace {

// The free agents of one table, batters or pitchers, in the model's order.
std::vector<const SiteFreeAgent*> table_of(const SiteModel& model, bool pitchers) {
  // The pointers lead into model.free_agents, so they hold only while that vector is unchanged.
  std::vector<const SiteFreeAgent*> players;
  for (const SiteFreeAgent& player : model.free_agents) {
    if (player.pitcher == pitchers) players.push_back(&player);
  }
  return players;
}

// `"key":[value_of(p) for every player p]`.
template <typename ValueOf>
void append_list(std::string& out, const char* key,
                 const std::vector<const SiteFreeAgent*>& players, const ValueOf& value_of) {
  out += '"';
  out += key;
  out += "\":[";
  for (size_t i = 0; i < players.size(); ++i) {
    if (i > 0) out += ',';
    // value_of returns nothing: it must append its one JSON value to the same string as out, or
    // the commas and brackets end up around nothing.
    value_of(*players[i]);
  }
  out += ']';
}

// The script that sets `global` to the JSON `json`. The JSON goes in a string literal for
// JSON.parse, which reads it faster than the engine reads an object literal; its strings are
// script strings already, so only its backslashes and line ends need escaping.
std::string script_of(const char* what, const char* global, const std::string& json) {
  std::string out;
  out.reserve(json.size() + json.size() / 16 + 256);
  out += "// ";
  out += what;
  out += ", for the free-agent page. Written by diamax-site.\nwindow.";
  out += global;
  out += " = JSON.parse('";
  for (const char c : json) {
    // The literal is decoded twice, first by the script engine and then by JSON.parse. A backslash
    // written once would be used up by the engine, and JSON.parse would miss its escape.
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  out += "');\n";
  return out;
}

}  // namespace

std::string free_agent_values_script(const SiteModel& model) {
  const size_t teams = model.valued_teams.size();
  std::string out;
  out.reserve(256 + model.free_agents.size() * teams * 3);
  out += "{\"teams\":[";
  for (size_t t = 0; t < teams; ++t) {
    if (t > 0) out += ',';
    // valued_teams holds indexes into teams. The rows below follow the order of valued_teams, so
    // row t belongs to code t here.
    append_script_string(out, model.teams[static_cast<size_t>(model.valued_teams[t])].code);
  }
  out += ']';
  for (const bool pitchers : {false, true}) {
    const std::vector<const SiteFreeAgent*> players = table_of(model, pitchers);
    out += pitchers ? ",\n\"pitchers\":[" : ",\n\"batters\":[";
    for (size_t t = 0; t < teams; ++t) {
      if (t > 0) out += ",\n";
      out += '[';
      for (size_t i = 0; i < players.size(); ++i) {
        if (i > 0) out += ',';
        const std::vector<double>& values = players[i]->values;
        // Points come in halves: their double is whole.
        append_number(out, t < values.size() ? static_cast<long long>(values[t] * 2) : 0);
      }
      out += ']';
    }
    out += ']';
  }
  out += '}';
  return script_of("What each free agent is worth to each team", "diamaxFreeAgentValues", out);
}

std::string free_agent_recent_script(const SiteModel& model) {
  const int weeks = static_cast<int>(model.weeks.size());
  // Before the first week there are no spans, so the loops below leave empty arrays and never read
  // the recent figures.
  const size_t spans = weeks > 0 ? kRecentWeeks.size() : 0;
  std::string out;
  out.reserve(256 + model.free_agents.size() * spans * 40);
  out += "{\"spans\":[";
  for (size_t s = 0; s < spans; ++s) {
    if (s > 0) out += ',';
    // After 10 weeks a span of 4 runs from week 7 to 10. After 3 weeks it would start at 0, so it
    // is held to week 1.
    out += "{\"weeks\":" + std::to_string(kRecentWeeks[s]) +
           ",\"first\":" + std::to_string(std::max(1, weeks - kRecentWeeks[s] + 1)) +
           ",\"last\":" + std::to_string(weeks) + '}';
  }
  out += ']';
  for (const bool pitchers : {false, true}) {
    const std::vector<const SiteFreeAgent*> players = table_of(model, pitchers);
    const std::span<const FigureColumn> columns = columns_of(pitchers);
    out += pitchers ? ",\n\"pitchers\":[" : ",\n\"batters\":[";
    for (size_t s = 0; s < spans; ++s) {
      out += s > 0 ? ",\n{" : "{";
      for (size_t c = 0; c < columns.size(); ++c) {
        if (c > 0) out += ",\n";
        // Both bat_recent and pitch_recent are indexed for every player, batter or pitcher, so
        // each needs an entry per span, in the order of kRecentWeeks.
        append_list(out, columns[c].name, players, [&](const SiteFreeAgent& player) {
          append_number(out,
                        figure_value(columns[c], player.bat_recent[s], player.pitch_recent[s]));
        });
      }
      out += '}';
    }
    out += ']';
  }
  out += '}';
  return script_of("The free agents' figures of recent weeks", "diamaxFreeAgentRecent", out);
}

std::string free_agent_links_script(const SiteModel& model) {
  std::string out;
  out.reserve(256 + model.free_agents.size() * 24);
  out += '{';
  for (const bool pitchers : {false, true}) {
    if (pitchers) out += ",\n";
    append_list(out, pitchers ? "pitchers" : "batters", table_of(model, pitchers),
                [&](const SiteFreeAgent& player) { append_script_string(out, player.page_key); });
  }
  out += '}';
  return script_of("The key of each free agent's page", "diamaxFreeAgentLinks", out);
}

}  // namespace site
