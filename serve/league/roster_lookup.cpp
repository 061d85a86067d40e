/*
 * Finds a player's place on a roster by walking it from the front, testing each entry's state and
 * then its names. The wanted names pass through make_key() first, so key fields are compared with
 * key fields.
 */
#include "serve/league/roster_lookup.h"

#include "base/text.h"
#include "playerdb/player_db.h"

namespace serve {

namespace {

bool passes(const RosterEntry& entry, StateFilter filter) {
  switch (filter) {
    case kActiveOnly:
      return entry.state == kActive;
    case kActiveOrReserved:
      return entry.state == kActive || entry.state == kReserved;
    case kReservedOnly:
      return entry.state == kReserved;
  }
  return false;
}

}  // namespace

bool entry_is(const RosterEntry& entry, const std::string& last, const std::string& first) {
  PlayerKey wanted;
  make_key(&wanted, "", last.c_str(), first.c_str(), 1);
  return compare_nocase(entry.key.last, wanted.last) == 0 &&
         compare_nocase(entry.key.first, wanted.first) == 0;
}

int first_entry(const RotoTeam& team, const std::string& last, const std::string& first,
                StateFilter filter) {
  // Roster order decides between several matches: with matches at indexes 2 and 5, the result is
  // 2.
  for (std::size_t i = 0; i < team.roster.size(); ++i) {
    if (passes(team.roster[i], filter) && entry_is(team.roster[i], last, first)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace serve
