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
// standings and the outs (diamax_report.h). The figures are worked out here on their own: rank
// points by counting the teams with a better and an equal value, the amounts of the rates by
// solving for them and then stepping to the least amount that holds once rounded to a 32-bit float.
// STANDINGS_CSV gives each team name's keyword. A team with earned runs but no outs shows 999 and
// hides how many: its ERA need and gain are not checked.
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
#include <string>
#include <vector>

#include "diamax_report.h"

namespace {

using report::low;
using report::rate;
using report::split;
using report::Team;
using report::value_of;

constexpr long kMax = 32767;  // what a 16-bit counter holds

std::string format(const char* pattern, double v) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, v);
  return text;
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
  std::vector<std::string> row = {std::to_string(0), t.code, report::kCategories[c].name,
                                  shown(c, value_of(t, c))};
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

  report::Report read = report::read_report(argv[1]);
  std::vector<Team>& teams = read.year;
  std::vector<Team>& week_teams = read.week;  // the totals of the week alone

  int failures = 0;
  auto fail = [&failures](const std::string& what) {
    if (++failures <= 20) std::printf("--- week %s\n", what.c_str());
  };
  // Each team's totals must give the values its standings lines print (the earned runs, and for
  // the week alone the hits and walks, come from those lines).
  const auto settled = [&](Team& t, bool alone) {
    if (t.values.size() != 8 || !code_of.count(t.name)) {
      fail(": no standings line or no keyword for " + t.name);
      return;
    }
    t.code = code_of[t.name];
    for (int c = 0; c < 8; ++c) {
      if (shown(c, value_of(t, c)) != t.values[static_cast<size_t>(c)]) {
        fail(": " + t.name + "'s totals" + (alone ? " of the week" : "") + " do not give its " +
             report::kCategories[c].name + " " + t.values[static_cast<size_t>(c)]);
      }
    }
  };
  for (Team& t : teams) settled(t, false);
  if (argc == 7) {
    for (Team& t : week_teams) settled(t, true);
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
        const std::string key = teams[i].code + "," + report::kCategories[c].name;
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
