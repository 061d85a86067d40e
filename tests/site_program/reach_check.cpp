// reach_check: recomputes one week's rows of reach.csv from diamax's own main report and compares
// them with the site's, field by field; given standings.json and the week's page, also the
// figures that count ties in standings.json's reach rows and the values and places the page's
// standings tables show.
//
//   reach_check REPORT WEEK STANDINGS_CSV REACH_CSV [STANDINGS_JSON WEEK_PAGE]
//
// REPORT is diamax's standard output for the data file cut after week WEEK. Each team's totals
// come from the TOTALS lines of its roster page (at-bats, hits, home runs, RBI, steals; wins,
// saves, innings, hits and walks allowed); earned runs from the ERA of the year-to-date
// standings and the outs. The figures are worked out here on their own: rank points by counting
// the teams with a better and an equal value, the amounts of the rates by solving for them and
// then stepping to the least amount that holds once rounded to a 32-bit float. STANDINGS_CSV
// gives each team name's keyword. A team with earned runs but no outs shows 999 and hides how
// many: its ERA need and gain are not checked.
//
// The figures that count ties: tie_need is the least amount of the need's unit whose value
// scores more points (counted here, as above, from the teams better and equal), tie_gain_points
// those points more; one_less_points what one unit less costs (one of the counter, none at 0; for
// the rates one more of the cushion's unit). The page's tables, year to date and the week alone
// (whose totals come from the roster pages' "This Week" columns and the single-week standings):
// a value shows its category's decimals, unless another team's value prints alike but differs
// once rounded to a 32-bit float; those teams then show the float with the fewest more decimals
// at which the different floats print apart. A place (1 + the teams with more total points)
// held by another team too reads "T" and the place. Exits 0 when every field matches.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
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

std::string fixed_text(double v, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

// tie_need, tie_gain_points and one_less_points of team `ti` in category `c`, as standings.json's
// figures print ("" for null, "?" where the report hides them).
std::vector<std::string> tie_figures(const std::vector<Team>& teams, size_t ti, int c,
                                     const Category& cat) {
  const Team& t = teams[ti];
  const float mine = cat.ranked[ti];
  const double now = cat.points(ti, mine);
  auto f = [](double v) { return static_cast<float>(v); };
  bool tied = false;
  std::optional<float> ahead;
  for (size_t i = 0; i < teams.size(); ++i) {
    if (i == ti) continue;
    tied = tied || cat.ranked[i] == mine;
    if (cat.better(cat.ranked[i], mine) && (!ahead || cat.better(*ahead, cat.ranked[i]))) {
      ahead = cat.ranked[i];
    }
  }
  const long on = c == 6 ? t.er : t.ph + t.bb;
  const double per = c == 6 ? 27 : 3;
  // The value with k more of the need's unit, none past what the counters hold.
  auto gained = [&](long k) -> std::optional<double> {
    if (!rate(c)) return value_of(t, c) + static_cast<double>(k);
    Team moved = t;
    if (c == 0) {
      if (t.h + k > t.ab) return std::nullopt;
      moved.h += k;
    } else {
      if (t.outs + k > kMax) return std::nullopt;
      moved.outs += k;
    }
    return value_of(moved, c);
  };
  auto gains = [&](long k) {
    const std::optional<double> v = gained(k);
    return v && cat.points(ti, f(*v)) > now;
  };
  // More of a unit scores more the further it goes: the least amount is searched from a guess.
  std::optional<long> k;
  if (tied || ahead) {
    if (!rate(c)) {
      const long to = ahead ? static_cast<long>(*ahead) - static_cast<long>(mine) : 1;
      k = least(tied ? 1 : to, to + 1, gains);
    } else if (c == 0) {
      const long guess =
          tied ? 1
               : floor_of(std::ceil(static_cast<double>(*ahead) * static_cast<double>(t.ab))) - t.h;
      k = least(guess, t.ab - t.h, gains);
    } else {
      const long guess =
          tied || *ahead <= 0 ? 1 : floor_of(static_cast<double>(on) * per / *ahead) - t.outs;
      k = least(guess, kMax - t.outs, gains);
    }
  }
  std::string need, gain, less;
  if (c == 6 && !t.er_known) {
    need = gain = "?";
  } else if (k) {
    need = std::to_string(*k);
    gain = format("%.1f", cat.points(ti, f(*gained(*k))) - now);
  }
  std::optional<double> lower;
  Team moved = t;
  if (!rate(c)) {
    if (value_of(t, c) > 0) lower = value_of(t, c) - 1;
  } else if (c == 0 && t.ab < kMax) {
    moved.ab += 1;
    lower = value_of(moved, c);
  } else if (c == 6 && t.er < kMax) {
    moved.er += 1;
    lower = value_of(moved, c);
  } else if (c == 7 && t.ph < kMax && on < kMax) {
    moved.ph += 1;
    lower = value_of(moved, c);
  }
  if (lower) less = format("%.1f", now - cat.points(ti, f(*lower)));
  return {need, gain, less};
}

// The texts a standings table shows for the teams' values, by team and category, and their
// places.
struct TableTexts {
  std::vector<std::vector<std::string>> values;
  std::vector<std::string> places;
};

TableTexts table_texts(const std::vector<Team>& teams) {
  TableTexts out;
  out.values.assign(teams.size(), std::vector<std::string>(8));
  std::vector<double> total(teams.size(), 0);
  for (int c = 0; c < 8; ++c) {
    Category cat{c, {}};
    for (const Team& t : teams) cat.ranked.push_back(static_cast<float>(value_of(t, c)));
    std::map<std::string, std::vector<size_t>> alike;
    for (size_t i = 0; i < teams.size(); ++i) {
      total[i] += cat.points(i, cat.ranked[i]);
      out.values[i][c] = shown(c, value_of(teams[i], c));
      alike[out.values[i][c]].push_back(i);
    }
    for (const auto& [text, holders] : alike) {
      std::set<float> floats;
      for (size_t i : holders) floats.insert(cat.ranked[i]);
      if (floats.size() < 2) continue;
      int decimals = rate(c) ? 4 : 1;
      for (; decimals < 12; ++decimals) {
        std::set<std::string> apart;
        for (float v : floats) apart.insert(fixed_text(static_cast<double>(v), decimals));
        if (apart.size() == floats.size()) break;
      }
      for (size_t i : holders) {
        out.values[i][c] = fixed_text(static_cast<double>(cat.ranked[i]), decimals);
      }
    }
  }
  for (size_t i = 0; i < teams.size(); ++i) {
    long place = 1, sharing = 0;
    for (size_t j = 0; j < teams.size(); ++j) {
      if (total[j] > total[i]) ++place;
      if (j != i && total[j] == total[i]) ++sharing;
    }
    out.places.push_back((sharing > 0 ? "T" : "") + std::to_string(place));
  }
  return out;
}

std::string unescaped(std::string text) {
  for (const auto& [entity, c] :
       {std::pair{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}}) {
    for (size_t at; (at = text.find(entity)) != std::string::npos;) {
      text.replace(at, std::string(entity).size(), c);
    }
  }
  return text;
}

// The rows of the standings table in the page's section `id`: by team code, the plain cells
// (the place, then the eight values).
std::map<std::string, std::vector<std::string>> page_rows(const std::string& page,
                                                          const std::string& id) {
  std::map<std::string, std::vector<std::string>> rows;
  const size_t from = page.find("<section id=\"" + id + "\">");
  if (from == std::string::npos) return rows;
  const size_t to = page.find("</section>", from);
  size_t at = page.find("<tbody>", from);
  while ((at = page.find("<tr>", at)) != std::string::npos && at < to) {
    const size_t end = page.find("</tr>", at);
    const std::string row = page.substr(at, end - at);
    const size_t code = row.find("<span class=\"code\">");
    if (code != std::string::npos) {
      const size_t first = code + 19;
      std::vector<std::string>& cells =
          rows[unescaped(row.substr(first, row.find('<', first) - first))];
      for (size_t cell = 0; (cell = row.find("<td>", cell)) != std::string::npos; cell += 4) {
        cells.push_back(row.substr(cell + 4, row.find("</td>", cell) - cell - 4));
      }
    }
    at = end;
  }
  return rows;
}

int check(int argc, char** argv) {
  if (argc != 5 && argc != 7) {
    std::fprintf(stderr,
                 "usage: reach_check REPORT WEEK STANDINGS_CSV REACH_CSV [STANDINGS_JSON "
                 "WEEK_PAGE]\n");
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
  std::vector<Team> week_teams;                                  // the totals of the week alone
  std::map<std::string, std::vector<std::string>> printed;       // standings values by name
  std::map<std::string, std::vector<std::string>> printed_week;  // single-week values by name
  {
    std::ifstream in(argv[1]);
    int totals = 0;
    std::string part;  // in a table of the standings: "", "bat" or "pitch"
    bool year = false, single = false;
    for (std::string line; std::getline(in, line);) {
      const size_t gm = line.find(" ===\tGM: ");
      if (line.rfind("=== ", 0) == 0 && gm != std::string::npos) {
        teams.emplace_back();
        teams.back().name = line.substr(4, gm - 4);
        week_teams.emplace_back();
        week_teams.back().name = teams.back().name;
        totals = 0;
        continue;
      }
      if (line.rfind("TOTALS:", 0) == 0 && !teams.empty()) {
        const size_t bar = line.find('|');
        const std::vector<std::string> f = words(line.substr(0, bar));
        // This week's columns, which may touch: AB H HR RBI SB three wide each, or W two wide, a
        // blank, S two wide and the innings (three wide, a point, the outs).
        const std::string week_part = bar == std::string::npos ? "" : line.substr(bar + 1);
        const auto column = [&week_part](size_t from, size_t width) {
          return std::stol(week_part.substr(from, width));
        };
        const auto outs_of = [](const std::string& ip) {
          const size_t point = ip.find('.');
          return std::stol(ip.substr(0, point)) * 3 + std::stol(ip.substr(point + 1));
        };
        Team& t = teams.back();
        Team& tw = week_teams.back();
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
        std::vector<std::string>& values = (year ? printed : printed_week)[name_before(line, 8)];
        for (size_t k = f.size() - 8; k < f.size(); k += 2) values.push_back(f[k]);
      }
    }
  }

  int failures = 0;
  auto fail = [&failures](const std::string& what) {
    if (++failures <= 20) std::printf("--- week %s\n", what.c_str());
  };
  // The earned runs from the printed ERA and the outs; for the week alone also the hits and walks
  // from the printed Ratio.
  const auto settle = [&](Team& t, std::vector<std::string>& values, bool alone) {
    if (values.size() != 8 || !code_of.count(t.name)) {
      fail(": no standings line or no keyword for " + t.name);
      return;
    }
    t.code = code_of[t.name];
    const double era = std::stod(values[6]);
    if (t.outs == 0) {
      t.er_known = era == 0;
      t.er = era == 0 ? 0 : 1;  // enough for the value 999
    } else {
      t.er = std::lround(era * static_cast<double>(t.outs) / 27);
    }
    if (alone) {
      const double ratio = std::stod(values[7]);
      t.ph =
          t.outs == 0 ? (ratio == 0 ? 0 : 1) : std::lround(ratio * static_cast<double>(t.outs) / 3);
      t.bb = 0;
    }
    for (int c = 0; c < 8; ++c) {
      if (shown(c, value_of(t, c)) != values[static_cast<size_t>(c)]) {
        fail(": " + t.name + "'s totals" + (alone ? " of the week" : "") + " do not give its " +
             kNames[c] + " " + values[c]);
      }
    }
  };
  for (Team& t : teams) settle(t, printed[t.name], false);
  if (argc == 7) {
    for (Team& t : week_teams) settle(t, printed_week[t.name], true);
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
  if (argc == 7) {
    // The figures that count ties, in standings.json's reach rows of the week.
    std::ifstream in(argv[5]);
    const nlohmann::json json = nlohmann::json::parse(in);
    std::map<std::string, std::vector<std::string>> ties;  // by "team,category"
    const auto text = [](const nlohmann::json& v, bool whole) {
      if (v.is_null()) return std::string();
      return whole ? std::to_string(v.get<long>()) : format("%.1f", v.get<double>());
    };
    for (const nlohmann::json& row : json.at("reach")) {
      if (std::to_string(row.at("week").get<int>()) != week) continue;
      ties[row.at("team").get<std::string>() + "," + row.at("category").get<std::string>()] = {
          text(row.at("tie_need"), true), text(row.at("tie_gain_points"), false),
          text(row.at("one_less_points"), false)};
    }
    size_t rows = 0;
    for (int c = 0; c < 8; ++c) {
      Category cat{c, {}};
      for (const Team& t : teams) cat.ranked.push_back(static_cast<float>(value_of(t, c)));
      for (size_t i = 0; i < teams.size(); ++i) {
        const std::string key = teams[i].code + "," + kNames[c];
        const std::vector<std::string> wanted = tie_figures(teams, i, c, cat);
        const auto found = ties.find(key);
        ++rows;
        bool same = found != ties.end();
        for (size_t k = 0; same && k < 3; ++k)
          same = wanted[k] == "?" || wanted[k] == found->second[k];
        if (!same) {
          const auto joined = [](const std::vector<std::string>& f) {
            return f[0] + "," + f[1] + "," + f[2];
          };
          fail(week + ": standings.json's ties of " + key + ": " +
               (found == ties.end() ? std::string("none") : joined(found->second)) +
               "\n    figures here " + joined(wanted));
        }
      }
    }
    if (rows != ties.size()) fail(week + ": standings.json has reach rows of other teams");

    // The values and places of the week's standings tables.
    std::ifstream page_file(argv[6]);
    const std::string page((std::istreambuf_iterator<char>(page_file)),
                           std::istreambuf_iterator<char>());
    for (const auto& [id, side] : {std::pair{"year", &teams}, std::pair{"week", &week_teams}}) {
      const TableTexts texts = table_texts(*side);
      const std::map<std::string, std::vector<std::string>> shown_rows = page_rows(page, id);
      if (shown_rows.size() != side->size()) {
        fail(week + ": the " + id + " table of " + argv[6] + " has " +
             std::to_string(shown_rows.size()) + " rows");
      }
      for (size_t i = 0; i < side->size(); ++i) {
        std::vector<std::string> wanted = {texts.places[i]};
        wanted.insert(wanted.end(), texts.values[i].begin(), texts.values[i].end());
        const auto found = shown_rows.find((*side)[i].code);
        if (found == shown_rows.end() || found->second != wanted) {
          std::string have, here;
          if (found != shown_rows.end()) {
            for (const std::string& cell : found->second) have += " " + cell;
          }
          for (const std::string& cell : wanted) here += " " + cell;
          fail(week + ": " + id + " table, " + (*side)[i].code + ":" + have + "\n    figures here" +
               here);
        }
      }
    }
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return check(argc, argv);
  } catch (const std::exception& error) {
    std::printf("--- %s: %s\n", argv[0], error.what());
    return 1;
  }
}
