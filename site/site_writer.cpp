#include "site/site_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "site/assets.h"
#include "site/file_names.h"
#include "site/free_agents_page.h"
#include "site/index_page.h"
#include "site/moves_page.h"
#include "site/search_field.h"
#include "site/standings_files.h"
#include "site/team_page.h"

namespace {

bool write_file(const std::filesystem::path& path, std::string_view content, std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    *error = "cannot create " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
  const int saved = errno;
  if (std::fclose(file) != 0 || !written) {
    *error = "cannot write " + path.string() + ": " + std::strerror(written ? errno : saved);
    return false;
  }
  return true;
}

}  // namespace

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
  }
  for (const SiteTeam& team : model.teams) {
    if (team.first_week < 1) {
      return "team " + team.code + " takes part from week " + std::to_string(team.first_week) +
             ", before the first";
    }
  }
  for (const SiteMove& move : model.moves) {
    if (move.team < 0 || static_cast<size_t>(move.team) >= model.teams.size()) {
      return "a move of " + move.player + " names team " + std::to_string(move.team) +
             ", which does not exist";
    }
  }
  return "";
}

bool write_site(const SiteModel& model, const std::string& folder, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  *error = validate_model(model);
  if (!error->empty()) return false;

  std::vector<std::string> codes;
  for (const SiteTeam& team : model.teams) codes.push_back(team.code);
  const std::vector<std::string> team_files = site::team_file_names(codes);

  const std::filesystem::path root(folder);
  const std::filesystem::path teams = root / "teams";
  std::error_code failure;
  if (!std::filesystem::create_directory(teams, failure) && failure) {
    *error = "cannot create " + teams.string() + ": " + failure.message();
    return false;
  }
  for (size_t t = 0; t < model.teams.size(); ++t) {
    if (!write_file(teams / (team_files[t] + ".html"), site::team_page(model, t, team_files),
                    error)) {
      return false;
    }
  }
  return write_file(root / "index.html", site::index_page(model, team_files), error) &&
         write_file(root / "free-agents.html", site::free_agents_page(model), error) &&
         write_file(root / "moves.html", site::moves_page(model, team_files), error) &&
         write_file(root / "standings.csv", site::standings_csv(model), error) &&
         write_file(root / "standings.json", site::standings_json(model), error) &&
         write_file(root / "style.css", site::kStyleSheet, error) &&
         write_file(root / site::kFreeAgentScript, site::kFreeAgentScriptText, error) &&
         write_file(root / site::kSearchScript, site::kSearchScriptText, error) &&
         write_file(root / site::kPlayersScript, site::players_script(model, team_files), error);
}
