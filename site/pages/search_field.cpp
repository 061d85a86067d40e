#include "site/pages/search_field.h"

#include <utility>

#include "site/pages/file_names.h"
#include "site/pages/script_text.h"

namespace site {

const char* const kSearchScript = "search.js";
const char* const kPlayersScript = "players.js";

void append_search_field(std::string& out, std::string_view root) {
  out +=
      "<div id=\"player-search\" class=\"search\" role=\"search\" hidden>"
      "<label for=\"player-search-q\" class=\"vh\">Find a player by name</label>"
      "<input id=\"player-search-q\" type=\"search\" placeholder=\"Find a player\" "
      "autocomplete=\"off\" spellcheck=\"false\" aria-controls=\"player-search-results\" "
      "aria-describedby=\"player-search-status\">"
      "<div id=\"player-search-panel\" class=\"search-panel\" hidden>"
      "<p id=\"player-search-status\" class=\"search-status\" aria-live=\"polite\"></p>"
      "<ul id=\"player-search-results\" class=\"search-results\"></ul></div></div>\n"
      "<script src=\"";
  out += root;
  out += kSearchScript;
  out += "\" defer></script>\n";
}

std::string players_script(const SiteModel& model, const std::vector<std::string>& team_files) {
  SharedTexts clubs, statuses;
  std::vector<const std::string*> names;
  std::vector<size_t> club_of, team_of, status_of;
  for (const SiteFreeAgent& player : model.free_agents) {
    names.push_back(&player.name);
    club_of.push_back(clubs.number(player.mlb_team));
  }
  for (size_t t = 0; t < model.teams.size(); ++t) {
    const SiteTeam& team = model.teams[t];
    for (const auto* lines : {&team.roster, &team.reserve}) {
      const std::string kind = lines == &team.roster ? "Active" : "Reserve";
      for (const SiteRosterLine& line : *lines) {
        names.push_back(&line.player);
        club_of.push_back(clubs.number(line.mlb_team));
        team_of.push_back(t);
        status_of.push_back(
            statuses.number(line.status.empty() ? kind : kind + ", " + line.status));
      }
    }
  }
  std::string out;
  out.reserve(512 + names.size() * 20);
  out +=
      "// The league's players, for the search field of every page. Written by diamax-site.\n"
      "window.diamaxPlayers = {\"teams\":[";
  for (size_t t = 0; t < model.teams.size(); ++t) {
    if (t > 0) out += ',';
    out += '[';
    append_script_string(out, model.teams[t].name);
    out += ',';
    append_script_string(out, model.teams[t].code);
    out += ',';
    append_script_string(out, team_page_url(team_files[t]));
    out += ']';
  }
  out += "],\n\"free\":" + std::to_string(model.free_agents.size()) + ",\n\"clubs\":";
  clubs.append_json(out);
  out += ",\n\"statuses\":";
  statuses.append_json(out);
  out += ",\n\"name\":[";
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ',';
    append_script_string(out, *names[i]);
  }
  out += ']';
  for (const auto& [field, numbers] : {std::pair{"club", &club_of}, std::pair{"team", &team_of},
                                       std::pair{"status", &status_of}}) {
    out += ",\n\"";
    out += field;
    out += "\":[";
    for (size_t i = 0; i < numbers->size(); ++i) {
      if (i > 0) out += ',';
      out += std::to_string((*numbers)[i]);
    }
    out += ']';
  }
  out += "};\n";
  return out;
}

}  // namespace site
