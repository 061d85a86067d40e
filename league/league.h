// The league's records: its name, the RotoTeams and their rosters.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "playerdb/player_db.h"

enum EntryState : int16_t { kActive = 0, kReserved = 1, kReleased = 2 };

/// One stint of one player on one team's roster.
struct RosterEntry {
  std::string full_name;  // at most 40 characters
  PlayerKey key;
  int8_t slot;  // index in the slot table, -1 for none
  int16_t salary;
  uint16_t contract;
  int16_t start;
  int16_t end;
  int16_t state;
};

struct RotoTeam {
  std::string keyword;             // at most 4 characters
  std::string name;                // at most 39
  std::string owner;               // at most 39
  std::deque<RosterEntry> roster;  // in the order of the lines that made the entries
  BatStats bat_year, bat_week, bat_others;
  PitchStats pitch_year, pitch_week, pitch_others;
  float cat_points[8];
  float total_points;
};

constexpr std::size_t kLeagueNameLimit = 39;
constexpr std::size_t kTeamTextLimit = 39;
constexpr std::size_t kFullNameLimit = 40;

extern std::string league_name;     // every word appended with a leading space
extern std::deque<RotoTeam> teams;  // in the order of the "team" lines
extern int16_t team_count;

/// The first team whose keyword equals `word` exactly; nullptr when none.
RotoTeam* find_team(const char* word);

int16_t league(int16_t count, char** argv);
int16_t team(int16_t count, char** argv);
int16_t owner(int16_t count, char** argv);
