/*
 * Turns each team's reach figures into HTML: a table of every category for one team's page, and a
 * table of the three cheapest gains per team. Both get their order from cheapest_first, which asks
 * first_gain for the least amount that scores and share_of for how large it is beside what the
 * team holds. The wording helpers then build the sentences, and gain_text and cushion_text return
 * finished HTML. Many figures are optional, and several helpers read them unchecked, so each
 * relies on its caller having tested them first. Both tables are left out when there are no
 * standings, the season is finished or the reach rows do not match the teams.
 */
#include "site/pages/reach_tables.h"

#include <algorithm>

#include "site/model/places.h"
#include "site/pages/html.h"
#include "site/pages/numbers.h"
#include "site/pages/tie_texts.h"

namespace site {

namespace {

// Goes into the page unescaped, so it must stay valid HTML text. It states in words what share_of
// and cheapest_first compute and has to change with them.
constexpr const char* kRule =
    "Cheapest gains first: the least amount that gains points, a tie included, as a share of what "
    "the team would then have of it (hits for Avg, outs for ERA and Ratio, the count itself for "
    "the others), the smallest share first; equal shares go to the larger gain in points. "
    "Categories with nothing to gain follow.";

// The least amount that gains any points and those points: the one that counts ties where the
// figures have it, else the one that passes.
struct Gain {
  // In the unit amount_held counts for the category, so that share_of can add the two.
  int amount;
  double points;
};
// An amount counts only together with its points; half a pair is treated as absent. An empty
// result is what marks a category as having nothing to gain.
std::optional<Gain> first_gain(const SiteReach& reach) {
  if (reach.tie_need && reach.tie_gain_points) return Gain{*reach.tie_need, *reach.tie_gain_points};
  if (reach.need && reach.gain_points) return Gain{*reach.need, *reach.gain_points};
  return std::nullopt;
}

// Whether a tie is gained with less than passing takes, or with nothing to pass.
bool tie_comes_first(const SiteReach& reach) {
  // Strictly less: a tie at 1 and a pass at 2 puts the tie first, but with both at 2 gain_text
  // words the pass alone.
  return reach.tie_need && reach.tie_gain_points && (!reach.need || *reach.tie_need < *reach.need);
}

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
    // ERA and Ratio: their needs are outs pitched, not runs or baserunners.
    default:
      return team.pitch_total_year.outs;
  }
}

// The need is part of the divisor, so 4 more home runs on top of 20 are 4 / 24, about 0.167, and a
// team with none has a share of 1 whatever it needs. A negative holding counts as zero.
double share_of(const SiteTeam& team, int category, int need) {
  const double then = std::max(0, amount_held(team, category)) + static_cast<double>(need);
  // Nothing held and nothing needed would divide zero by zero; 1.0 ranks such a gain among the
  // dearest.
  return then > 0 ? need / then : 1.0;
}

// "1 win", "3 wins".
std::string counted(int count, const char* one, const char* many) {
  // Zero takes the plural, which is why cushion_words handles it separately.
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The amount a need adds, e.g. "+4 HR", "+7 hits at the same at-bats", "26 scoreless outs".
std::string need_words(int category, int need) {
  // Plain text: whoever puts it into the page escapes it. The default covers HR, RBI and SB, whose
  // names serve for one and for many alike.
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

// Whether the verb after need_words is singular: an abbreviation or a single unit passes,
// several pass.
bool singular(int category, int need) {
  // The range test needs kHR, kRBI and kSB to be consecutive values with no other category between
  // them.
  const bool abbreviation = category >= kHR && category <= kSB;
  return abbreviation || need == 1;
}

const char* pass_verb(int category, int need) {
  return singular(category, need) ? "passes" : "pass";
}
const char* tie_verb(int category, int need) {
  return singular(category, need) ? "ties" : "tie";
}
// For a gain made by leaving teams level with this one, where no team ahead is reached.
const char* leave_verb(int category, int need) {
  return singular(category, need) ? "breaks the tie with" : "break the tie with";
}

// An amount after the first of a sentence, its unit understood: "+2", or "27" for the outs.
std::string later_amount(int category, int need) {
  // Outs go without a plus because need_words gives them none; the two forms stand in one
  // sentence.
  return (category == kERA || category == kRatio ? "" : "+") + std::to_string(need);
}

// One unit less, e.g. "one save less", "one hitless at-bat more".
std::string one_less_words(int category) {
  // For the three rates the loss is a bad event added, since their value worsens without any count
  // going down.
  switch (category) {
    case kAvg:
      return "one hitless at-bat more";
    case kW:
      return "one win less";
    case kSv:
      return "one save less";
    case kERA:
      return "one earned run more";
    case kRatio:
      return "one hit or walk more";
    default:
      return std::string("one ") + kCategoryTable[category].name + " less";
  }
}

// What a cushion gives up, e.g. "lose 3 SB", "take 12 hitless at-bats".
std::string cushion_words(int category, int cushion) {
  // A cushion of zero means that the very first unit lets the team behind pass, so it is worded as
  // "no" instead of a number: "lose no win", but "lose 1 win".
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
  // Whatever is not Avg or ERA gets the wording for Ratio, so this suits the three rates only.
  // With a rate a pass can be out of reach: no run of scoreless outs brings an ERA below a rival's
  // 0.00.
  return category == kAvg   ? "hits at the same at-bats"
         : category == kERA ? "scoreless outs"
                            : "outs without a hit or walk";
}
// The counterpart of need_unit: the events that worsen a rate, not those that improve it.
const char* cushion_unit(int category) {
  return category == kAvg ? "hitless at-bats" : category == kERA ? "earned runs" : "hits or walks";
}

// "Owls", "Owls and Moles", "Owls, Moles and Herons", escaped.
std::string team_names(const SiteModel& model, const std::vector<int>& teams) {
  // The names are escaped here, so callers must not escape the result again, or an ampersand would
  // show as its entity. An empty list gives an empty string.
  std::string out;
  for (size_t i = 0; i < teams.size(); ++i) {
    if (i > 0) out += i + 1 == teams.size() ? " and " : ", ";
    append_escaped(out, model.teams[static_cast<size_t>(teams[i])].name);
  }
  return out;
}

// What gains points with ties counted, when a tie comes first: "+1 win ties Owls and Moles: +1.5;
// +2 pass them: +3.5", "+1 SB breaks the tie with Owls: +0.5; +4 SB pass Moles: +2.0".
std::string tie_gain_text(const SiteModel& model, const SiteReach& reach, int category) {
  // Requires tie_comes_first(reach), which guarantees that the tie's amount and points are set.
  const int amount = *reach.tie_need;
  std::string out = escaped(need_words(category, amount)) + " ";
  // A tie scores in one of two ways: by drawing level with the teams ahead, or by pulling away
  // from those level now. The flag decides both the verb and which teams are named.
  if (reach.tie_reaches_ahead) {
    out += std::string(tie_verb(category, amount)) + " " + team_names(model, reach.ahead_teams);
  } else {
    out += std::string(leave_verb(category, amount)) + " " + team_names(model, reach.tied_teams);
  }
  out += ": +" + points(*reach.tie_gain_points);
  // With nobody ahead, breaking the present tie is all there is to gain.
  if (!reach.ahead) return out;
  // "them" works only if the first half has just named the teams ahead; after a broken tie it
  // named others.
  const std::string ahead = reach.tie_reaches_ahead ? "them" : team_names(model, reach.ahead_teams);
  if (!reach.need || !reach.gain_points) {
    return out + "; no number of " + need_unit(category) + " passes " + ahead;
  }
  // After a tie with them, the bare amount of more than one unit passes them.
  const std::string passing =
      reach.tie_reaches_ahead
          ? later_amount(category, *reach.need) + " pass"
          : escaped(need_words(category, *reach.need)) + " " + pass_verb(category, *reach.need);
  return out + "; " + passing + " " + ahead + ": +" + points(*reach.gain_points);
}

// The tie is tested before the lack of a team ahead, because a team sharing first place has nobody
// ahead and can still gain by breaking the tie. The result is HTML, used both as a cell's content
// and in a title attribute.
std::string gain_text(const SiteModel& model, const SiteReach& reach, int category) {
  if (tie_comes_first(reach)) return tie_gain_text(model, reach, category);
  if (!reach.ahead) return "No team ahead";
  const std::string ahead = team_names(model, reach.ahead_teams);
  if (!reach.need || !reach.gain_points) {
    return std::string("No number of ") + need_unit(category) + " passes " + ahead;
  }
  return escaped(need_words(category, *reach.need)) + " " + pass_verb(category, *reach.need) + " " +
         ahead + ": +" + points(*reach.gain_points) + " points";
}

std::string cushion_text(const SiteModel& model, const SiteReach& reach, int category) {
  // A team tied now loses points with the first unit it gives up.
  std::string tied;
  // The loss may be zero, which is worded as "no points"; only an unset value drops the sentence.
  if (!reach.tied_teams.empty() && reach.one_less_points) {
    tied = "Tied with " + team_names(model, reach.tied_teams) + ": " + one_less_words(category) +
           " costs " +
           (*reach.one_less_points > 0 ? points(*reach.one_less_points) + " points" : "no points");
    if (!reach.behind) return tied;
    tied += ". ";
  }
  // Reached only without a sentence about a tie, since a tied team with nobody behind has returned
  // above.
  if (!reach.behind) return "No team behind";
  const std::string behind = team_names(model, reach.behind_teams);
  if (!reach.cushion || !reach.points_at_risk) {
    return tied + "No number of " + cushion_unit(category) + " lets " + behind + " pass";
  }
  return tied + "Can " + cushion_words(category, *reach.cushion) + " before " + behind + " pass; " +
         points(*reach.points_at_risk) + " points at risk";
}

// The compact form of a gain for the standings page, e.g. "+4 HR: +2.0", or with a tie first
// "+1 win: +1.5; +2: +3.5".
std::string short_gain(int category, const SiteReach& reach) {
  // Requires a gain: append_reach_overview stops at the first category without one before calling
  // this.
  const Gain gain = *first_gain(reach);
  std::string amount;
  switch (category) {
    case kAvg:
      // Hits and outs alone do not tell which category they serve, so the rates add its name; the
      // other units name theirs.
      amount = "+" + counted(gain.amount, "hit", "hits") + " (Avg)";
      break;
    case kERA:
      amount = "+" + counted(gain.amount, "scoreless out", "scoreless outs") + " (ERA)";
      break;
    case kRatio:
      amount = "+" + counted(gain.amount, "out", "outs") + ", no H or BB (Ratio)";
      break;
    default:
      amount = need_words(category, gain.amount);
  }
  amount += ": +" + points(gain.points);
  // The second amount is bare, its unit understood from the first: "+5 scoreless outs (ERA): +1.0;
  // +8: +2.0".
  if (tie_comes_first(reach) && reach.need && reach.gain_points) {
    amount += "; +" + std::to_string(*reach.need) + ": +" + points(*reach.gain_points);
  }
  return amount;
}

// The current week's figures of `team`, or null when there are none.
const std::array<SiteReach, kCategories>* current_reach(const SiteModel& model, size_t team) {
  // The test for empty standings has to come before back() below. The pointer returned leads into
  // the model and lasts no longer than its standings do.
  if (model.standings.empty() || season_finished(model)) return nullptr;
  const SiteWeekStandings& week = model.standings.back();
  // Ensures that the team's index is within the reach rows.
  if (week.reach.size() != model.teams.size()) return nullptr;
  if (!takes_part(model.teams[team], static_cast<int>(model.standings.size()))) return nullptr;
  return &week.reach[team];
}

}  // namespace

std::vector<int> cheapest_first(const SiteTeam& team,
                                const std::array<SiteReach, kCategories>& reach) {
  // Splitting first means that the comparison below reads only gains that exist. Both lists start
  // in category order.
  std::vector<int> gains, rest;
  for (int c = 0; c < kCategories; ++c) {
    (first_gain(reach[static_cast<size_t>(c)]) ? gains : rest).push_back(c);
  }
  std::stable_sort(gains.begin(), gains.end(), [&](int a, int b) {
    const Gain ga = *first_gain(reach[static_cast<size_t>(a)]);
    const Gain gb = *first_gain(reach[static_cast<size_t>(b)]);
    const double sa = share_of(team, a, ga.amount);
    const double sb = share_of(team, b, gb.amount);
    // Compared exactly, as a tolerance would make the ordering inconsistent for the sort. One win
    // on top of 9 and 4 HR on top of 36 both give 0.1, so the points decide; if those are equal
    // too, the stable sort keeps category order.
    if (sa != sb) return sa < sb;
    return ga.points > gb.points;
  });
  gains.insert(gains.end(), rest.begin(), rest.end());
  return gains;
}

// Appends nothing when current_reach finds no figures, so the page then has no such section.
void append_reach_table(std::string& out, const SiteModel& model, size_t team) {
  const std::array<SiteReach, kCategories>* reach = current_reach(model, team);
  if (reach == nullptr) return;
  const SiteTeam& roto = model.teams[team];
  const int week = static_cast<int>(model.standings.size());
  const std::vector<std::array<std::string, kCategories>> shown =
      value_texts(model.standings.back().year, entrants(model, week));
  out += "<section id=\"reach\">\n<h2>Where the points are</h2>\n<p class=\"note\">";
  out += kRule;
  out +=
      "</p>\n<div class=\"scroll\" tabindex=\"0\" role=\"region\" aria-label=\"Where the points "
      "are\"><table class=\"reach\">\n<caption>Year to date as of week " +
      std::to_string(model.standings.size()) +
      "</caption>\n<thead><tr><th scope=\"col\" class=\"text\">Category</th><th "
      "scope=\"col\">Value</th><th "
      "scope=\"col\" class=\"text\">To gain points</th><th scope=\"col\" title=\"the "
      "least amount that gains points as a share of what "
      "the team would then have of it\">Share</th><th scope=\"col\" class=\"text\">Cushion over "
      "the team "
      "behind</th></tr></thead>\n<tbody>\n";
  for (int c : cheapest_first(roto, *reach)) {
    const SiteReach& r = (*reach)[static_cast<size_t>(c)];
    out += "<tr><th class=\"text\" scope=\"row\">";
    out += kCategoryTable[c].name;
    out += "</th><td>" + shown[team][c] + "</td><td class=\"text\">" + gain_text(model, r, c) +
           "</td><td>";
    // The cell stays empty for a category with nothing to gain.
    if (const std::optional<Gain> gain = first_gain(r)) {
      out += fixed(100 * share_of(roto, c, gain->amount), 1) + "%";
    }
    out += "</td><td class=\"text\">" + cushion_text(model, r, c) + "</td></tr>\n";
  }
  out += "</tbody></table></div>\n</section>\n";
}

void append_reach_overview(std::string& out, const SiteModel& model,
                           const std::vector<std::string>& urls) {
  // The checks of current_reach for the whole table; whether a team takes part is settled by the
  // list of entrants the rows are drawn from.
  if (model.standings.empty() || model.standings.back().reach.size() != model.teams.size() ||
      season_finished(model)) {
    return;
  }
  const int week = static_cast<int>(model.standings.size());
  // Must agree with the three gain columns in the header and the "three" in the note.
  constexpr size_t kShown = 3;
  out +=
      "<section id=\"reach\">\n<h2>Points within reach</h2>\n<p class=\"note\">Each team's three "
      "cheapest gains in the year to date: the least amount that gains points, a tie included, as "
      "a share of what the team would then have of it, the smallest first. Each team's page shows "
      "every category and how safe "
      "each place is.</p>\n<div class=\"scroll\" tabindex=\"0\" role=\"region\" "
      "aria-label=\"Points "
      "within reach\"><table class=\"reach-overview\">\n<caption>"
      "Nearest gains as of week " +
      std::to_string(week) +
      "</caption>\n<thead><tr><th scope=\"col\" class=\"text\">Team</th><th scope=\"col\" "
      "class=\"text\">Cheapest</th><th scope=\"col\" class=\"text\">Next</th><th scope=\"col\" "
      "class=\"text\">Third</th></tr></thead>\n<tbody>\n";
  // Rows follow the current standings, and teams yet to join have none.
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
      // Gains come before the rest, so the first category without one ends the row's gains.
      if (shown == kShown || !first_gain(r)) break;
      out += "<td class=\"text\" title=\"" + gain_text(model, r, c) + "\">";
      // short_gain returns plain text and is escaped here, unlike gain_text in the title above.
      append_escaped(out, short_gain(c, r));
      out += "</td>";
      ++shown;
    }
    // Fills the row up to the header's width: a team with one gain gets two empty cells.
    for (; shown < kShown; ++shown) out += "<td></td>";
    out += "</tr>\n";
  }
  out += "</tbody></table></div>\n</section>\n";
}

}  // namespace site
