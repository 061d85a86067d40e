// Reading diamax's own output as a member reads it, for the checks that work the site's figures
// out again without the site's code: each team's totals from the TOTALS lines of its roster page
// (year to date and this week) and the values and points of its standings lines, the categories'
// values from those totals, and the lines of the free-agent list (-f).
#pragma once

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace report {

/// One team's totals, year to date or of the week alone. Earned runs are not printed: they come
/// from the ERA of the standings (three decimals) and the outs; with no outs and an ERA of 999 they
/// are unknown. The week alone prints no hits and walks allowed: they come from its Ratio, all
/// counted as hits.
struct Team {
  std::string name;
  std::string code;  // its keyword on the site: left for the caller to fill in
  long ab = 0, h = 0, hr = 0, rbi = 0, sb = 0;
  long w = 0, sv = 0, outs = 0, ph = 0, bb = 0, er = 0;
  bool er_known = true;
  std::vector<std::string> values;  // the eight values of its standings lines, as printed
  std::vector<double> points;       // and their points
};

/// The eight categories in the order diamax prints them: whether each is a rate (three
/// decimals) and whether a lower value ranks better.
struct CategoryKind {
  const char* name;
  bool rate;
  bool low;
};
inline constexpr CategoryKind kCategories[8] = {
    {"Avg", true, false}, {"HR", false, false}, {"RBI", false, false}, {"SB", false, false},
    {"W", false, false},  {"Sv", false, false}, {"ERA", true, true},   {"Ratio", true, true}};

inline bool rate(int c) {
  return kCategories[c].rate;
}
inline bool low(int c) {
  return kCategories[c].low;
}

/// The value category c ranks, from the team's totals; a rate with no at-bats or outs is 0, or
/// 999 for a pitching rate with something against it.
inline double value_of(const Team& t, int c) {
  switch (c) {
    case 0:
      return t.ab == 0 ? 0.0 : static_cast<double>(t.h) / static_cast<double>(t.ab);
    case 1:
      return static_cast<double>(t.hr);
    case 2:
      return static_cast<double>(t.rbi);
    case 3:
      return static_cast<double>(t.sb);
    case 4:
      return static_cast<double>(t.w);
    case 5:
      return static_cast<double>(t.sv);
    case 6:
      if (t.outs == 0) return t.er != 0 ? 999.0 : 0.0;
      return static_cast<double>(t.er) * 27 / static_cast<double>(t.outs);
    default:
      if (t.outs == 0) return t.ph + t.bb != 0 ? 999.0 : 0.0;
      return static_cast<double>(t.ph + t.bb) * 3 / static_cast<double>(t.outs);
  }
}

/// The fields of a plain CSV line (no quotes).
inline std::vector<std::string> split(const std::string& text, char by) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == by) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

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

/// The teams of diamax's main report in the order of their roster pages: `year` with the totals
/// of the TOTALS lines and the values of the year-to-date standings, `week` with the totals of
/// the lines' "This Week" columns and the values of the single-week standings.
struct Report {
  std::vector<Team> year, week;
};

// Sets the earned runs from the printed ERA and the outs; for the week alone also the hits and
// walks from the printed Ratio. A team without its eight values is left as it is.
inline void settle(Team& t, bool alone) {
  if (t.values.size() != 8) return;
  const double era = std::stod(t.values[6]);
  if (t.outs == 0) {
    t.er_known = era == 0;
    t.er = era == 0 ? 0 : 1;  // enough for the value 999
  } else {
    t.er = std::lround(era * static_cast<double>(t.outs) / 27);
  }
  if (alone) {
    const double ratio = std::stod(t.values[7]);
    t.ph =
        t.outs == 0 ? (ratio == 0 ? 0 : 1) : std::lround(ratio * static_cast<double>(t.outs) / 3);
    t.bb = 0;
  }
}

inline Report read_report(const std::string& path) {
  Report out;
  std::ifstream in(path);
  int totals = 0;
  std::string part;  // in a table of the standings: "", "bat" or "pitch"
  bool year = false, single = false;
  // Standings lines by table: the name and its eight fields (value, points four times).
  std::vector<std::pair<std::string, std::vector<std::string>>> standings[2];
  for (std::string line; std::getline(in, line);) {
    const size_t gm = line.find(" ===\tGM: ");
    if (line.rfind("=== ", 0) == 0 && gm != std::string::npos) {
      out.year.emplace_back();
      out.year.back().name = line.substr(4, gm - 4);
      out.week.emplace_back();
      out.week.back().name = out.year.back().name;
      totals = 0;
      continue;
    }
    if (line.rfind("TOTALS:", 0) == 0 && !out.year.empty()) {
      const size_t bar = line.find('|');
      const std::vector<std::string> f = words(line.substr(0, bar));
      // This week's columns, which may touch: AB H HR RBI SB three wide each, or W two wide, a
      // blank, S two wide and the innings (three wide, a point, the outs).
      const std::string week_part = bar == std::string::npos ? "" : line.substr(bar + 1);
      const auto column = [&week_part](size_t from, size_t width) {
        return std::stol(week_part.substr(from, width));
      };
      Team& t = out.year.back();
      Team& tw = out.week.back();
      if (totals++ == 0 && f.size() >= 6) {
        t.ab = std::stol(f[1]);
        t.h = std::stol(f[2]);
        t.hr = std::stol(f[3]);
        t.rbi = std::stol(f[4]);
        t.sb = std::stol(f[5]);
        if (week_part.size() >= 15) {
          tw.ab = column(0, 3);
          tw.h = column(3, 3);
          tw.hr = column(6, 3);
          tw.rbi = column(9, 3);
          tw.sb = column(12, 3);
        }
      } else if (f.size() >= 6) {
        t.w = std::stol(f[1]);
        t.sv = std::stol(f[2]);
        t.outs = outs_of(f[3]);
        t.ph = std::stol(f[4]);
        t.bb = std::stol(f[5]);
        if (week_part.size() >= 10) {
          tw.w = column(0, 2);
          tw.sv = column(3, 2);
          tw.outs = column(5, 3) * 3 + column(9, 1);
        }
      }
      continue;
    }
    if (line.find("------>> Week: ") != std::string::npos) year = true;
    if (line.find("Single Week Standings:") != std::string::npos) {
      year = false;
      single = true;
    }
    if (line.find("Ordered rankings") != std::string::npos) single = false;
    if (!year && !single) continue;
    const std::vector<std::string> f = words(line);
    if (f.size() >= 2 && f[0] == "TEAM") {
      part = f[1] == "Avg." ? "bat" : "pitch";
    } else if (f.empty()) {
      part.clear();
    } else if (!part.empty() && f.size() > 8) {
      standings[year ? 0 : 1].emplace_back(name_before(line, 8),
                                           std::vector<std::string>(f.end() - 8, f.end()));
    }
  }
  for (const bool alone : {false, true}) {
    std::vector<Team>& teams = alone ? out.week : out.year;
    std::map<std::string, Team*> by_name;
    for (Team& t : teams) by_name[t.name] = &t;
    for (const auto& [name, fields] : standings[alone ? 1 : 0]) {
      if (!by_name.count(name)) continue;
      Team& t = *by_name[name];
      for (size_t k = 0; k < fields.size(); k += 2) {
        t.values.push_back(fields[k]);
        t.points.push_back(std::stod(fields[k + 1]));
      }
    }
    for (Team& t : teams) settle(t, alone);
  }
  return out;
}

/// The teams of the year to date (read_report); those without a standings line have no values.
inline std::vector<Team> read_teams(const std::string& path) {
  return read_report(path).year;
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
