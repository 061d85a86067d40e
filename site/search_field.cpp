/*
 * Builds both halves of the player search: the HTML of the field, and the script of data it looks
 * players up in. players_script gathers free agents and rostered players into one list of entries,
 * sorts it by folded name, then writes it as parallel arrays. Statuses and teams are written once
 * and referred to by index, which keeps the script small. The entries point into the model, so it
 * must stay alive and unchanged until the text is built.
 */
#include "site/search_field.h"

#include <algorithm>
#include <map>

#include "site/file_names.h"
#include "site/script_text.h"

namespace site {

const char* const kSearchScript = "search.js";
const char* const kPlayersScript = "players.js";

void append_search_field(std::string& out, std::string_view root) {
  out +=
      "<div id=\"player-search\" class=\"search\" role=\"search\" hidden>"
      "<label for=\"player-search-q\" class=\"visually-hidden\">Find a player by name</label>"
      "<input id=\"player-search-q\" type=\"search\" placeholder=\"Find a player\" "
      "autocomplete=\"off\" spellcheck=\"false\" aria-controls=\"player-search-results\" "
      "aria-describedby=\"player-search-status\">"
      "<div id=\"player-search-panel\" class=\"search-panel\" hidden>"
      "<p id=\"player-search-status\" class=\"search-status\" aria-live=\"polite\"></p>"
      "<ul id=\"player-search-results\" class=\"search-results\"></ul></div></div>\n"
      "<script src=\"";
  // `root` goes in as it stands, directly before the file name, so it must be empty or end in a
  // slash. With defer the script runs after the page is parsed, when the field exists.
  out += root;
  out += kSearchScript;
  out += "\" defer></script>\n";
}

namespace {

struct Entry {
  std::string key;  // the name folded to lower case, for the order
  const std::string* name;
  const std::string* club;
  int status;
  int where;  // a team's index, or -1 - the free agent's index
};

// Strictly less, so entries with equal keys count as ties and the stable sorts keep their order.
bool by_key(const Entry& a, const Entry& b) {
  return a.key < b.key;
}

// Sorts [first, last) by key, stably, by merging its sorted runs pairwise.
void merge_runs(std::vector<Entry>::iterator first, std::vector<Entry>::iterator last) {
  std::vector<std::vector<Entry>::iterator> bounds = {first};
  for (auto it = first; it != last; ++it) {
    // A run ends where a key is smaller than the one before it; equal keys stay together. Keys a c
    // b d give the bounds 0, 2 and 4.
    if (it != first && by_key(*it, *(it - 1))) bounds.push_back(it);
  }
  bounds.push_back(last);
  // Each pass merges neighbouring runs and about halves their number. Two bounds mean a single
  // run, or an empty range, and nothing is left to do.
  while (bounds.size() > 2) {
    std::vector<std::vector<Entry>::iterator> merged = {bounds[0]};
    size_t r = 0;
    for (; r + 2 < bounds.size(); r += 2) {
      std::inplace_merge(bounds[r], bounds[r + 1], bounds[r + 2], by_key);
      merged.push_back(bounds[r + 2]);
    }
    // With an odd number of runs the last has no partner, and its end must be carried over. Three
    // runs have bounds 0 to 3: the first two merge, leaving bounds 0, 2 and 3.
    if (r + 1 < bounds.size()) merged.push_back(bounds[r + 1]);
    bounds = std::move(merged);
  }
}

// Folds ASCII letters only; the bytes of other UTF-8 characters stay, and sort by value after
// every ASCII letter.
std::string folded(const std::string& name) {
  std::string key = name;
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

// `field` is written unescaped, so it must be a plain name; the texts are escaped.
void append_list(std::string& out, const char* field, const std::vector<std::string>& texts) {
  out += '"';
  out += field;
  out += "\":[";
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += ',';
    append_script_string(out, texts[i]);
  }
  out += ']';
}

}  // namespace

std::string players_script(const SiteModel& model, const std::vector<std::string>& team_files) {
  // Free agents take index 0 below without a lookup, so their status must stay first.
  std::vector<std::string> statuses = {"Free agent"};
  std::map<std::string, int> status_index = {{statuses[0], 0}};
  const auto status_of = [&](const std::string& text) {
    // The next index is the vector's size before the push, which keeps map and vector in step: the
    // first new status gets 1.
    auto [it, added] = status_index.try_emplace(text, static_cast<int>(statuses.size()));
    if (added) statuses.push_back(text);
    return it->second;
  };

  std::vector<Entry> entries;
  entries.reserve(model.free_agents.size() + model.teams.size() * 40);
  for (size_t i = 0; i < model.free_agents.size(); ++i) {
    const SiteFreeAgent& player = model.free_agents[i];
    // Free agent 0 becomes -1 and free agent 1 becomes -2, so none collides with team 0. The same
    // formula, -1 - where, gives the index back.
    entries.push_back(
        {folded(player.name), &player.name, &player.mlb_team, 0, -1 - static_cast<int>(i)});
  }
  for (size_t t = 0; t < model.teams.size(); ++t) {
    const SiteTeam& team = model.teams[t];
    for (const auto* lines : {&team.roster, &team.reserve}) {
      const std::string kind = lines == &team.roster ? "Active" : "Reserve";
      for (const SiteRosterLine& line : *lines) {
        const int status = status_of(line.status.empty() ? kind : kind + ", " + line.status);
        entries.push_back(
            {folded(line.player), &line.player, &line.mlb_team, status, static_cast<int>(t)});
      }
    }
  }
  // The free agents come first, in a few runs in name order (the list goes position by
  // position), so merging the runs sorts them; the few rostered players are sorted apart and
  // merged in.
  const auto rostered = entries.begin() + static_cast<std::ptrdiff_t>(model.free_agents.size());
  merge_runs(entries.begin(), rostered);
  std::stable_sort(rostered, entries.end(), by_key);
  // On equal keys the free agent comes before the rostered player, as the merge favours its first
  // range.
  std::inplace_merge(entries.begin(), rostered, entries.end(), by_key);

  std::string out;
  out.reserve(256 + entries.size() * 32);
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
    // `team_files` runs parallel to model.teams and must have a name for each team.
    append_script_string(out, "teams/" + url_of(team_files[t]) + ".html");
    out += ']';
  }
  out += "],\n";
  append_list(out, "statuses", statuses);
  // Position i in name, club, status and where is the same player, so all four loops must walk the
  // entries in one order.
  out += ",\n\"name\":[";
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) out += ',';
    append_script_string(out, *entries[i].name);
  }
  out += "],\n\"club\":[";
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) out += ',';
    append_script_string(out, *entries[i].club);
  }
  out += "],\n\"status\":[";
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) out += ',';
    out += std::to_string(entries[i].status);
  }
  out += "],\n\"where\":[";
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) out += ',';
    out += std::to_string(entries[i].where);
  }
  out += "]};\n";
  return out;
}

}  // namespace site
