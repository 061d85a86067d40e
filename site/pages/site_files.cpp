/*
 * Builds the list of files that make up a site and checks a model before it is used for that.
 * site_files pairs each path with a function that makes the text when called. The list runs team
 * pages, week pages, the rows of top_files, then player data files; largest_site_files computes
 * positions from that same order, so the two must change together. validate_model has to pass
 * first, since content such as reach_csv indexes the teams and rows directly.
 */
#include "site/pages/site_files.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "site/pages/assets.h"
#include "site/pages/file_names.h"
#include "site/pages/free_agent_scripts.h"
#include "site/pages/free_agents_page.h"
#include "site/pages/html.h"
#include "site/pages/index_page.h"
#include "site/pages/moves_page.h"
#include "site/pages/player_data.h"
#include "site/pages/player_page.h"
#include "site/pages/search_field.h"
#include "site/pages/standings_files.h"
#include "site/pages/team_page.h"
#include "site/pages/week_pages.h"

namespace {

using TeamFiles = std::vector<std::string>;

// A plain function pointer is enough because the lambdas in top_files capture nothing. The name is
// a view, so its characters must outlive the row, as string literals do.
struct TopFile {
  std::string_view name;
  std::string (*content)(const SiteModel& model, const TeamFiles& team_files);
};

// Every file at the top of the site, in the order they are written. A new page is a new row.
std::vector<TopFile> top_files() {
  // A row's position counts: site_files adds the rows in this order, and largest_site_files turns
  // a row's position into one in the whole list.
  return {
      {"index.html", [](const SiteModel& m, const TeamFiles& t) { return site::index_page(m, t); }},
      {"free-agents.html",
       [](const SiteModel& m, const TeamFiles&) { return site::free_agents_page(m); }},
      {"moves.html", [](const SiteModel& m, const TeamFiles& t) { return site::moves_page(m, t); }},
      {"player.html",
       [](const SiteModel& m, const TeamFiles& t) { return site::player_page(m, t); }},
      {"standings.csv",
       [](const SiteModel& m, const TeamFiles&) { return site::standings_csv(m); }},
      {"standings.json",
       [](const SiteModel& m, const TeamFiles&) { return site::standings_json(m); }},
      {"reach.csv", [](const SiteModel& m, const TeamFiles&) { return site::reach_csv(m); }},
      {"style.css",
       [](const SiteModel&, const TeamFiles&) { return std::string(site::kStyleSheet); }},
      {site::kFreeAgentValuesScript,
       [](const SiteModel& m, const TeamFiles&) { return site::free_agent_values_script(m); }},
      {site::kFreeAgentRecentScript,
       [](const SiteModel& m, const TeamFiles&) { return site::free_agent_recent_script(m); }},
      {site::kFreeAgentLinksScript,
       [](const SiteModel& m, const TeamFiles&) { return site::free_agent_links_script(m); }},
      {site::kFreeAgentScript,
       [](const SiteModel&, const TeamFiles&) { return std::string(site::kFreeAgentScriptText); }},
      {site::kRaceScript,
       [](const SiteModel&, const TeamFiles&) { return std::string(site::kRaceScriptText); }},
      {site::kMovesScript,
       [](const SiteModel&, const TeamFiles&) { return std::string(site::kMovesScriptText); }},
      {site::kPageScript,
       [](const SiteModel&, const TeamFiles&) { return std::string(site::kPageScriptText); }},
      {site::kSearchScript,
       [](const SiteModel&, const TeamFiles&) { return std::string(site::kSearchScriptText); }},
      {site::kPlayersScript,
       [](const SiteModel& m, const TeamFiles& t) { return site::players_script(m, t); }},
      {site::kPlayerScript,
       [](const SiteModel&, const TeamFiles&) { return std::string(site::kPlayerScriptText); }},
  };
}

}  // namespace

std::vector<std::string_view> site_file_names() {
  std::vector<std::string_view> names;
  // The views point at the names' characters, not into the rows, so they stay valid once the
  // temporary list is gone.
  for (const TopFile& file : top_files()) names.push_back(file.name);
  return names;
}

// Returns at the first problem found, so a model with several reports one at a time. Week numbers
// in the messages start at 1: standings[0] is week 1.
std::string validate_model(const SiteModel& model) {
  if (model.standings.size() != model.weeks.size()) {
    return "the model has " + std::to_string(model.weeks.size()) + " weeks but standings for " +
           std::to_string(model.standings.size());
  }
  for (size_t w = 0; w < model.standings.size(); ++w) {
    const SiteWeekStandings& standings = model.standings[w];
    if (standings.year.size() != model.teams.size() ||
        standings.week.size() != model.teams.size()) {
      return "the standings of week " + std::to_string(w + 1) + " do not hold one row per team";
    }
    // An empty reach is allowed: the week has no such figures, and reach_records skips it.
    if (!standings.reach.empty() && standings.reach.size() != model.teams.size()) {
      return "the figures within reach of week " + std::to_string(w + 1) +
             " do not hold one row per team";
    }
  }
  for (const SiteTeam& team : model.teams) {
    if (team.first_week < 1) {
      return "team " + team.code + " takes part from week " + std::to_string(team.first_week) +
             ", before the first";
    }
  }
  // Valid numbers run from 0 to one below the team count: with 12 teams, 0 and 11 pass, -1 and 12
  // do not.
  const auto no_team = [&](int team) {
    return team < 0 || static_cast<size_t>(team) >= model.teams.size();
  };
  for (const SiteMove& move : model.moves) {
    if (no_team(move.team)) {
      return "a move of " + move.player + " names team " + std::to_string(move.team) +
             ", which does not exist";
    }
  }
  for (const SitePlayer& player : model.players) {
    for (const SiteStint& stint : player.stints) {
      if (no_team(stint.team)) {
        return "a stint of " + player.name + " names team " + std::to_string(stint.team) +
               ", which does not exist";
      }
    }
  }
  return "";
}

std::vector<SiteFile> site_files(const SiteModel& model) {
  std::vector<std::string> codes;
  for (const SiteTeam& team : model.teams) codes.push_back(team.code);
  // The names are worked out once and shared: each maker that needs them copies the pointer, so
  // the list stays alive after this function has returned.
  const auto team_files = std::make_shared<const TeamFiles>(site::team_file_names(codes));

  std::vector<SiteFile> files;
  const std::string teams(kTeamFolder);
  for (size_t t = 0; t < model.teams.size(); ++t) {
    files.push_back({teams + "/" + (*team_files)[t] + ".html",
                     [&model, team_files, t] { return site::team_page(model, t, *team_files); }});
  }
  for (int w = 1; w <= static_cast<int>(model.weeks.size()); ++w) {
    files.push_back({site::week_file(w),
                     [&model, team_files, w] { return site::week_page(model, w, *team_files); }});
  }
  for (const TopFile& file : top_files()) {
    // The function pointer is copied out of the row, because the rows are a temporary that ends
    // with this loop.
    files.push_back({std::string(file.name), [&model, team_files, content = file.content] {
                       return content(model, *team_files);
                     }});
  }
  // The free-agent page is the largest content by far: its parts are made side by side.
  for (SiteFile& file : files) {
    // make stays set beside the parts, so the page can still be made whole.
    if (file.path == "free-agents.html") file.parts = site::free_agents_page_parts(model);
  }
  // The grouping of players into files is made once here and shared; the maker of file f reads
  // only element f.
  const auto players =
      std::make_shared<const std::vector<std::vector<size_t>>>(site::player_files(model));
  // These come last, so their number does not shift the positions largest_site_files returns.
  for (size_t f = 0; f < players->size(); ++f) {
    files.push_back({site::player_data_file(f), [&model, players, f] {
                       return site::player_data_script(model, f, (*players)[f]);
                     }});
  }
  return files;
}

std::vector<size_t> largest_site_files(const SiteModel& model) {
  const std::string_view largest[] = {"free-agents.html",           "standings.json",
                                      site::kFreeAgentRecentScript, site::kFreeAgentValuesScript,
                                      site::kPlayersScript,         "standings.csv"};
  std::vector<size_t> first;
  // The top files follow one page per team and one per week. With 12 teams and 20 weeks top is 32,
  // so free-agents.html, the second row of top_files, is at 33.
  const size_t top = model.teams.size() + model.weeks.size();
  const std::vector<std::string_view> names = site_file_names();
  for (size_t i = 0; i < names.size(); ++i) {
    // The result follows the order of top_files, not that of largest, and a name that top_files
    // lacks is passed over silently.
    if (std::find(std::begin(largest), std::end(largest), names[i]) != std::end(largest)) {
      first.push_back(top + i);
    }
  }
  return first;
}
