// Helpers the site tests share: a throw-away folder, writing a site into it, reading its files,
// small models made by hand and a CSV line splitter.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "site/site_model.h"
#include "site/site_writer.h"

/// A fresh empty folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "diamax-site-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// A site written into its own folder (a "site" folder inside a temporary one, so a test can
/// see whether anything landed beside it).
class WrittenSite {
 public:
  explicit WrittenSite(const SiteModel& model) : folder_(parent_.path() / "site") {
    std::filesystem::create_directory(folder_);
    written_ = write_site(model, folder_.string(), &error_);
  }
  bool written() const { return written_; }
  const std::string& error() const { return error_; }
  const std::filesystem::path& folder() const { return folder_; }
  const std::filesystem::path& parent() const { return parent_.path(); }
  std::string read(const std::string& name) const { return read_file(folder_ / name); }

 private:
  TempFolder parent_;
  std::filesystem::path folder_;
  std::string error_;
  bool written_ = false;
};

/// A standings row whose rank points are all `each` and whose total is `total`.
inline SiteStandingRow standing(std::array<double, kSiteCategories> values, double each,
                                double total) {
  SiteStandingRow row;
  row.values = values;
  row.points.fill(each);
  row.total = total;
  return row;
}

/// A league of teams with the given codes and names, and weeks whose year-to-date and week
/// totals are given team by team (year[w][t], week[w][t]); the other figures are ordinary.
inline SiteModel league_with(const std::vector<std::pair<std::string, std::string>>& teams,
                             const std::vector<std::vector<double>>& year_totals,
                             const std::vector<std::vector<double>>& week_totals = {}) {
  SiteModel model;
  model.league_name = "Test League";
  model.season_weeks = 20;
  for (const auto& [code, name] : teams) {
    SiteTeam team;
    team.code = code;
    team.name = name;
    team.owner = "Owner of " + name;
    model.teams.push_back(team);
  }
  for (size_t w = 0; w < year_totals.size(); ++w) {
    char date[8];
    std::snprintf(date, sizeof date, "05/%02d", static_cast<int>(w + 1) % 100);
    model.weeks.push_back({date});
    SiteWeekStandings standings;
    for (size_t t = 0; t < teams.size(); ++t) {
      const double year = year_totals[w][t];
      const double week = w < week_totals.size() ? week_totals[w][t] : year / 2;
      standings.year.push_back(standing({0.270, 40, 150, 20, 10, 5, 3.5, 1.25}, year / 8, year));
      standings.week.push_back(standing({0.250, 5, 20, 2, 1, 1, 4.0, 1.3}, week / 8, week));
    }
    model.standings.push_back(standings);
  }
  return model;
}

/// The fields of one CSV record (RFC 4180), or nothing when its quoting is broken.
inline std::vector<std::string> csv_fields(const std::string& line, bool* ok = nullptr) {
  std::vector<std::string> fields(1);
  bool quoted = false, broken = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
        if (i + 1 < line.size() && line[i + 1] != ',') broken = true;
      } else {
        fields.back() += c;
      }
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c == '"' && fields.back().empty()) {
      quoted = true;
    } else {
      if (c == '"') broken = true;
      fields.back() += c;
    }
  }
  if (quoted) broken = true;
  if (ok != nullptr) *ok = !broken;
  return fields;
}

/// The lines of a text, without their line ends.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

/// How often `needle` occurs in `text`.
inline size_t count_of(const std::string& text, const std::string& needle) {
  size_t count = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
    ++count;
  }
  return count;
}

/// Every file under `folder`, as paths relative to it.
inline std::vector<std::string> files_under(const std::filesystem::path& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_directory()) files.push_back(entry.path().lexically_relative(folder).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}
