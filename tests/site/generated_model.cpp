/*
 * Builds a whole made-up league from a seed, drawing names and figures from a single stream of
 * dice. Rosters with their totals come first, then the weekly standings, free agents and moves, so
 * adding, removing or reordering a draw changes what is drawn after it. The standings have draws
 * of their own and are not summed from the roster lines. Each week's counts are added to a running
 * year, turned into category values by row_of() and into points by rank().
 */
#include "generated_model.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// A small generator of its own, so the same seed makes the same league everywhere.
class Dice {
 public:
  // The product wraps as unsigned arithmetic and the large constant is then added, so the state
  // cannot start at zero. From zero the shifts and xors in roll() would give zero for ever.
  explicit Dice(unsigned seed) : state_(seed * 2654435761u + 0x9E3779B97F4A7C15ull) {}
  // A whole number in [low, high].
  int roll(int low, int high) {
    // One xorshift step, then the remainder mapped onto the range with both ends included: roll(0,
    // 24) divides by 25 and gives 0 to 24. high must not be less than low, as the divisor could
    // then be zero.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return low + static_cast<int>(state_ % static_cast<uint64_t>(high - low + 1));
  }

 private:
  uint64_t state_;
};

// Codes, names and owners are read with the same index, the team number modulo 12, so the three
// tables must keep twelve entries each in matching order.
const char* const kCodes[] = {"TIGE", "BEAR", "HAWK", "OWLS", "FOXS", "WOLF",
                              "LYNX", "CROW", "BULL", "MOOS", "ORCA", "STAG"};
const char* const kNames[] = {"Tigers of the Bay", "Bears Den",   "Harbor Hawks", "Night Owls",
                              "Fox Run",           "Wolf Pack",   "Lynx Landing", "Crows Nest",
                              "Bull Market",       "Moose Lodge", "Orca Pod",     "Stag Party"};
const char* const kOwners[] = {"Jones", "Smith",  "Garcia", "Miller", "Davis",  "Wilson",
                               "Moore", "Taylor", "Thomas", "Lee",    "Harris", "Clark"};
// The sizes of this table and the three after it are written out as limits in the roll() calls,
// such as 0 to 24 for the 25 last names. A change of length needs those limits changed too.
const char* const kFirst[] = {"J", "T", "M", "R", "D", "A", "K", "S", "B", "C"};
const char* const kLast[] = {"Abbott", "Baker",  "Castro", "Dunn",   "Ellis", "Fisher", "Grant",
                             "Hayes",  "Irwin",  "Jensen", "Keller", "Lopez", "Mason",  "Nolan",
                             "Ortiz",  "Porter", "Quinn",  "Reyes",  "Sloan", "Tucker", "Upton",
                             "Vance",  "Walsh",  "Young",  "Zamora"};
const char* const kClubs[] = {"BAL", "BOS", "CAL", "CHI", "CLE", "DET", "KC",
                              "MIL", "MIN", "NY",  "OAK", "SEA", "TEX", "TOR"};
const char* const kFielders[] = {"C", "1B", "2B", "3B", "SS", "OF", "DH"};

// A team's week: the counters its categories come from.
struct Counts {
  // Whole counts, not rates, so that weeks can be added up and the year's rates worked out from
  // the sums.
  int at_bats = 0, hits = 0, home_runs = 0, rbi = 0, stolen_bases = 0;
  int outs = 0, wins = 0, saves = 0, earned_runs = 0, walks_hits = 0;

  void add(const Counts& o) {
    at_bats += o.at_bats, hits += o.hits, home_runs += o.home_runs, rbi += o.rbi;
    stolen_bases += o.stolen_bases, outs += o.outs, wins += o.wins, saves += o.saves;
    earned_runs += o.earned_runs, walks_hits += o.walks_hits;
  }
};

// Draws one week for a team. strength comes in as 0 to 20 and shifts only the batting average up
// and the earned runs down; the other counts ignore it. Hits are drawn per thousand at-bats: 350
// at-bats at 260 give 91.
Counts week_of(Dice& dice, int strength) {
  Counts c;
  c.at_bats = dice.roll(330, 380);
  c.hits = c.at_bats * dice.roll(235 + strength, 285 + strength) / 1000;
  c.home_runs = dice.roll(5, 16);
  c.rbi = dice.roll(35, 60);
  c.stolen_bases = dice.roll(1, 10);
  c.outs = dice.roll(150, 185);
  c.wins = dice.roll(2, 6);
  c.saves = dice.roll(0, 4);
  // The roll is an ERA in tenths: 162 outs at 40 give 6480 / 270 = 24 earned runs, which row_of()
  // turns back into 4.00. Full strength lowers both limits by 5, half a run.
  c.earned_runs = c.outs * dice.roll(33 - strength / 4, 48 - strength / 4) / 270;
  // The roll is a ratio in hundredths: 150 outs at 130 give 65 walks and hits, or 1.30 an inning.
  c.walks_hits = c.outs * dice.roll(115, 142) / 300;
  return c;
}

SiteStandingRow row_of(const Counts& c) {
  SiteStandingRow row;
  // The order is fixed, since rank() relies on ERA and ratio being at 6 and 7. Nine innings are 27
  // outs and one inning is 3; a rate without at-bats or outs becomes 0.
  row.values = {c.at_bats ? static_cast<double>(c.hits) / c.at_bats : 0.0,
                static_cast<double>(c.home_runs),
                static_cast<double>(c.rbi),
                static_cast<double>(c.stolen_bases),
                static_cast<double>(c.wins),
                static_cast<double>(c.saves),
                c.outs ? c.earned_runs * 27.0 / c.outs : 0.0,
                c.outs ? c.walks_hits * 3.0 / c.outs : 0.0};
  return row;
}

// Rank points among the first `n` rows, the teams of the week: the best of them gets n, the worst
// 1; tied teams share the points of their places.
void rank(std::vector<SiteStandingRow>& rows, size_t n) {
  for (int c = 0; c < kCategories; ++c) {
    // ERA and ratio, where the lower figure is the better one.
    const bool low_first = c == 6 || c == 7;
    for (size_t i = 0; i < n; ++i) {
      SiteStandingRow& row = rows[i];
      size_t better = 0, equal = 0;
      for (size_t j = 0; j < n; ++j) {
        const double a = row.values[c], b = rows[j].values[c];
        if (low_first ? b < a : b > a) ++better;
        if (b == a) ++equal;
      }
      // Places better+1 .. better+equal share their points n-better .. n-better-equal+1.
      row.points[c] = static_cast<double>(n - better) - (static_cast<double>(equal) - 1) / 2;
    }
  }
  for (size_t i = 0; i < n; ++i) {
    rows[i].total = 0;
    for (double p : rows[i].points) rows[i].total += p;
  }
}

// Week 1 falls on 04/12 and each later week seven days on, carried over the month ends: week 4
// starts as day 33 of April and becomes 05/03.
std::string date_of(int week) {
  static const int kMonthDays[] = {30, 31, 30, 31, 31, 30, 31};  // April to October
  int month = 4, day = 12 + 7 * (week - 1);
  for (int m = 0; m < 7 && day > kMonthDays[m]; ++m) {
    day -= kMonthDays[m];
    ++month;
  }
  char text[8];
  // The remainders hold both numbers to two digits, so the five characters and the terminator fit
  // the buffer.
  std::snprintf(text, sizeof text, "%02d/%02d", month % 100, day % 100);
  return text;
}

std::string player_name(Dice& dice) {
  return std::string(kLast[dice.roll(0, 24)]) + " " + kFirst[dice.roll(0, 9)];
}

// Counts grow with the weeks played, and the average is worked out from the drawn counts so that
// the figures on a line agree.
SiteBatting batting(Dice& dice, int weeks_played) {
  SiteBatting bat;
  bat.at_bats = dice.roll(18, 28) * weeks_played;
  bat.hits = bat.at_bats * dice.roll(200, 320) / 1000;
  bat.home_runs = dice.roll(0, 2 * weeks_played);
  bat.rbi = dice.roll(weeks_played, 5 * weeks_played);
  bat.stolen_bases = dice.roll(0, weeks_played);
  bat.average = bat.at_bats ? static_cast<double>(bat.hits) / bat.at_bats : 0;
  return bat;
}

// A closer pitches 2 to 4 outs a week against 12 to 20 for others, and only closers get saves.
// Whole-number division rounds small counts down: a closer's single week of 4 outs at 55 gives 220
// / 270 = 0 earned runs.
SitePitching pitching(Dice& dice, int weeks_played, bool closer) {
  SitePitching pitch;
  pitch.outs = (closer ? dice.roll(2, 4) : dice.roll(12, 20)) * weeks_played;
  pitch.wins = dice.roll(0, closer ? weeks_played / 3 : weeks_played / 2 + 1);
  pitch.saves = closer ? dice.roll(0, weeks_played) : 0;
  pitch.earned_runs = pitch.outs * dice.roll(25, 55) / 270;
  pitch.walks = pitch.outs * dice.roll(8, 14) / 90;
  pitch.hits = pitch.outs * dice.roll(24, 32) / 90;
  pitch.era = pitch.outs ? pitch.earned_runs * 27.0 / pitch.outs : 0;
  pitch.ratio = pitch.outs ? (pitch.walks + pitch.hits) * 3.0 / pitch.outs : 0;
  return pitch;
}

// The year and the week are drawn separately, so the week's figures are not a part of the year's.
// Batters and pitchers use different numbers of draws, so changing a line's kind also changes the
// lines after it.
SiteRosterLine roster_line(Dice& dice, bool pitcher, const std::string& slot, int weeks) {
  SiteRosterLine line;
  line.player = player_name(dice);
  line.mlb_team = kClubs[dice.roll(0, 13)];
  line.slot = slot;
  line.position = pitcher ? "P" : kFielders[dice.roll(0, 6)];
  line.salary = "$" + std::to_string(dice.roll(1, 45)) + ".00";
  line.contract = dice.roll(0, 3) == 0 ? "b" : "a";
  line.pitcher = pitcher;
  if (pitcher) {
    // Drawn once and used for both scopes, so a pitcher is not a closer for the year and a starter
    // for the week.
    const bool closer = dice.roll(0, 3) == 0;
    line.pitch_year = pitching(dice, weeks, closer);
    line.pitch_week = pitching(dice, 1, closer);
  } else {
    line.bat_year = batting(dice, weeks);
    line.bat_week = batting(dice, 1);
  }
  return line;
}

// The average is worked out again from the summed counts, not from the two averages: 1 for 4 and 3
// for 6 make 4 for 10, .400, where the mean of the averages would be .375.
void add_to(SiteBatting& total, const SiteBatting& bat) {
  total.at_bats += bat.at_bats, total.hits += bat.hits, total.home_runs += bat.home_runs;
  total.rbi += bat.rbi, total.stolen_bases += bat.stolen_bases;
  total.average = total.at_bats ? static_cast<double>(total.hits) / total.at_bats : 0;
}

void add_to(SitePitching& total, const SitePitching& pitch) {
  total.outs += pitch.outs, total.wins += pitch.wins, total.saves += pitch.saves;
  total.earned_runs += pitch.earned_runs, total.walks += pitch.walks, total.hits += pitch.hits;
  total.era = total.outs ? total.earned_runs * 27.0 / total.outs : 0;
  total.ratio = total.outs ? (total.walks + total.hits) * 3.0 / total.outs : 0;
}

}  // namespace

SiteModel generated_model(int team_count, int weeks, unsigned seed, int last_joins) {
  Dice dice(seed);
  SiteModel model;
  model.league_name = "Mid Atlantic Rotisserie";
  model.made_by = "diamax-site (test league)";
  model.season_weeks = std::max(weeks, 26);
  for (int w = 1; w <= weeks; ++w) model.weeks.push_back({date_of(w)});

  for (int t = 0; t < team_count; ++t) {
    SiteTeam team;
    const int named = t % 12;
    // From the thirteenth team on the tables start again with a number added, so codes stay
    // distinct: team index 12 is TIGE1. Owners simply repeat.
    team.code = t < 12 ? kCodes[named] : kCodes[named] + std::to_string(t / 12);
    team.name = t < 12 ? kNames[named] : kNames[named] + std::string(" ") + std::to_string(t / 12);
    team.owner = kOwners[named];
    const char* const kBatSlots[] = {"C",  "C",  "1B", "2B", "3B", "SS", "CI",
                                     "MI", "OF", "OF", "OF", "OF", "OF", "U"};
    for (const char* slot : kBatSlots) team.roster.push_back(roster_line(dice, false, slot, weeks));
    for (int p = 0; p < 9; ++p) team.roster.push_back(roster_line(dice, true, "P", weeks));
    // The totals cover the active roster alone; the reserve and departed lines added below are
    // left out.
    for (const SiteRosterLine& line : team.roster) {
      if (line.pitcher) {
        add_to(team.pitch_total_year, line.pitch_year);
        add_to(team.pitch_total_week, line.pitch_week);
      } else {
        add_to(team.bat_total_year, line.bat_year);
        add_to(team.bat_total_week, line.bat_week);
      }
    }
    team.reserve.push_back(roster_line(dice, dice.roll(0, 1) == 1, "R", weeks));
    team.reserve.back().status = "DL";
    team.departed.push_back(roster_line(dice, false, "OF", weeks));
    team.departed.back().status = "Released";
    if (t == team_count - 1) team.first_week = last_joins;
    model.teams.push_back(team);
  }

  // Stronger teams hit and pitch a little better, so the race has a shape.
  std::vector<int> strength;
  // Rolled after all rosters are made, so strength shapes the standings and leaves the roster
  // figures alone.
  for (int t = 0; t < team_count; ++t) strength.push_back(dice.roll(0, 20));
  std::vector<Counts> year(static_cast<size_t>(team_count));
  for (int w = 0; w < weeks; ++w) {
    SiteWeekStandings standings;
    // w counts from 0 while last_joins counts from 1: with last_joins 3, the weeks at w = 0 and 1
    // are without the last team and w = 2 is its first.
    const bool all_in = w + 1 >= last_joins;
    for (int t = 0; t < team_count; ++t) {
      // Every team rolls its week, so the same seed makes the same league whoever joins late.
      const Counts week = week_of(dice, strength[t]);
      // The empty rows keep each row's index equal to its team's index. The roll above is dropped,
      // so the team's year starts with the week it joins.
      if (!all_in && t == team_count - 1) {
        standings.week.emplace_back();
        standings.year.emplace_back();
        continue;
      }
      year[t].add(week);
      standings.week.push_back(row_of(week));
      standings.year.push_back(row_of(year[t]));
    }
    // The absent team is the last one, so leaving it out only shortens the range: of ten teams
    // nine are ranked and the best gets 9. The test for an empty list keeps the subtraction from
    // wrapping below zero.
    const size_t in = all_in || year.empty() ? year.size() : year.size() - 1;
    rank(standings.week, in);
    rank(standings.year, in);
    model.standings.push_back(standings);
  }

  const char* const kPositions[] = {"C", "1B", "2B", "3B", "SS", "OF", "DH"};
  for (int i = 0; i < 40; ++i) {
    SiteFreeAgent player;
    player.name = player_name(dice);
    player.mlb_team = kClubs[dice.roll(0, 13)];
    // Every fourth batter plays short, with one or two other positions.
    if (i % 4 == 0) player.positions.push_back("SS");
    // A position drawn again is dropped and not redrawn, so a player can have fewer positions than
    // draws, but at least one.
    for (int more = dice.roll(1, 2); more > 0; --more) {
      const char* position = kPositions[dice.roll(0, 6)];
      if (std::find(player.positions.begin(), player.positions.end(), position) ==
          player.positions.end()) {
        player.positions.push_back(position);
      }
    }
    // Free agents have played half the weeks, rounded down but at least one: 5 weeks give 2, and 1
    // week gives 1.
    player.bat = batting(dice, std::max(weeks / 2, 1));
    model.free_agents.push_back(player);
  }
  for (int i = 0; i < 20; ++i) {
    SiteFreeAgent player;
    player.name = player_name(dice);
    player.mlb_team = kClubs[dice.roll(0, 13)];
    player.positions = {"P"};
    player.pitcher = true;
    player.pitch = pitching(dice, std::max(weeks / 2, 1), i % 3 == 0);
    model.free_agents.push_back(player);
  }

  // Week 0 is the draft: each player on a team's active roster is added once, in the slot he
  // holds.
  for (int t = 0; t < team_count; ++t) {
    for (const SiteRosterLine& line : model.teams[t].roster) {
      model.moves.push_back({0, t, SiteMoveKind::kAdd, line.player, line.slot, "", ""});
    }
  }
  // Moves follow each week but the last. Their players are newly drawn names, so a released player
  // need not be on the team's roster, and the rosters above do not change with them.
  for (int w = 1; w < weeks; ++w) {
    for (int k = dice.roll(1, 3); k > 0; --k) {
      const int t = dice.roll(0, team_count - 1);
      const std::string released = player_name(dice), claimed = player_name(dice);
      const SiteMoveKind release =
          dice.roll(0, 2) == 0 ? SiteMoveKind::kReleaseOnWaivers : SiteMoveKind::kRelease;
      // A release and a claim are written as a pair for the same team and slot, so the team gives
      // up one player for each it takes.
      model.moves.push_back({w, t, release, released, "OF", "", ""});
      model.moves.push_back({w, t, SiteMoveKind::kClaim, claimed, "OF", "", ""});
    }
    if (w % 3 == 0) {
      const int t = dice.roll(0, team_count - 1);
      model.moves.push_back({w, t, SiteMoveKind::kReserve, player_name(dice), "P", "", ""});
      model.moves.push_back({w, t, SiteMoveKind::kMove, player_name(dice), "U", "OF", ""});
    }
    if (w % 4 == 0) {
      model.moves.push_back({w, dice.roll(0, team_count - 1), SiteMoveKind::kActivate,
                             player_name(dice), "P", "", ""});
    }
  }
  return model;
}
