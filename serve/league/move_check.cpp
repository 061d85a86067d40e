#include "serve/league/move_check.h"

#include <cstring>
#include <vector>

#include "app/interpreter.h"
#include "base/diagnostics.h"
#include "base/file_identity.h"
#include "base/memory_stream.h"
#include "base/text.h"
#include "league/roster.h"

namespace serve {

namespace {

// What of a roster entry a move may change.
struct EntryState {
  int16_t state;
  int8_t slot;
  friend bool operator==(const EntryState&, const EntryState&) = default;
};

std::vector<EntryState> states_of(const RotoTeam& team) {
  std::vector<EntryState> states;
  states.reserve(team.roster.size());
  for (const RosterEntry& entry : team.roster) states.push_back({entry.state, entry.slot});
  return states;
}

// True when the entries before `count` are as `before` has them, but for the one at `changed`
// (-1 for none), which must be `expected`.
bool entries_as(const RotoTeam& team, const std::vector<EntryState>& before, int changed,
                const EntryState& expected) {
  for (std::size_t i = 0; i < before.size(); ++i) {
    const EntryState now{team.roster[i].state, team.roster[i].slot};
    const EntryState& wanted = static_cast<int>(i) == changed ? expected : before[i];
    if (!(now == wanted)) return false;
  }
  return true;
}

// The roster before the line, and what it must be after.
struct RosterBefore {
  std::vector<EntryState> states;
  int target = -1;  // the entry the move changes
};

// True when the line changed the team's roster as the request asks.
bool changed_as_asked(const Season& season, const RotoTeam& team, const RosterBefore& before,
                      const MoveRequest& request, const PlayerRef& player) {
  const std::size_t old_size = before.states.size();
  const int16_t slot = season.league.slots.index(request.slot.c_str());
  const auto appended = [&]() {
    if (team.roster.size() != old_size + 1) return false;
    const RosterEntry& entry = team.roster.back();
    return entry.state == kActive && entry_is(entry, player.last.c_str(), player.first.c_str());
  };
  const auto same_size = [&]() { return team.roster.size() == old_size; };
  if (request.kind != MoveKind::kClaim && before.target < 0) return false;
  const EntryState old =
      before.target >= 0 ? before.states[static_cast<std::size_t>(before.target)] : EntryState{};
  switch (request.kind) {
    case MoveKind::kClaim:
      return appended() && team.roster.back().slot == slot &&
             entries_as(team, before.states, -1, {});
    case MoveKind::kRelease:
    case MoveKind::kReleaseToWaivers: {
      if (!same_size() || !entries_as(team, before.states, before.target, {kReleased, old.slot})) {
        return false;
      }
      if (request.kind == MoveKind::kRelease) return true;
      const PlayerStatus* status = pdb_status(season.players, player.last.c_str(),
                                              player.first.c_str(), player.batter ? 1 : 0);
      return status != nullptr && std::strcmp(status->status_word, "WAIV") == 0;
    }
    case MoveKind::kReserve:
      return same_size() && entries_as(team, before.states, before.target, {kReserved, old.slot});
    case MoveKind::kActivate:
      return appended() && entries_as(team, before.states, before.target, {kReleased, old.slot}) &&
             (request.slot.empty() || team.roster.back().slot == slot);
    case MoveKind::kMove:
      return same_size() && slot >= 0 && slot != old.slot &&
             entries_as(team, before.states, before.target, {kActive, static_cast<int8_t>(slot)});
  }
  return false;
}

// True when the engine's lookup of the player's names (a batter of those names first, then a
// pitcher; a key without a first name takes any first name) finds this player's own record. A
// line cannot name a pitcher whose names a batter also has: the engine would take the batter.
bool engine_finds(const PlayerDb& players, const PlayerRef& player) {
  const PlayerStatNode* found = nullptr;
  for (uint8_t batter : {uint8_t{1}, uint8_t{0}}) {
    PlayerKey key;
    make_key(&key, "", player.last.c_str(), player.first.c_str(), batter);
    found = players.find(key);
    if (found != nullptr) break;
  }
  return found != nullptr && (found->is_batter != 0) == player.batter &&
         compare_nocase(found->last_name, player.last.c_str()) == 0 &&
         compare_nocase(found->first_name, player.first.c_str()) == 0;
}

// True when a player of the other kind has the same names: the engine's roster lookup by names
// cannot tell his entries from this player's.
bool has_twin(const PlayerDb& players, const PlayerRef& player) {
  PlayerKey key;
  make_key(&key, "", player.last.c_str(), player.first.c_str(), player.batter ? 0 : 1);
  const PlayerStatNode* other = players.find(key);
  return other != nullptr && compare_nocase(other->last_name, player.last.c_str()) == 0 &&
         compare_nocase(other->first_name, player.first.c_str()) == 0;
}

// The number of the team's entries of these names in the states `filter` takes.
int entries_named(const RotoTeam& team, const PlayerRef& player, StateFilter filter) {
  int count = 0;
  for (const RosterEntry& entry : team.roster) {
    if (in_states(entry, filter) && entry_is(entry, player.last.c_str(), player.first.c_str())) {
      ++count;
    }
  }
  return count;
}

// Why a move of this player cannot be made by a line of the data file.
std::string cannot_tell(const PlayerRef& player) {
  return "A data-file line cannot tell " + player.full_name +
         " from another player of the same names: ask the commissioner.";
}

StateFilter filter_of(MoveKind kind) {
  switch (kind) {
    case MoveKind::kRelease:
    case MoveKind::kReleaseToWaivers:
      return kActiveOrReserved;
    case MoveKind::kActivate:
      return kReservedOnly;
    default:
      return kActiveOnly;
  }
}

}  // namespace

CheckResult check_move(const LeagueFiles& files, const LoadedLeague& league,
                       const MoveRequest& request, const std::string& line) {
  CheckResult result;
  if (league.files.empty()) {
    result.messages = "The league has no data file.";
    return result;
  }
  // Each check reads the season anew into objects of its own, so that checks may run side by
  // side and none sees another's line.
  Season season(files.weeks > 0 ? files.weeks : int16_t{30});
  MemoryStream messages;
  if (messages.stream() == nullptr) {
    result.messages = "There is no memory left to check the move.";
    return result;
  }
  Diagnostics diag(messages.stream());
  FileRegistry registry;
  Interpreter interpreter(season, diag, registry);
  for (const DataFile& file : league.files) {
    if (interpreter.parse_text(file.path.c_str(), file.bytes.data(), file.bytes.size()) == 0) {
      result.messages = messages.text();
      return result;
    }
  }

  const RotoTeam* team = team_named(season.league, request.team);
  const PlayerRef* player = league.player(request.player);
  RosterBefore before;
  if (team != nullptr) {
    before.states = states_of(*team);
    if (player != nullptr) {
      before.target =
          entry_index(*team, player->last.c_str(), player->first.c_str(), filter_of(request.kind));
    }
  }
  // The engine finds players and roster entries by their names; another of the same names
  // would be the one the line moves.
  const bool entry_told_apart = team == nullptr || player == nullptr ||
                                request.kind == MoveKind::kClaim ||
                                !has_twin(season.players, *player) ||
                                entries_named(*team, *player, filter_of(request.kind)) <= 1;
  if (player != nullptr && (!engine_finds(season.players, *player) || !entry_told_apart)) {
    result.messages = cannot_tell(*player);
    return result;
  }
  const std::size_t mark = messages.size();
  const int16_t went_on = interpreter.run_line(line.c_str());
  std::string written = messages.text(mark);
  if (!written.empty() || went_on == 0) {
    result.messages = written.empty() ? "The engine stopped on the line." : std::move(written);
    return result;
  }
  // The engine takes a move to the slot the player holds, and it changes nothing: refused, so
  // that no line that changes nothing is appended.
  if (request.kind == MoveKind::kMove && team != nullptr && before.target >= 0 &&
      before.states[static_cast<std::size_t>(before.target)].slot ==
          season.league.slots.index(request.slot.c_str())) {
    result.messages = "The player is in that slot already: the move changes nothing.";
    return result;
  }
  if (team == nullptr || player == nullptr ||
      !changed_as_asked(season, *team, before, request, *player)) {
    result.messages = "The line did not change the roster as the move asks.";
    return result;
  }
  // A claim makes an entry of the kind the engine found.
  if (request.kind == MoveKind::kClaim &&
      (team->roster.back().key.is_batter != 0) != player->batter) {
    result.messages = cannot_tell(*player);
    return result;
  }
  result.accepted = true;
  result.counts_from = static_cast<int16_t>(season.calendar.current_interval + 1);
  return result;
}

}  // namespace serve
