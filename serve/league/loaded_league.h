// One reading of the league by the engine: the season as the data files make it, and what the
// server's pages ask of it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "league/season.h"
#include "serve/league/league_files.h"

namespace serve {

/// A player as forms name him.
struct PlayerRef {
  std::string page_key;  // the key of his page on the site
  std::string last;      // his names as the player database holds them
  std::string first;
  bool batter = true;
  std::string full_name;  // as the pages show it
  std::string club;
  std::string positions;  // as the pages show them
  const PlayerStatNode* node = nullptr;
};

struct LoadedLeague {
  explicit LoadedLeague(int16_t weeks) : season(weeks) {}
  Season season;
  std::vector<DataFile> files;  // as read for this season
  std::string version;          // SHA-256 over every file's SHA-256: tells one reading from another
  std::string messages;         // what the engine wrote while reading
  std::vector<PlayerRef> players;                       // every player of the database
  std::unordered_map<std::string, std::size_t> by_key;  // page key -> index in players
  std::vector<std::string> shared_keys;  // page keys of more than one record (the first kept)
  int16_t last_lines = 0;                // lines of the last file as the interpreter counted them

  const PlayerRef* player(const std::string& page_key) const;
  /// The number of the data file's last line (the line an appended one follows).
  int16_t last_file_lines() const;
};

/// The team whose keyword is exactly `keyword`, every byte of it (a NUL inside included); nullptr
/// when none. The engine's lookup stops at a NUL, which would let "COM\0" pass for COM.
const RotoTeam* team_named(const League& league, const std::string& keyword);

/// Reads the league; nullptr with the reason in *error when a file cannot be read or the
/// engine stops on it.
std::shared_ptr<const LoadedLeague> load_league(const LeagueFiles& files, std::string* error);

}  // namespace serve
