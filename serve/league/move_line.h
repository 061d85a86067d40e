// A move as an owner asks for it, and the data-file line made from its checked parts.
#pragma once

#include <string>

#include "serve/league/loaded_league.h"

namespace serve {

enum class MoveKind { kClaim, kRelease, kReleaseToWaivers, kReserve, kActivate, kMove };

/// "claim", "release", "waivers", "reserve", "activate", "move"; nullptr-safe inverse below.
const char* move_kind_name(MoveKind kind);
bool parse_move_kind(const std::string& name, MoveKind* kind);

struct MoveRequest {
  MoveKind kind = MoveKind::kClaim;
  std::string team;    // the team's keyword, from the session
  std::string player;  // the player's page key
  std::string slot;    // a slot name of the slot table ("" for none: release, reserve, activate)
};

struct BuiltLine {
  bool ok = false;
  std::string line;   // without a line feed
  std::string error;  // why not, for the owner
};

/// Makes the line from the league's own texts: the command word in full, the team's keyword,
/// the player's names as the database holds them, the slot's name from the table, the full
/// name as the pages show it; each word protected by the data file's quoting rules where needed.
/// Refuses a team, player or slot the league does not have, and a line the engine would not read
/// back as exactly these words (too long, a word it would split).
BuiltLine build_move_line(const LoadedLeague& league, const MoveRequest& request);

}  // namespace serve
