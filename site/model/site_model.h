// Everything the league's web site shows, as plain values. The program fills it from the league;
// write_site turns it into the folder. Nothing here depends on the rest of diamax, so pages can
// be built and tested from a model made by hand.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "reports/categories.h"

struct SiteWeek {
  std::string date;  // the date text of the week's "=" line, e.g. "04/12"
};

struct SiteBatting {
  int at_bats = 0;
  int hits = 0;
  int home_runs = 0;
  int rbi = 0;
  int stolen_bases = 0;
  double average = 0;
};

struct SitePitching {
  int outs = 0;  // innings pitched times three
  int wins = 0;
  int saves = 0;
  int earned_runs = 0;
  int walks = 0;
  int hits = 0;
  double era = 0;
  double ratio = 0;  // walks and hits per inning
};

/// One line of a team page: a rostered, reserved or departed player.
struct SiteRosterLine {
  std::string player;
  std::string page_key;  // the key of his page, player_page_key()
  std::string mlb_team;  // the American League team code, e.g. "BAL"
  std::string slot;      // the roster slot's name
  std::string position;  // the position text the team page shows
  std::string salary;    // in dollars, as shown, e.g. "$25.00"
  std::string contract;
  std::string status;
  bool pitcher = false;  // which pair of lines below applies
  SiteBatting bat_year;
  SiteBatting bat_week;
  SitePitching pitch_year;
  SitePitching pitch_week;
};

/// A RotoTeam and its page for the current week.
struct SiteTeam {
  std::string code;  // the keyword of its team line; may hold any bytes
  std::string name;
  std::string owner;
  int first_week = 1;  // the first week it takes part in: a team may join during the season
  std::vector<SiteRosterLine> roster;
  std::vector<SiteRosterLine> reserve;
  std::vector<SiteRosterLine> departed;  // the players who have left
  SiteBatting bat_total_year;
  SiteBatting bat_total_week;
  SitePitching pitch_total_year;
  SitePitching pitch_total_week;
};

/// One team's standing in one week and scope.
struct SiteStandingRow {
  std::array<double, kCategories> values{};  // in kCategoryTable order
  std::array<double, kCategories> points{};  // the rank points of each category
  double total = 0;
  bool no_at_bats = false;  // none in this scope: its Avg has nothing to be worked out of
  bool no_outs = false;     // no out pitched in this scope: nor have its ERA and Ratio
};

/// What one team needs in one category of the year to date to pass the nearest team ahead, and
/// what it can give up before the nearest team behind catches it. Values as the standings show
/// them; amounts in the category's unit (hits for Avg's need, hitless at-bats for its cushion,
/// scoreless outs and earned runs for ERA, outs without hits or walks and hits for Ratio, the
/// counter itself otherwise). An empty figure has no value: no team there, or no amount does it.
struct SiteReach {
  double value = 0;
  std::optional<double> ahead;
  std::vector<int> ahead_teams;  // indices into SiteModel::teams, the teams holding `ahead`
  std::optional<int> need;
  std::optional<double> gain_points;
  std::optional<double> behind;
  std::vector<int> behind_teams;  // the teams holding `behind`
  std::optional<int> cushion;
  std::optional<double> points_at_risk;  // the points lost by giving up cushion + 1
  // With ties counted: the least amount (in need's unit) that gains any points and its points,
  // and the points lost by one unit less (one more of the cushion's unit for the rates).
  std::vector<int> tied_teams;  // the teams holding the team's own value now
  std::optional<int> tie_need;
  std::optional<double> tie_gain_points;
  bool tie_reaches_ahead = false;  // tie_need ties or passes `ahead`, not only leaves a tie
  std::optional<double> one_less_points;
};

/// The standings of one week; each list holds one row per team, in SiteModel::teams order. The
/// rows of a team in the weeks before its first_week are there but not part of the standings.
struct SiteWeekStandings {
  std::vector<SiteStandingRow> year;  // the year to date as of this week
  std::vector<SiteStandingRow> week;  // this week alone
  /// By team like `year`, each in kCategoryTable order; empty when the week has no such
  /// figures.
  std::vector<std::array<SiteReach, kCategories>> reach;
};

/// The spans of recent weeks the free-agent page shows besides the year to date: the last 4, the
/// last 2 and the last week read.
inline constexpr std::array<int, 3> kRecentWeeks = {4, 2, 1};

struct SiteFreeAgent {
  std::string name;
  std::string page_key;               // the key of his page, player_page_key()
  std::string last_name, first_name;  // as the free-agent list has them: the order of names
  std::string mlb_team;
  std::vector<std::string> positions;  // eligible positions among P C 1B 2B 3B SS OF DH
  bool pitcher = false;                // which lines below apply
  SiteBatting bat;                     // year to date
  SitePitching pitch;                  // year to date
  /// By kRecentWeeks: the figures of the last k weeks read (the current week's season to date
  /// less that of k weeks before), or of the season when fewer than k weeks were read.
  std::array<SiteBatting, kRecentWeeks.size()> bat_recent{};
  std::array<SitePitching, kRecentWeeks.size()> pitch_recent{};
  /// By SiteModel::valued_teams: the rank points each team would gain in the year-to-date
  /// standings with his year to date added to its totals (FreeAgentValue).
  std::vector<double> values;
};

enum class SiteMoveKind { kAdd, kClaim, kRelease, kReleaseOnWaivers, kReserve, kActivate, kMove };

/// One roster entry of the season.
struct SiteMove {
  int week = 0;  // weeks read when the move was entered: 0 for the draft, w below week w's line
  int team = 0;  // index into SiteModel::teams
  SiteMoveKind kind = SiteMoveKind::kAdd;
  std::string player;
  std::string slot;      // the slot concerned; for kMove the slot left
  std::string to_slot;   // for kMove, the slot entered
  std::string page_key;  // the key of his page, player_page_key()
};

/// A player's season to date as of the end of one week: batting at-bats, hits, home runs, RBI and
/// stolen bases (the sixth count is 0); pitching outs, wins, saves, earned runs, walks and hits.
/// The week's own line is this one less the season to date of the week before.
struct SiteSeasonLine {
  int16_t week = 0;
  std::array<int16_t, 6> counts{};
};

enum class SiteStintState { kActive, kReserved, kReleased };

/// One stint of a player on a fantasy team's roster, as it stands in the current week.
struct SiteStint {
  int team = 0;       // index into SiteModel::teams
  std::string slot;   // the slot he holds, or last held
  int from_week = 1;  // the first week counted for the team
  int to_week = 0;    // the last week counted: from_week - 1 when none is
  SiteStintState state = SiteStintState::kActive;
  std::string salary;  // as shown, e.g. "$25.00"
  std::string contract;
  bool pitcher = false;  // which figures below the team counts
  SiteBatting bat;       // what the team counts of him over the stint
  SitePitching pitch;
  std::vector<SiteMove> moves;  // the moves that made and changed the stint, in their order
};

/// Whether a player may be claimed, as the player database records it.
enum class SiteAvailability { kFree, kRostered, kHidden, kCarriedOver };

/// One player of the season: every record of the player database, and any rostered player the
/// weekly files never named.
struct SitePlayer {
  std::string page_key;  // player_page_key() of his own names
  std::string name;      // initials_name() of his names
  bool pitcher = false;
  std::string mlb_team;   // his club in the latest week that names one
  std::string positions;  // the codes of the positions he qualifies at, e.g. "1B OF"
  SiteAvailability availability = SiteAvailability::kFree;
  std::string status;                  // e.g. "DL15 on 04/12"; empty when none
  std::vector<SiteSeasonLine> season;  // the weeks in which his season to date changed
  std::vector<SiteStint> stints;       // in the order they were made
};

struct SiteModel {
  std::string league_name;
  std::string made_by;          // the footer's program name and version; none when empty
  int season_weeks = 0;         // weeks in the season
  std::vector<SiteWeek> weeks;  // weeks 1..N at index w-1; N is the current week
  std::vector<SiteTeam> teams;
  std::vector<SiteWeekStandings> standings;  // one per week, at index w-1
  std::vector<SiteFreeAgent> free_agents;
  /// The teams (indices into `teams`) of the free agents' values: those of the current week's
  /// standings. None before the first week is read: then no free agent has a value.
  std::vector<int> valued_teams;
  std::vector<SiteMove> moves;
  std::vector<SitePlayer> players;  // by last name, then first name, letter case aside
};

/// Whether the last week of the season has been read: the standings are final.
inline bool season_finished(const SiteModel& model) {
  return model.season_weeks > 0 && static_cast<int>(model.weeks.size()) >= model.season_weeks;
}
