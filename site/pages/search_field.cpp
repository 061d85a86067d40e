/*
 * Writes the markup of the player search and the data file behind it. The data goes out as
 * parallel columns rather than one object per player: position i in each column belongs to
 * model.players[i]. Clubs, positions and statuses are held as numbers into lists of distinct
 * texts, so players_script first walks the players to fill those lists and only then writes them,
 * followed by the columns.
 */
#include "site/pages/search_field.h"

#include <charconv>
#include <utility>

#include "site/pages/file_names.h"
#include "site/pages/numbers.h"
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
  // The root goes before the script's name, so a page one folder down, with root "../", asks for
  // "../search.js".
  out += root;
  out += kSearchScript;
  out += "\" defer></script>\n";
}

namespace {

// What the search shows of his standing: the state of the stint holding him, or his availability,
// then his status word.
std::string status_of(const SitePlayer& player, int* team) {
  *team = -1;
  std::string text;
  // A released stint is passed over; among the others the last in the list wins, as each
  // overwrites team and text.
  for (const SiteStint& stint : player.stints) {
    if (stint.state == SiteStintState::kReleased) continue;
    *team = stint.team;
    text = stint.state == SiteStintState::kActive ? "Active" : "Reserve";
  }
  // Availability counts only when no stint set a team: a player with an open stint reads Active or
  // Reserve whatever his availability says.
  if (*team < 0) {
    switch (player.availability) {
      case SiteAvailability::kFree:
        text = "Free agent";
        break;
      case SiteAvailability::kRostered:
        text = "Rostered";
        break;
      case SiteAvailability::kHidden:
        text = "Hidden";
        break;
      case SiteAvailability::kCarriedOver:
        text = "Carried over";
        break;
    }
  }
  if (!player.status.empty()) text += ", " + player.status;
  return text;
}

void append_numbers(std::string& out, const std::vector<long long>& numbers) {
  out += '[';
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) out += ',';
    append_number(out, numbers[i]);
  }
  out += ']';
}

}  // namespace

std::string players_script(const SiteModel& model, const std::vector<std::string>& team_files) {
  // Numbers follow first appearance: clubs A, B, A give 0, 1, 0 and the list [A, B].
  SharedTexts clubs, positions, statuses;
  const size_t count = model.players.size();
  std::vector<long long> club_of(count), positions_of(count), team_of(count),
      status_of_player(count);
  for (size_t i = 0; i < count; ++i) {
    const SitePlayer& player = model.players[i];
    club_of[i] = static_cast<long long>(clubs.number(player.mlb_team));
    positions_of[i] = static_cast<long long>(positions.number(player.positions));
    int team;
    // This call sets team, so it has to come before team is read below.
    status_of_player[i] = static_cast<long long>(statuses.number(status_of(player, &team)));
    team_of[i] = team;
  }
  std::string out;
  out.reserve(512 + count * 48);
  out +=
      "// The league's players, for the search field of every page. Written by diamax-site.\n"
      "window.diamaxPlayers = {\"teams\":";
  // Teams go out in model order, because the team column holds indexes into model.teams.
  append_team_list(out, model.teams, team_files);
  out += ",\n\"clubs\":";
  clubs.append_json(out);
  out += ",\n\"positions\":";
  positions.append_json(out);
  out += ",\n\"statuses\":";
  statuses.append_json(out);
  for (const char* field : {"name", "key"}) {
    out += ",\n\"";
    out += field;
    out += "\":[";
    // The first letter tells the two fields apart, so a further field starting with n would be
    // written as names.
    const bool names = field[0] == 'n';
    for (size_t i = 0; i < count; ++i) {
      if (i > 0) out += ',';
      const SitePlayer& player = model.players[i];
      append_script_string(out, names ? player.name : player.page_key);
    }
    out += ']';
  }
  // Pointers keep the four columns from being copied into the list.
  for (const auto& [field, numbers] :
       {std::pair{"club", &club_of}, std::pair{"pos", &positions_of}, std::pair{"team", &team_of},
        std::pair{"status", &status_of_player}}) {
    out += ",\n\"";
    out += field;
    out += "\":";
    append_numbers(out, *numbers);
  }
  out += "};\n";
  return out;
}

}  // namespace site
