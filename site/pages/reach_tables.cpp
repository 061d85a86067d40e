#include "site/pages/reach_tables.h"

#include <algorithm>

#include "site/pages/html.h"
#include "site/pages/numbers.h"
#include "site/model/places.h"

namespace site {

namespace {

constexpr const char* kRule =
    "Cheapest gains first: the amount needed as a share of what the team would then have of it "
    "(hits for Avg, outs for ERA and Ratio, the count itself for the others), the smallest share "
    "first; equal shares go to the larger gain in points. Categories with nothing to pass follow.";

// What the team has of the unit its need adds to.
int amount_held(const SiteTeam& team, int category) {
  switch (category) {
    case kAvg:
      return team.bat_total_year.hits;
    case kHR:
      return team.bat_total_year.home_runs;
    case kRBI:
      return team.bat_total_year.rbi;
    case kSB:
      return team.bat_total_year.stolen_bases;
    case kW:
      return team.pitch_total_year.wins;
    case kSv:
      return team.pitch_total_year.saves;
    default:
      return team.pitch_total_year.outs;
  }
}

double share_of(const SiteTeam& team, int category, int need) {
  const double then = std::max(0, amount_held(team, category)) + static_cast<double>(need);
  return then > 0 ? need / then : 1.0;
}

// "1 win", "3 wins".
std::string counted(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The amount a need adds, e.g. "+4 HR", "+7 hits at the same at-bats", "26 scoreless outs".
std::string need_words(int category, int need) {
  switch (category) {
    case kAvg:
      return "+" + counted(need, "hit", "hits") + " at the same at-bats";
    case kW:
      return "+" + counted(need, "win", "wins");
    case kSv:
      return "+" + counted(need, "save", "saves");
    case kERA:
      return counted(need, "scoreless out", "scoreless outs");
    case kRatio:
      return counted(need, "out", "outs") + " without a hit or walk";
    default:
      return "+" + std::to_string(need) + " " + kCategoryTable[category].name;
  }
}

// The verb after need_words: an abbreviation or a single unit passes, several pass.
const char* pass_verb(int category, int need) {
  const bool abbreviation = category >= kHR && category <= kSB;
  return abbreviation || need == 1 ? "passes" : "pass";
}

// What a cushion gives up, e.g. "lose 3 SB", "take 12 hitless at-bats".
std::string cushion_words(int category, int cushion) {
  switch (category) {
    case kAvg:
      return cushion == 0 ? "take no hitless at-bat"
                          : "take " + counted(cushion, "hitless at-bat", "hitless at-bats");
    case kW:
      return cushion == 0 ? "lose no win" : "lose " + counted(cushion, "win", "wins");
    case kSv:
      return cushion == 0 ? "lose no save" : "lose " + counted(cushion, "save", "saves");
    case kERA:
      return (cushion == 0 ? std::string("give up no earned run")
                           : "give up " + counted(cushion, "earned run", "earned runs")) +
             " at the same outs";
    case kRatio:
      return (cushion == 0 ? std::string("give up no hit or walk")
                           : "give up " + counted(cushion, "hit or walk", "hits or walks")) +
             " at the same outs";
    default:
      return std::string("lose ") + (cushion == 0 ? "no" : std::to_string(cushion)) + " " +
             kCategoryTable[category].name;
  }
}

// The unit a need or a cushion counts in, for the sentences where no amount does it.
const char* need_unit(int category) {
  return category == kAvg   ? "hits at the same at-bats"
         : category == kERA ? "scoreless outs"
                                : "outs without a hit or walk";
}
const char* cushion_unit(int category) {
  return category == kAvg   ? "hitless at-bats"
         : category == kERA ? "earned runs"
                                : "hits or walks";
}

// "Owls", "Owls and Moles", "Owls, Moles and Herons", escaped.
std::string team_names(const SiteModel& model, const std::vector<int>& teams) {
  std::string out;
  for (size_t i = 0; i < teams.size(); ++i) {
    if (i > 0) out += i + 1 == teams.size() ? " and " : ", ";
    append_escaped(out, model.teams[static_cast<size_t>(teams[i])].name);
  }
  return out;
}

std::string gain_text(const SiteModel& model, const SiteReach& reach, int category) {
  if (!reach.ahead) return "No team ahead";
  const std::string ahead = team_names(model, reach.ahead_teams);
  if (!reach.need || !reach.gain_points) {
    return std::string("No number of ") + need_unit(category) + " passes " + ahead;
  }
  return escaped(need_words(category, *reach.need)) + " " + pass_verb(category, *reach.need) + " " +
         ahead + ": +" + points(*reach.gain_points) + " points";
}

std::string cushion_text(const SiteModel& model, const SiteReach& reach, int category) {
  if (!reach.behind) return "No team behind";
  const std::string behind = team_names(model, reach.behind_teams);
  if (!reach.cushion || !reach.points_at_risk) {
    return std::string("No number of ") + cushion_unit(category) + " lets " + behind + " pass";
  }
  return "Can " + cushion_words(category, *reach.cushion) + " before " + behind + " pass; " +
         points(*reach.points_at_risk) + " points at risk";
}

// The compact form of a gain for the standings page, e.g. "+4 HR: +2.0".
std::string short_gain(int category, const SiteReach& reach) {
  std::string amount;
  switch (category) {
    case kAvg:
      amount = "+" + counted(*reach.need, "hit", "hits") + " (Avg)";
      break;
    case kERA:
      amount = "+" + counted(*reach.need, "scoreless out", "scoreless outs") + " (ERA)";
      break;
    case kRatio:
      amount = "+" + counted(*reach.need, "out", "outs") + ", no H or BB (Ratio)";
      break;
    default:
      amount = need_words(category, *reach.need);
  }
  return amount + ": +" + points(*reach.gain_points);
}

// The current week's figures of `team`, or null when there are none.
const std::array<SiteReach, kCategories>* current_reach(const SiteModel& model, size_t team) {
  if (model.standings.empty()) return nullptr;
  const SiteWeekStandings& week = model.standings.back();
  if (week.reach.size() != model.teams.size()) return nullptr;
  if (!takes_part(model.teams[team], static_cast<int>(model.standings.size()))) return nullptr;
  return &week.reach[team];
}

}  // namespace

std::vector<int> cheapest_first(const SiteTeam& team,
                                const std::array<SiteReach, kCategories>& reach) {
  std::vector<int> gains, rest;
  for (int c = 0; c < kCategories; ++c) {
    const SiteReach& r = reach[static_cast<size_t>(c)];
    (r.need && r.gain_points ? gains : rest).push_back(c);
  }
  std::stable_sort(gains.begin(), gains.end(), [&](int a, int b) {
    const SiteReach& ra = reach[static_cast<size_t>(a)];
    const SiteReach& rb = reach[static_cast<size_t>(b)];
    const double sa = share_of(team, a, *ra.need);
    const double sb = share_of(team, b, *rb.need);
    if (sa != sb) return sa < sb;
    return *ra.gain_points > *rb.gain_points;
  });
  gains.insert(gains.end(), rest.begin(), rest.end());
  return gains;
}

void append_reach_table(std::string& out, const SiteModel& model, size_t team) {
  const std::array<SiteReach, kCategories>* reach = current_reach(model, team);
  if (reach == nullptr) return;
  const SiteTeam& roto = model.teams[team];
  out += "<section id=\"reach\">\n<h2>Where the points are</h2>\n<p class=\"note\">";
  out += kRule;
  out +=
      "</p>\n<div class=\"scroll\" tabindex=\"0\" role=\"region\" aria-label=\"Where the points "
      "are\"><table class=\"reach\">\n<caption>Year to date as of week " +
      std::to_string(model.standings.size()) +
      "</caption>\n<thead><tr><th scope=\"col\" class=\"text\">Category</th><th "
      "scope=\"col\">Value</th><th "
      "scope=\"col\" class=\"text\">To pass the team ahead</th><th scope=\"col\" title=\"the "
      "amount needed as a share of what "
      "the team would then have of it\">Share</th><th scope=\"col\" class=\"text\">Cushion over "
      "the team "
      "behind</th></tr></thead>\n<tbody>\n";
  for (int c : cheapest_first(roto, *reach)) {
    const SiteReach& r = (*reach)[static_cast<size_t>(c)];
    out += "<tr><th class=\"text\" scope=\"row\">";
    out += kCategoryTable[c].name;
    out += "</th><td>" + category_value(c, r.value) + "</td><td class=\"text\">" +
           gain_text(model, r, c) + "</td><td>";
    if (r.need && r.gain_points) out += fixed(100 * share_of(roto, c, *r.need), 1) + "%";
    out += "</td><td class=\"text\">" + cushion_text(model, r, c) + "</td></tr>\n";
  }
  out += "</tbody></table></div>\n</section>\n";
}

void append_reach_overview(std::string& out, const SiteModel& model,
                           const std::vector<std::string>& urls) {
  if (model.standings.empty() || model.standings.back().reach.size() != model.teams.size()) {
    return;
  }
  const int week = static_cast<int>(model.standings.size());
  constexpr size_t kShown = 3;
  out +=
      "<section id=\"reach\">\n<h2>Points within reach</h2>\n<p class=\"note\">Each team's three "
      "cheapest gains in the year to date: the amount needed as a share of what the team would "
      "then have of it, the smallest first. Each team's page shows every category and how safe "
      "each place is.</p>\n<div class=\"scroll\" tabindex=\"0\" role=\"region\" "
      "aria-label=\"Points "
      "within reach\"><table class=\"reach-overview\">\n<caption>"
      "Nearest gains as of week " +
      std::to_string(week) +
      "</caption>\n<thead><tr><th scope=\"col\" class=\"text\">Team</th><th scope=\"col\" "
      "class=\"text\">Cheapest</th><th scope=\"col\" class=\"text\">Next</th><th scope=\"col\" "
      "class=\"text\">Third</th></tr></thead>\n<tbody>\n";
  for (int t : standing_order(model.standings.back().year, entrants(model, week))) {
    const SiteTeam& team = model.teams[static_cast<size_t>(t)];
    const std::array<SiteReach, kCategories>& reach =
        model.standings.back().reach[static_cast<size_t>(t)];
    out += "<tr><th class=\"text\" scope=\"row\"><a href=\"" + urls[static_cast<size_t>(t)] + "\">";
    append_escaped(out, team.name);
    out += "</a></th>";
    size_t shown = 0;
    for (int c : cheapest_first(team, reach)) {
      const SiteReach& r = reach[static_cast<size_t>(c)];
      if (shown == kShown || !r.need || !r.gain_points) break;
      out += "<td class=\"text\" title=\"" + gain_text(model, r, c) + "\">";
      append_escaped(out, short_gain(c, r));
      out += "</td>";
      ++shown;
    }
    for (; shown < kShown; ++shown) out += "<td></td>";
    out += "</tr>\n";
  }
  out += "</tbody></table></div>\n</section>\n";
}

}  // namespace site
