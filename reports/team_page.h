// One RotoTeam's page: the players of the week, the reserve list, the others and the totals, for
// batting and for pitching.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "base/diagnostics.h"
#include "league/season.h"
#include "reports/frame.h"
#include "reports/standings_data.h"

/// One listed entry of a page with its figures; the name shown is the entry's full name.
struct PageLine {
  const RosterEntry* entry;
  int slot;  // slot index, for the position column of batters
  std::string team_code;
  std::string salary;
  std::string contract;
  BatStats bat_year, bat_week;
  PitchStats pitch_year, pitch_week;
  bool shows_week;          // the week's figures, or else the status in their place
  std::string status_word;  // the player's status, when it replaces the week's figures or
  std::string status_date;  // follows a reserve line
  bool has_status;
};

struct TeamPage {
  const RotoTeam* team;
  std::vector<PageLine> batters, batting_reserve, pitchers, pitching_reserve;
};

/// Whether an expired waiver mark still shows: it does not once the free-agent list is written.
enum class WaiverMarks { kAsRecorded, kOnlyInTheirWeek };

/// A salary in tenths as a page shows it: printf's "$%3.1f0" of salary / 10.0.
std::string salary_text(int16_t salary);

/// The lines of a team's page for `week`. The statistics queries that fail are reported through
/// `diag` when it is not null, in the order of the page.
TeamPage compute_team_page(const Season& season, const RotoTeam& team, int16_t week,
                           WaiverMarks marks, const Diagnostics* diag);

/// Writes the league name centred, the batting and the pitching part, and a form feed.
void print_team_page(std::FILE* out, const Frame& frame, const Season& season, const TeamPage& page,
                     const TeamTotals& totals);
