#include "site/site_writer.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <system_error>

#include "site/assets.h"
#include "site/file_names.h"
#include "site/free_agents_page.h"
#include "site/index_page.h"
#include "site/moves_page.h"
#include "site/search_field.h"
#include "site/standings_files.h"
#include "site/standings_table.h"
#include "site/task_group.h"
#include "site/team_page.h"
#include "site/week_pages.h"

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

using TeamFiles = std::vector<std::string>;

struct SiteFile {
  std::string_view name;
  std::string (*content)(const SiteModel& model, const TeamFiles& team_files);
};

// Every file at the top of the site, in the order they are written. A new page is a new row.
std::vector<SiteFile> site_files() {
  return {
      {"index.html", [](const SiteModel& m, const TeamFiles& t) { return site::index_page(m, t); }},
      {"free-agents.html",
       [](const SiteModel& m, const TeamFiles&) { return site::free_agents_page(m); }},
      {"moves.html", [](const SiteModel& m, const TeamFiles& t) { return site::moves_page(m, t); }},
      {"standings.csv",
       [](const SiteModel& m, const TeamFiles&) { return site::standings_csv(m); }},
      {"standings.json",
       [](const SiteModel& m, const TeamFiles&) { return site::standings_json(m); }},
      {"reach.csv", [](const SiteModel& m, const TeamFiles&) { return site::reach_csv(m); }},
      {"style.css",
       [](const SiteModel&, const TeamFiles&) { return std::string(site::kStyleSheet); }},
      {site::kFreeAgentScript,
       [](const SiteModel&, const TeamFiles&) { return std::string(site::kFreeAgentScriptText); }},
      {site::kRaceScript,
       [](const SiteModel&, const TeamFiles&) { return std::string(site::kRaceScriptText); }},
      {site::kMovesScript,
       [](const SiteModel&, const TeamFiles&) { return std::string(site::kMovesScriptText); }},
      {site::kSearchScript,
       [](const SiteModel&, const TeamFiles&) { return std::string(site::kSearchScriptText); }},
      {site::kPlayersScript,
       [](const SiteModel& m, const TeamFiles& t) { return site::players_script(m, t); }},
  };
}

struct PendingFile {
  std::filesystem::path path;
  std::function<std::string()> make;
};

// Makes the contents of a list of files on a few threads while the caller writes them in order:
// take(i) hands over file i's content once it is made, making contents itself while it waits.
// A content that failed to be made throws from take(), as it would have where it is written.
// Whatever is still unmade when the maker goes is left unmade.
class ContentMaker {
 public:
  ContentMaker(const std::vector<PendingFile>& files, const std::vector<size_t>& first)
      : files_(files),
        order_(order_of(files.size(), first)),
        made_(files.size()),
        failures_(files.size()),
        ready_(files.size(), 0),
        makers_(order_.size(), site::helpers_for(files.size(), kMostHelpers),
                [this](size_t at) { make(order_[at]); }) {}

  std::string take(size_t file) {
    while (!is_ready(file)) {
      if (makers_.run_one()) continue;
      std::unique_lock lock(mutex_);
      made_one_.wait(lock, [&] { return ready_[file] != 0; });
    }
    if (failures_[file]) std::rethrow_exception(failures_[file]);
    return std::move(made_[file]);
  }

 private:
  static constexpr size_t kMostHelpers = 3;

  // The files in the order their contents are made: those of `first`, then the rest.
  static std::vector<size_t> order_of(size_t count, const std::vector<size_t>& first) {
    std::vector<size_t> order = first;
    for (size_t i = 0; i < count; ++i) {
      if (std::find(first.begin(), first.end(), i) == first.end()) order.push_back(i);
    }
    return order;
  }

  bool is_ready(size_t file) {
    const std::lock_guard lock(mutex_);
    return ready_[file] != 0;
  }

  void make(size_t file) {
    std::string content;
    std::exception_ptr failure;
    try {
      content = files_[file].make();
    } catch (...) {
      failure = std::current_exception();
    }
    {
      const std::lock_guard lock(mutex_);
      made_[file] = std::move(content);
      failures_[file] = failure;
      ready_[file] = 1;
    }
    made_one_.notify_all();
  }

  const std::vector<PendingFile>& files_;
  std::vector<size_t> order_;
  std::vector<std::string> made_;
  std::vector<std::exception_ptr> failures_;
  std::vector<char> ready_;
  std::mutex mutex_;
  std::condition_variable made_one_;
  // Last, so that its threads start once the rest is in place and are gone before it goes.
  site::TaskGroup makers_;
};

}  // namespace

std::vector<std::string_view> site_file_names() {
  std::vector<std::string_view> names;
  for (const SiteFile& file : site_files()) names.push_back(file.name);
  return names;
}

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
  for (const SiteMove& move : model.moves) {
    if (move.team < 0 || static_cast<size_t>(move.team) >= model.teams.size()) {
      return "a move of " + move.player + " names team " + std::to_string(move.team) +
             ", which does not exist";
    }
  }
  return "";
}

bool write_site(const SiteModel& model, const std::string& folder, std::string* error,
                const std::function<bool()>& interrupted) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  *error = validate_model(model);
  if (!error->empty()) return false;
  const auto stopped = [&] {
    if (!interrupted || !interrupted()) return false;
    *error = "interrupted";
    return true;
  };

  std::vector<std::string> codes;
  for (const SiteTeam& team : model.teams) codes.push_back(team.code);
  const TeamFiles team_files = site::team_file_names(codes);

  const std::filesystem::path root(folder);
  const std::filesystem::path teams = root / kTeamFolder;
  std::error_code failure;
  if (!std::filesystem::create_directory(teams, failure) && failure) {
    *error = "cannot create " + teams.string() + ": " + failure.message();
    return false;
  }

  // Every file in the order it is written: the team pages, the standings of every week on a page
  // of its own, then the files at the top.
  std::vector<PendingFile> files;
  for (size_t t = 0; t < model.teams.size(); ++t) {
    files.push_back({teams / (team_files[t] + ".html"),
                     [&, t] { return site::team_page(model, t, team_files); }});
  }
  for (int w = 1; w <= static_cast<int>(model.weeks.size()); ++w) {
    files.push_back(
        {root / site::week_file(w), [&, w] { return site::week_page(model, w, team_files); }});
  }
  // The largest files are made first, so that no thread is left with one at the end.
  const std::string_view largest[] = {"free-agents.html", "standings.json", site::kPlayersScript,
                                      "standings.csv"};
  std::vector<size_t> first;
  for (const SiteFile& file : site_files()) {
    if (std::find(std::begin(largest), std::end(largest), file.name) != std::end(largest)) {
      first.push_back(files.size());
    }
    files.push_back(
        {root / file.name, [&, content = file.content] { return content(model, team_files); }});
  }

  ContentMaker maker(files, first);
  for (size_t i = 0; i < files.size(); ++i) {
    if (stopped() || !write_file(files[i].path, maker.take(i), error)) return false;
  }
  return true;
}
