// reach_check: recomputes one week's rows of reach.csv from diamax's own main report and compares
// them with the site's, field by field.
//
//   reach_check REPORT WEEK STANDINGS_CSV REACH_CSV
//
// REPORT is diamax's standard output for the data file cut after week WEEK. Each team's totals
// come from the TOTALS lines of its roster page (at-bats, hits, home runs, RBI, steals; wins,
// saves, innings, hits and walks allowed); earned runs from the ERA of the year-to-date
// standings and the outs. The figures are worked out here on their own: rank points by counting
// the teams with a better and an equal value, the amounts of the rates by solving for them and
// then stepping to the least amount that holds once rounded to a 32-bit float. STANDINGS_CSV
// gives each team name's keyword. A team with earned runs but no outs shows 999 and hides how
// many: its ERA need and gain are not checked. Exits 0 when every field matches.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr long kMax = 32767;  // what a 16-bit counter holds
const char* const kNames[8] = {"Avg", "HR", "RBI", "SB", "W", "Sv", "ERA", "Ratio"};

struct Team {
  std::string name, code;
  long ab = 0, h = 0, hr = 0, rbi = 0, sb = 0;
  long w = 0, sv = 0, outs = 0, ph = 0, bb = 0, er = 0;
  bool er_known = true;
  std::vector<std::string> printed;  // the eight values of its year-to-date standings lines
};

std::vector<std::string> split(const std::string& text, char by) {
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

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

std::string trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The line without its last `n` blank-separated fields.
std::string name_before(const std::string& line, int n) {
  size_t end = line.size();
  for (int i = 0; i < n; ++i) {
    while (end > 0 && line[end - 1] == ' ') --end;
    while (end > 0 && line[end - 1] != ' ') --end;
  }
  return trim(line.substr(0, end));
}

std::string format(const char* pattern, double v) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, v);
  return text;
}

bool rate(int c) {
  return c == 0 || c == 6 || c == 7;
}
bool low(int c) {
  return c == 6 || c == 7;
}

double value_of(const Team& t, int c) {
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

std::string shown(int c, double v) {
  return format(rate(c) ? "%.3f" : "%.0f", v);
}

struct Category {
  int c;
  std::vector<float> ranked;  // by team
  bool better(float a, float b) const { return low(c) ? a < b : a > b; }
  // The points of `team` if its value were `mine`.
  double points(size_t team, float mine) const {
    long better_count = 0, equal = 1;
    for (size_t i = 0; i < ranked.size(); ++i) {
      if (i == team) continue;
      if (better(ranked[i], mine)) ++better_count;
      if (ranked[i] == mine) ++equal;
    }
    return static_cast<double>(ranked.size()) - static_cast<double>(better_count) -
           static_cast<double>(equal - 1) / 2;
  }
};

// The least k >= 1 for which `holds` (true from some k on), starting from the guess; none when
// it lies past `bound`.
template <typename Holds>
std::optional<long> least(long guess, long bound, Holds holds) {
  long k = std::max(1L, guess);
  if (k > bound + 2) k = bound + 2;
  while (k > 1 && holds(k - 1)) --k;
  while (k <= bound && !holds(k)) ++k;
  if (k > bound || !holds(k)) return std::nullopt;
  return k;
}

long floor_of(double x) {
  return x > 4e9 ? 4000000000L : static_cast<long>(std::floor(x));
}

// Whether adding k units of the need passes `a`, and the bound on k.
std::optional<long> rate_need(const Team& t, int c, float a, const Category& cat) {
  auto f = [](double v) { return static_cast<float>(v); };
  if (c == 0) {
    if (t.ab <= 0) return std::nullopt;
    auto holds = [&](long k) {
      return cat.better(f(static_cast<double>(t.h + k) / static_cast<double>(t.ab)), a);
    };
    return least(floor_of(static_cast<double>(a) * static_cast<double>(t.ab)) - t.h + 1, t.ab - t.h,
                 holds);
  }
  const long on = c == 6 ? t.er : t.ph + t.bb;
  const double per = c == 6 ? 27 : 3;
  if (a <= 0) return std::nullopt;  // nothing goes below 0
  auto holds = [&](long k) {
    return cat.better(f(static_cast<double>(on) * per / static_cast<double>(t.outs + k)), a);
  };
  return least(floor_of(static_cast<double>(on) * per / a) - t.outs + 1, kMax - t.outs, holds);
}

// The least k of the cushion's unit that no longer keeps the team ahead of `b`.
std::optional<long> rate_caught(const Team& t, int c, float b, const Category& cat) {
  auto f = [](double v) { return static_cast<float>(v); };
  if (c == 0) {
    if (t.h > 0 && b <= 0) return std::nullopt;
    auto fails = [&](long k) {
      return !cat.better(f(static_cast<double>(t.h) / static_cast<double>(t.ab + k)), b);
    };
    const long guess =
        b > 0
            ? static_cast<long>(std::ceil(static_cast<double>(t.h) / static_cast<double>(b))) - t.ab
            : 1;
    return least(guess, kMax - t.ab, fails);
  }
  const long on = c == 6 ? t.er : t.ph + t.bb;
  const long counter = c == 6 ? t.er : t.ph;
  long bound = kMax - counter;
  if (c == 7) bound = std::min(bound, kMax - on);
  if (t.outs == 0) {
    if (!cat.better(999.0f, b)) return bound >= 1 ? std::optional<long>(1) : std::nullopt;
    return std::nullopt;
  }
  const double per = c == 6 ? 27 : 3;
  auto fails = [&](long k) {
    return !cat.better(f(static_cast<double>(on + k) * per / static_cast<double>(t.outs)), b);
  };
  const long guess =
      static_cast<long>(std::ceil(static_cast<double>(b) * static_cast<double>(t.outs) / per)) - on;
  return least(std::min(guess, bound + 1), bound, fails);
}

std::vector<std::string> figures(const std::vector<Team>& teams, size_t ti, int c,
                                 const Category& cat) {
  const Team& t = teams[ti];
  const float mine = cat.ranked[ti];
  const double now = cat.points(ti, mine);
  std::optional<float> ahead, behind;
  for (size_t i = 0; i < teams.size(); ++i) {
    if (i == ti) continue;
    const float v = cat.ranked[i];
    if (cat.better(v, mine) && (!ahead || cat.better(*ahead, v))) ahead = v;
    if (cat.better(mine, v) && (!behind || cat.better(v, *behind))) behind = v;
  }
  auto holders = [&](std::optional<float> v, std::string& first) {
    long n = 0;
    for (size_t i = 0; i < teams.size() && v; ++i) {
      if (i == ti || cat.ranked[i] != *v) continue;
      if (n++ == 0) first = shown(c, value_of(teams[i], c));
    }
    return std::to_string(n);
  };
  std::vector<std::string> row = {std::to_string(0), t.code, kNames[c], shown(c, value_of(t, c))};
  std::string ahead_text, behind_text, need, gain, cushion, risk;
  const std::string ahead_count = holders(ahead, ahead_text);
  const std::string behind_count = holders(behind, behind_text);
  if (ahead) {
    std::optional<long> k;
    float passed = 0;
    if (!rate(c)) {
      k = static_cast<long>(*ahead) - static_cast<long>(mine) + 1;
      passed = static_cast<float>(static_cast<double>(mine) + static_cast<double>(*k));
    } else {
      k = rate_need(t, c, *ahead, cat);
      if (k) {
        Team moved = t;
        if (c == 0)
          moved.h += *k;
        else
          moved.outs += *k;
        passed = static_cast<float>(value_of(moved, c));
      }
    }
    if (c == 6 && !t.er_known) {
      need = gain = "?";
    } else if (k) {
      need = std::to_string(*k);
      gain = format("%.1f", cat.points(ti, passed) - now);
    }
  }
  if (behind) {
    std::optional<long> k;
    float caught = 0;
    if (!rate(c)) {
      k = static_cast<long>(mine) - static_cast<long>(*behind);
      caught = *behind;
    } else {
      k = rate_caught(t, c, *behind, cat);
      if (k) {
        Team moved = t;
        if (c == 0)
          moved.ab += *k;
        else if (c == 6)
          moved.er += *k;
        else
          moved.ph += *k;
        caught = static_cast<float>(value_of(moved, c));
      }
    }
    if (k) {
      cushion = std::to_string(*k - 1);
      risk = format("%.1f", now - cat.points(ti, caught));
    }
  }
  row.insert(row.end(),
             {ahead_text, ahead_count, need, gain, behind_text, behind_count, cushion, risk});
  return row;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: reach_check REPORT WEEK STANDINGS_CSV REACH_CSV\n");
    return 2;
  }
  const std::string week = argv[2];
  std::map<std::string, std::string> code_of;  // by team name
  {
    std::ifstream in(argv[3]);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::vector<std::string> f = split(line, ',');
      if (f.size() > 4 && f[1] == week) code_of[f[4]] = f[3];
    }
  }

  std::vector<Team> teams;
  std::map<std::string, std::vector<std::string>> printed;  // standings values by name
  {
    std::ifstream in(argv[1]);
    int totals = 0;
    std::string part;  // in the year-to-date standings: "", "bat" or "pitch"
    bool year = false;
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
        if (totals++ == 0 && f.size() >= 6) {
          t.ab = std::stol(f[1]);
          t.h = std::stol(f[2]);
          t.hr = std::stol(f[3]);
          t.rbi = std::stol(f[4]);
          t.sb = std::stol(f[5]);
        } else if (f.size() >= 6) {
          t.w = std::stol(f[1]);
          t.sv = std::stol(f[2]);
          const size_t point = f[3].find('.');
          t.outs = std::stol(f[3].substr(0, point)) * 3 + std::stol(f[3].substr(point + 1));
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
        std::vector<std::string>& values = printed[name_before(line, 8)];
        for (size_t k = f.size() - 8; k < f.size(); k += 2) values.push_back(f[k]);
      }
    }
  }

  int failures = 0;
  auto fail = [&failures](const std::string& what) {
    if (++failures <= 20) std::printf("--- week %s\n", what.c_str());
  };
  for (Team& t : teams) {
    const std::vector<std::string>& values = printed[t.name];
    if (values.size() != 8 || !code_of.count(t.name)) {
      fail(": no standings line or no keyword for " + t.name);
      continue;
    }
    t.code = code_of[t.name];
    const double era = std::stod(values[6]);
    if (t.outs == 0) {
      t.er_known = era == 0;
      t.er = era == 0 ? 0 : 1;  // enough for the value 999
    } else {
      t.er = std::lround(era * static_cast<double>(t.outs) / 27);
    }
    for (int c = 0; c < 8; ++c) {
      if (shown(c, value_of(t, c)) != values[static_cast<size_t>(c)]) {
        fail(": " + t.name + "'s totals do not give its " + kNames[c] + " " + values[c]);
      }
    }
  }

  std::vector<std::string> want;
  for (int c = 0; c < 8; ++c) {
    Category cat{c, {}};
    for (const Team& t : teams) cat.ranked.push_back(static_cast<float>(value_of(t, c)));
    for (size_t i = 0; i < teams.size(); ++i) {
      std::vector<std::string> row = figures(teams, i, c, cat);
      row[0] = week;
      std::string line;
      for (const std::string& field : row) line += (line.empty() ? "" : ",") + field;
      want.push_back(line);
    }
  }
  // In the file: teams in team order, and each team's categories in order.
  std::vector<std::string> ordered;
  for (size_t i = 0; i < teams.size(); ++i) {
    for (int c = 0; c < 8; ++c) ordered.push_back(want[static_cast<size_t>(c) * teams.size() + i]);
  }

  std::vector<std::string> got;
  {
    std::ifstream in(argv[4]);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind(week + ",", 0) == 0) got.push_back(line);
    }
  }
  if (got.size() != ordered.size()) {
    fail(week + ": " + std::to_string(got.size()) + " rows in reach.csv, " +
         std::to_string(ordered.size()) + " expected");
  }
  for (size_t r = 0; r < std::min(got.size(), ordered.size()); ++r) {
    const std::vector<std::string> g = split(got[r], ',');
    const std::vector<std::string> w = split(ordered[r], ',');
    bool same = g.size() == w.size();
    for (size_t k = 0; same && k < g.size(); ++k) same = w[k] == "?" || w[k] == g[k];
    if (!same) fail(week + ": reach.csv has " + got[r] + "\n    figures here " + ordered[r]);
  }
  return failures == 0 ? 0 : 1;
}
