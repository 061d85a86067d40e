// The league's records: its name, the RotoTeams and their rosters, the slot table.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "base/diagnostics.h"
#include "league/slots.h"
#include "playerdb/player_db.h"

enum EntryState : int16_t { kActive = 0, kReserved = 1, kReleased = 2 };

/// What of a roster entry a later move changes: its slot, its state and the end of its stint.
struct EntrySnapshot {
  int8_t slot;
  int16_t end;
  int16_t state;
};

/// How a roster entry was made, and the moves that change one later.
enum class EntryOrigin : uint8_t { kAdded, kClaimed, kActivated };
enum class EntryMove : uint8_t { kReleased, kReleasedOnWaivers, kReserved, kActivated, kMoved };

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
  int16_t made_in = 0;  // the week whose moves made the entry (0: before the first week)
  EntryOrigin origin = EntryOrigin::kAdded;
  // What the entry was before each later change, with the week whose moves made the change.
  struct Change {
    int16_t week;
    EntryMove move;
    EntrySnapshot before;
  };
  std::vector<Change> changes;
};

/// Records the entry's slot, state and end before a change made by the moves of `week`.
void note_change(RosterEntry& entry, int16_t week, EntryMove move);
/// The entry's slot, state and end as they stood at the end of `week`. REQUIRES: made_in <= week.
EntrySnapshot entry_as_of(const RosterEntry& entry, int16_t week);

struct RotoTeam {
  std::string keyword;             // at most 4 characters
  std::string name;                // at most 39
  std::string owner;               // at most 39
  std::deque<RosterEntry> roster;  // in the order of the lines that made the entries
  int16_t made_in = 0;             // the week whose lines declared the team
};

constexpr std::size_t kLeagueNameLimit = 39;
constexpr std::size_t kTeamTextLimit = 39;
constexpr std::size_t kFullNameLimit = 40;

struct League {
  std::string name;            // every word appended with a leading space
  std::deque<RotoTeam> teams;  // in the order of the "team" lines
  SlotTable slots;
};

/// The first team whose keyword equals `word` exactly; nullptr when none.
RotoTeam* find_team(League& league, const char* word);
const RotoTeam* find_team(const League& league, const char* word);

/// Appends words to the league name, each after a space, until one would pass 39 characters:
/// then writes "!WARNING!League name truncated." and drops it and the rest.
void append_league_name(League& league, int16_t count, char* const* words, std::FILE* err);
/// Adds a team of that keyword (cut to 4 characters) and name words; nullptr without memory.
RotoTeam* add_team(League& league, const char* keyword, int16_t count, char* const* name_words,
                   int16_t week);
/// Appends the owner words to the owner text, directly after what is there.
void append_owner(RotoTeam& team, int16_t count, char* const* words);
