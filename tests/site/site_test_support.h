// Helpers the site tests share: a throw-away folder, writing a site into it, reading its files
// and cutting pieces out of them, small models made by hand and a CSV line splitter.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/descriptor.h"
#include "base/file_system.h"
#include "site/model/site_model.h"
#include "site/publish/site_writer.h"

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

/// write_site into the existing folder `folder`, opened here; false with the reason when either
/// fails.
inline bool write_site_to(const SiteModel& model, const std::filesystem::path& folder,
                          std::string* error, const std::function<bool()>& interrupted,
                          FileSystem& fs) {
  const Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.valid()) {
    *error = "cannot open " + folder.string();
    return false;
  }
  return write_site(model, dir.get(), folder.string(), fs, error, interrupted);
}

inline bool write_site_to(const SiteModel& model, const std::filesystem::path& folder,
                          std::string* error, const std::function<bool()>& interrupted = {}) {
  FileSystem fs;
  return write_site_to(model, folder, error, interrupted, fs);
}

/// A site written into its own folder (a "site" folder inside a temporary one, so a test can
/// see whether anything landed beside it).
class WrittenSite {
 public:
  explicit WrittenSite(const SiteModel& model) : folder_(parent_.path() / "site") {
    std::filesystem::create_directory(folder_);
    written_ = write_site_to(model, folder_, &error_);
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
inline SiteStandingRow standing(std::array<double, kCategories> values, double each, double total) {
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

/// Four teams over `weeks` weeks (at most five): A, B and C from the first, LATE from week 3. In
/// weeks 1 and 2 LATE's rows hold the largest totals of the model, so a page that counts them
/// shows it. Year to date (the rank points of each category are a team's total / 8):
///   week   1   2   3   4   5
///   A     10  14  20  26  30
///   B      8  16  22  27  33
///   C      6  12  18  30  31
///   LATE  99  99  21  27  40
/// The week alone: A 5 2 6 6 4, B 4 6 6 5 6, C 3 1 6 12 1, LATE 50 50 9 6 13.
inline SiteModel league_with_late_team(size_t weeks = 5) {
  const std::vector<std::vector<double>> year = {
      {10, 8, 6, 99}, {14, 16, 12, 99}, {20, 22, 18, 21}, {26, 27, 30, 27}, {30, 33, 31, 40}};
  const std::vector<std::vector<double>> week = {
      {5, 4, 3, 50}, {2, 6, 1, 50}, {6, 6, 6, 9}, {6, 5, 12, 6}, {4, 6, 1, 13}};
  SiteModel model = league_with({{"A", "Ay"}, {"B", "Bee"}, {"C", "Cee"}, {"LATE", "Late"}},
                                {year.begin(), year.begin() + static_cast<long>(weeks)},
                                {week.begin(), week.begin() + static_cast<long>(weeks)});
  model.teams[3].first_week = 3;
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

/// The lines of a CSV text, without their line ends. Every line must end in CR LF: a bare CR or
/// LF, or a last line without its end, sets *ok to false. For texts whose fields hold no line
/// breaks.
inline std::vector<std::string> csv_lines(const std::string& text, bool* ok = nullptr) {
  std::vector<std::string> lines;
  bool whole = true;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    const std::string line = text.substr(start, end == std::string::npos ? end : end - start);
    if (end == std::string::npos || line.find_first_of("\r\n") != std::string::npos) whole = false;
    lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 2;
  }
  if (ok != nullptr) *ok = whole;
  return lines;
}

/// The part of `text` from `from` up to `to` (or the end).
inline std::string between(const std::string& text, const std::string& from,
                           const std::string& to) {
  const size_t start = text.find(from);
  if (start == std::string::npos) return "";
  const size_t end = text.find(to, start + from.size());
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

/// The table row of `text` that holds `marker`.
inline std::string row_with(const std::string& text, const std::string& marker) {
  const size_t at = text.find(marker);
  if (at == std::string::npos) return "";
  const size_t start = text.rfind("<tr", at);
  return text.substr(start, text.find("</tr>", at) + 5 - start);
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
