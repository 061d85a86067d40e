// value_check: works out what every free agent is worth to every team from diamax's own main
// report and free-agent list, and compares it with the values the site wrote; with the lists of
// earlier weeks, the figures of recent weeks too.
//
//   value_check REPORT FREE_LIST STANDINGS_CSV FREE_AGENTS_HTML VALUES_JS
//               [RECENT_JS (K EARLIER_LIST)...]
//
// REPORT is diamax's standard output and FREE_LIST its -f list for the same data files. Each
// team's totals come from its roster page's TOTALS lines, its earned runs from the ERA of the
// year-to-date standings and the outs (diamax_report.h). A free agent's value to a team is worked
// out here on its own: his figures added to the team's, each of his four categories' values
// rounded to a 32-bit float, the team's rank points in it counted from the teams with a better
// and an equal value (every other team as it stands), less its points now; summed. STANDINGS_CSV
// gives each team name's keyword. Each row of the site's data must be the figures of a line of
// the list, and each line of the list a row's; a row without figures is worth nothing to anyone.
// The values are compared in half points.
//
// For each K, EARLIER_LIST is the -f list for the data files cut K weeks before the last (or "-"
// when fewer than K+1 weeks were read, so that the span is the season): every free agent of both
// lists, named once in each, must have as his figures of the last K weeks in RECENT_JS his line
// now less his line then. Exits 0 when everything matches.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "diamax_report.h"

namespace {

using nlohmann::json;
using report::FreeAgentLine;
using report::low;
using report::Team;
using report::value_of;

int failures = 0;
void fail(const std::string& what) {
  if (++failures <= 20) std::printf("--- %s\n", what.c_str());
}

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The JSON a data script gives its global: the string literal of "JSON.parse('...')" with its
// escapes (doubled backslashes, \n) read back.
json script_data(const std::string& path) {
  const std::string text = read_all(path);
  const std::string marker = " = JSON.parse('";
  const size_t start = text.find(marker);
  const size_t end = text.rfind("');");
  if (start == std::string::npos || end == std::string::npos || end < start) return nullptr;
  std::string json_text;
  for (size_t at = start + marker.size(); at < end; ++at) {
    if (text[at] == '\\' && at + 1 < end) {
      ++at;
      json_text += text[at] == 'n' ? '\n' : text[at];
    } else {
      json_text += text[at];
    }
  }
  return json::parse(json_text, nullptr, false);
}

json page_data(const std::string& path) {
  const std::string page = read_all(path);
  const std::string open = "<script type=\"application/json\" id=\"free-agent-data\">";
  const size_t start = page.find(open);
  if (start == std::string::npos) return nullptr;
  const size_t from = start + open.size();
  return json::parse(page.substr(from, page.find("</script>", from) - from), nullptr, false);
}

// The points of team `me` in category c were its value `mine`, the others' as they stand.
double points(const std::vector<Team>& teams, size_t me, int c, float mine) {
  double better = 0, equal = 0;
  for (size_t i = 0; i < teams.size(); ++i) {
    if (i == me) continue;
    const auto theirs = static_cast<float>(value_of(teams[i], c));
    if (theirs == mine) {
      ++equal;
    } else if (low(c) ? theirs < mine : theirs > mine) {
      ++better;
    }
  }
  return static_cast<double>(teams.size()) - better - equal / 2;
}

Team with(const Team& team, const FreeAgentLine& p) {
  Team sum = team;
  sum.ab += p.ab;
  sum.h += p.h;
  sum.hr += p.hr;
  sum.rbi += p.rbi;
  sum.sb += p.sb;
  sum.w += p.w;
  sum.sv += p.sv;
  sum.outs += p.outs;
  sum.er += p.er;
  sum.ph += p.ph;
  sum.bb += p.bb;
  return sum;
}

// The free agent's value to team `me`, in half points.
long halves(const std::vector<Team>& teams, size_t me, const FreeAgentLine& p) {
  const Team sum = with(teams[me], p);
  double gained = 0;
  for (int c = p.pitcher ? 4 : 0; c < (p.pitcher ? 8 : 4); ++c) {
    gained += points(teams, me, c, static_cast<float>(value_of(sum, c))) -
              points(teams, me, c, static_cast<float>(value_of(teams[me], c)));
  }
  return std::lround(gained * 2);
}

// A line's figures in the columns of the site's data (IP in outs).
std::vector<long> counts_of(const FreeAgentLine& p) {
  if (p.pitcher) return {p.outs, p.w, p.sv, p.er, p.bb, p.ph};
  return {p.ab, p.h, p.hr, p.rbi, p.sb};
}
const std::vector<std::string> kBatting = {"AB", "H", "HR", "RBI", "SB"};
const std::vector<std::string> kPitching = {"IP", "W", "Sv", "ER", "BB", "H"};

std::string key_of(bool pitcher, const std::string& club, const std::vector<long>& counts) {
  std::string key = (pitcher ? "p " : "b ") + club;
  for (long n : counts) key += ' ' + std::to_string(n);
  return key;
}

// The rate as the page keeps it: thousandths as shown with three decimals.
long thousandths(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  long result = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c >= '0' && *c <= '9') result = result * 10 + (*c - '0');
  }
  return result;
}

// The name the site gives a free agent: each letter of his first name with a point, then his
// last name.
std::string site_name(const FreeAgentLine& p) {
  std::string name;
  for (char c : p.first) name += std::string(1, c) + '.';
  return name.empty() ? p.last : name + ' ' + p.last;
}

// Compares the site's figures of the last k weeks with the lists' lines now and then.
void check_recent(const json& page, const json& recent, int k, const std::string& earlier_path,
                  const std::vector<FreeAgentLine>& now) {
  const json& spans = recent.at("spans");
  size_t s = 0;
  while (s < spans.size() && spans[s].at("weeks") != k) ++s;
  if (s == spans.size()) return fail("no span of " + std::to_string(k) + " weeks in the data");
  const bool season = earlier_path == "-";
  const std::vector<FreeAgentLine> then =
      season ? std::vector<FreeAgentLine>{} : report::read_free_agents(earlier_path);
  // Players by kind and name, each named once in a list.
  const auto once = [](const std::vector<FreeAgentLine>& lines) {
    std::map<std::string, std::vector<const FreeAgentLine*>> by;
    for (const FreeAgentLine& p : lines) {
      auto& same = by[(p.pitcher ? "p " : "b ") + p.last + ", " + p.first];
      if (same.empty() || counts_of(*same.front()) != counts_of(p)) same.push_back(&p);
    }
    return by;
  };
  const auto now_by = once(now), then_by = once(then);
  long checked = 0;
  for (const bool pitcher : {false, true}) {
    const json& rows = page.at(pitcher ? "pitchers" : "batters");
    const json& figures = recent.at(pitcher ? "pitchers" : "batters").at(s);
    const std::vector<std::string>& columns = pitcher ? kPitching : kBatting;
    std::map<std::string, size_t> row_of;  // by name; two rows of one name: none checked
    for (size_t r = 0; r < rows.at("Player").size(); ++r) {
      const std::string name = rows.at("Player")[r];
      row_of[name] = row_of.count(name) ? SIZE_MAX : r;
    }
    for (const auto& [key, lines] : now_by) {
      if (lines.size() != 1 || lines.front()->pitcher != pitcher) continue;
      const FreeAgentLine& p = *lines.front();
      const auto row = row_of.find(site_name(p));
      if (row == row_of.end() || row->second == SIZE_MAX) continue;
      std::vector<long> want = counts_of(p);
      if (!season) {
        const auto before = then_by.find(key);
        if (before == then_by.end() || before->second.size() != 1) continue;
        const std::vector<long> old = counts_of(*before->second.front());
        for (size_t c = 0; c < want.size(); ++c) want[c] -= old[c];
      }
      std::vector<long> got;
      for (const std::string& column : columns) got.push_back(figures.at(column).at(row->second));
      // The rates from the counts, as the page keeps them.
      FreeAgentLine span = p;
      if (pitcher) {
        span.outs = want[0], span.er = want[3], span.bb = want[4], span.ph = want[5];
        const long era =
            span.outs == 0
                ? (span.er != 0 ? 999000 : 0)
                : thousandths(static_cast<double>(span.er) * 27 / static_cast<double>(span.outs));
        const long ratio = span.outs == 0 ? (span.ph + span.bb != 0 ? 999000 : 0)
                                          : thousandths(static_cast<double>(span.ph + span.bb) * 3 /
                                                        static_cast<double>(span.outs));
        want.push_back(era);
        want.push_back(ratio);
        got.push_back(figures.at("ERA").at(row->second));
        got.push_back(figures.at("Ratio").at(row->second));
      } else {
        const long avg =
            want[0] == 0 ? 0
                         : thousandths(static_cast<double>(want[1]) / static_cast<double>(want[0]));
        want.push_back(avg);
        got.push_back(figures.at("Avg").at(row->second));
      }
      ++checked;
      if (got != want) {
        std::string text;
        for (size_t c = 0; c < got.size(); ++c) {
          text += " " + std::to_string(got[c]) + "/" + std::to_string(want[c]);
        }
        fail("the last " + std::to_string(k) + " weeks of " + key + ": site/lists" + text);
      }
    }
  }
  if (checked == 0) fail("no free agent's last " + std::to_string(k) + " weeks to check");
  std::printf("the last %d weeks: %ld free agents checked\n", k, checked);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || (argc > 6 && (argc - 7) % 2 != 0)) {
    std::fprintf(stderr,
                 "usage: value_check REPORT FREE_LIST STANDINGS_CSV FREE_AGENTS_HTML VALUES_JS "
                 "[RECENT_JS (K EARLIER_LIST)...]\n");
    return 2;
  }
  std::vector<Team> all = report::read_teams(argv[1]);
  std::vector<Team> teams;  // those of the standings
  for (const Team& t : all) {
    if (t.values.size() == 8) teams.push_back(t);
  }
  const std::vector<FreeAgentLine> lines = report::read_free_agents(argv[2]);
  const json page = page_data(argv[4]);
  const json values = script_data(argv[5]);
  if (!page.is_object() || !values.is_object()) {
    fail("the page's data or the values script is not JSON");
    return 1;
  }

  // The last week's keywords by team name.
  std::map<std::string, std::string> code_of;
  {
    std::ifstream in(argv[3]);
    std::vector<std::vector<std::string>> rows;
    int last = 0;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::vector<std::string> f = report::split(line, ',');
      if (f.size() < 5 || f[0] != "ytd") continue;
      last = std::max(last, std::stoi(f[1]));
      rows.push_back(f);
    }
    for (const auto& f : rows) {
      if (std::stoi(f[1]) == last) code_of[f[4]] = f[3];
    }
  }

  // The teams in the order of the values, and whether each team's totals give its standings.
  std::map<std::string, size_t> team_of_code;
  for (size_t t = 0; t < teams.size(); ++t) {
    if (!code_of.count(teams[t].name)) fail("no keyword for " + teams[t].name);
    team_of_code[code_of[teams[t].name]] = t;
    for (int c = 0; c < 8; ++c) {
      const double held = points(teams, t, c, static_cast<float>(value_of(teams[t], c)));
      if (held != teams[t].points[static_cast<size_t>(c)]) {
        fail(teams[t].name + "'s totals do not give its points in category " + std::to_string(c));
      }
    }
  }
  const json& codes = values.at("teams");
  std::vector<size_t> order;
  for (const json& code : codes) {
    if (!team_of_code.count(code)) {
      fail("the values are for a team the standings lack: " + code.dump());
      return 1;
    }
    order.push_back(team_of_code[code]);
  }
  if (order.size() != teams.size()) fail("the values are not for every team of the standings");

  // Each line's values, by its figures.
  std::map<std::string, std::vector<long>> want;
  std::set<std::string> unmatched;
  for (const FreeAgentLine& p : lines) {
    const std::vector<long> counts = counts_of(p);
    if (std::all_of(counts.begin(), counts.end(), [](long n) { return n == 0; })) continue;
    const std::string key = key_of(p.pitcher, p.club, counts);
    if (want.count(key)) continue;
    std::vector<long>& value = want[key];
    for (size_t t : order) {
      value.push_back(p.pitcher && !teams[t].er_known ? LONG_MIN : halves(teams, t, p));
    }
    unmatched.insert(key);
  }

  long compared = 0;
  for (const bool pitcher : {false, true}) {
    const json& rows = page.at(pitcher ? "pitchers" : "batters");
    const json& worth = values.at(pitcher ? "pitchers" : "batters");
    const std::vector<std::string>& columns = pitcher ? kPitching : kBatting;
    const json& clubs = page.at("clubs");
    for (size_t r = 0; r < rows.at("Player").size(); ++r) {
      std::vector<long> counts;
      for (const std::string& column : columns) counts.push_back(rows.at(column).at(r));
      std::vector<long> got;
      for (size_t t = 0; t < order.size(); ++t) got.push_back(worth.at(t).at(r));
      const std::string name = rows.at("Player").at(r);
      if (std::all_of(counts.begin(), counts.end(), [](long n) { return n == 0; })) {
        if (std::any_of(got.begin(), got.end(), [](long h) { return h != 0; })) {
          fail(name + " has no figures but a value");
        }
        continue;
      }
      const std::string key =
          key_of(pitcher, clubs.at(rows.at("Team").at(r).get<size_t>()), counts);
      const auto found = want.find(key);
      if (found == want.end()) {
        fail(name + "'s figures are no line of the free-agent list: " + key);
        continue;
      }
      unmatched.erase(key);
      for (size_t t = 0; t < order.size(); ++t) {
        if (found->second[t] == LONG_MIN) continue;  // the team's earned runs are unknown
        ++compared;
        if (got[t] != found->second[t]) {
          fail(name + " (" + key + ") to " + teams[order[t]].name + ": the site has " +
               std::to_string(got[t]) + " half points, worked out here " +
               std::to_string(found->second[t]));
        }
      }
    }
  }
  for (const std::string& key : unmatched) fail("no row of the site's data has the line " + key);
  std::printf("%zu teams, %zu lines of the free-agent list, %ld values compared\n", teams.size(),
              want.size(), compared);

  if (argc > 6) {
    const json recent = script_data(argv[6]);
    if (!recent.is_object()) {
      fail("the recent figures' script is not JSON");
    } else {
      for (int a = 7; a + 1 < argc; a += 2) {
        check_recent(page, recent, std::stoi(argv[a]), argv[a + 1], lines);
      }
    }
  }
  return failures == 0 ? 0 : 1;
}
