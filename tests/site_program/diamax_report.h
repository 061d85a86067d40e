// Reading diamax's own output as a member reads it, for the checks that work the site's figures
// out again without the site's code: each team's year-to-date totals from the TOTALS lines of its
// roster page and the values and points of its year-to-date standings lines, and the lines of the
// free-agent list (-f).
#pragma once

#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace report {

/// One team's year to date. Earned runs are not printed: they come from the ERA of the standings
/// (three decimals) and the outs; with no outs and an ERA of 999 they are unknown.
struct Team {
  std::string name;
  long ab = 0, h = 0, hr = 0, rbi = 0, sb = 0;
  long w = 0, sv = 0, outs = 0, ph = 0, bb = 0, er = 0;
  bool er_known = true;
  std::vector<std::string> values;  // the eight values of its year-to-date standings lines
  std::vector<double> points;       // and their points
};

inline std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

inline std::string trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The line without its last `n` blank-separated fields.
inline std::string name_before(const std::string& line, int n) {
  size_t end = line.size();
  for (int i = 0; i < n; ++i) {
    while (end > 0 && line[end - 1] == ' ') --end;
    while (end > 0 && line[end - 1] != ' ') --end;
  }
  return trim(line.substr(0, end));
}

inline long outs_of(const std::string& innings) {
  const size_t point = innings.find('.');
  return std::stol(innings.substr(0, point)) * 3 + std::stol(innings.substr(point + 1));
}

/// The teams of diamax's main report, in the order of their roster pages; those without a
/// standings line have no values.
inline std::vector<Team> read_teams(const std::string& path) {
  std::vector<Team> teams;
  std::map<std::string, Team*> by_name;
  std::ifstream in(path);
  int totals = 0;
  std::string part;  // in the year-to-date standings: "", "bat" or "pitch"
  bool year = false;
  std::vector<std::pair<std::string, std::vector<std::string>>> standings;
  for (std::string line; std::getline(in, line);) {
    const size_t gm = line.find(" ===\tGM: ");
    if (line.rfind("=== ", 0) == 0 && gm != std::string::npos) {
      teams.emplace_back();
      teams.back().name = line.substr(4, gm - 4);
      totals = 0;
      continue;
    }
    if (line.rfind("TOTALS:", 0) == 0 && !teams.empty()) {
      const std::vector<std::string> f = words(line.substr(0, line.find('|')));
      Team& t = teams.back();
      if (f.size() < 6) continue;
      if (totals++ == 0) {
        t.ab = std::stol(f[1]);
        t.h = std::stol(f[2]);
        t.hr = std::stol(f[3]);
        t.rbi = std::stol(f[4]);
        t.sb = std::stol(f[5]);
      } else {
        t.w = std::stol(f[1]);
        t.sv = std::stol(f[2]);
        t.outs = outs_of(f[3]);
        t.ph = std::stol(f[4]);
        t.bb = std::stol(f[5]);
      }
      continue;
    }
    if (line.find("------>> Week: ") != std::string::npos) year = true;
    if (line.find("Single Week Standings:") != std::string::npos) year = false;
    if (!year) continue;
    const std::vector<std::string> f = words(line);
    if (f.size() >= 2 && f[0] == "TEAM") {
      part = f[1] == "Avg." ? "bat" : "pitch";
    } else if (f.empty()) {
      part.clear();
    } else if (!part.empty() && f.size() > 8) {
      standings.emplace_back(name_before(line, 8), std::vector<std::string>(f.end() - 8, f.end()));
    }
  }
  for (Team& t : teams) by_name[t.name] = &t;
  for (const auto& [name, fields] : standings) {
    if (!by_name.count(name)) continue;
    Team& t = *by_name[name];
    for (size_t k = 0; k < fields.size(); k += 2) {
      t.values.push_back(fields[k]);
      t.points.push_back(std::stod(fields[k + 1]));
    }
  }
  for (Team& t : teams) {
    if (t.values.size() != 8) continue;
    const double era = std::stod(t.values[6]);
    if (t.outs == 0) {
      t.er_known = era == 0;
      t.er = era == 0 ? 0 : 1;  // enough for the value 999
    } else {
      t.er = std::lround(era * static_cast<double>(t.outs) / 27);
    }
  }
  return teams;
}

/// One line of the free-agent list with its figures.
struct FreeAgentLine {
  bool pitcher = false;
  std::string last, first, club;
  long ab = 0, h = 0, hr = 0, rbi = 0, sb = 0;           // a batter's
  long w = 0, sv = 0, outs = 0, er = 0, ph = 0, bb = 0;  // a pitcher's
};

/// The lines of a free-agent list that hold figures: the pitchers' group and the positions'
/// (each batter once for every position he is listed at). Lines without figures (the group of
/// players without a position, "<stats unavailable>") are left out.
inline std::vector<FreeAgentLine> read_free_agents(const std::string& path) {
  static const std::regex batter(
      R"(^(.*\S)\s+(\S+)\s+-?[0-9.]+Avg \(\s*(\d+)/(\d+)\s*\)\s+(\d+)HR\s+(\d+)BI\s+(\d+)SB)");
  static const std::regex pitcher(
      R"(^(.*\S)\s+(\S+)\s+(\d+)W\s+(\d+)S\s+[0-9.]+ERA\s+[0-9.]+Ratio\s+(\d+)\.(\d)IP\s+(\d+)ER\s+(\d+)H\s+(\d+)BB)");
  std::vector<FreeAgentLine> lines;
  std::ifstream in(path);
  bool pitchers = false;
  for (std::string line; std::getline(in, line);) {
    if (line == "Pitcher") pitchers = true;
    if (line == "Catcher") pitchers = false;
    std::smatch m;
    FreeAgentLine out;
    if (pitchers && std::regex_search(line, m, pitcher)) {
      out.pitcher = true;
      out.w = std::stol(m[3]);
      out.sv = std::stol(m[4]);
      out.outs = std::stol(m[5]) * 3 + std::stol(m[6]);
      out.er = std::stol(m[7]);
      out.ph = std::stol(m[8]);
      out.bb = std::stol(m[9]);
    } else if (!pitchers && std::regex_search(line, m, batter)) {
      out.h = std::stol(m[3]);
      out.ab = std::stol(m[4]);
      out.hr = std::stol(m[5]);
      out.rbi = std::stol(m[6]);
      out.sb = std::stol(m[7]);
    } else {
      continue;
    }
    const std::string name = m[1];
    const size_t comma = name.find(", ");
    out.last = comma == std::string::npos ? name : name.substr(0, comma);
    out.first = comma == std::string::npos ? "" : name.substr(comma + 2);
    out.club = m[2];
    lines.push_back(out);
  }
  return lines;
}

}  // namespace report
