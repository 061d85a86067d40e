/*
 * Builds one reading of the league: load_league() reads all the files' bytes first, runs them in
 * order through one interpreter into a single season, then derives the version and the player
 * list. The list points into that season's player database, so a PlayerRef is good only while its
 * LoadedLeague lives. A failure on the way gives nullptr with a reason, not a half-read league.
 */
#include "serve/league/loaded_league.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/interpreter.h"
#include "base/diagnostics.h"
#include "base/file_identity.h"
#include "base/memory_stream.h"
#include "serve/state/secrets.h"
#include "site/model/player_names.h"
#include "site/model/site_figures.h"

namespace serve {

namespace {

// A fixed field's text: up to its NUL or its size.
std::string field_text(const char* field, std::size_t size) {
  std::size_t length = 0;
  while (length < size && field[length] != '\0') ++length;
  return std::string(field, length);
}

// His club as the site shows it: that of the latest week whose statistics named him, else the
// one he was made with.
std::string club_of(const PlayerDb& db, const PlayerStatNode& record, int16_t week) {
  // With week 5 and last_interval 3 the search starts at 3 and goes down to first_interval. A week
  // before first_interval skips the loop and leaves base_team.
  for (int16_t w = std::min(week, db.last_interval); w >= db.first_interval; --w) {
    const IntervalRecord& interval = db.interval_record(record, w);
    if (interval.team_code[0] != '\0') {
      return field_text(interval.team_code, sizeof interval.team_code - 1);
    }
  }
  return field_text(record.base_team, sizeof record.base_team - 1);
}

void list_players(LoadedLeague& league) {
  const PlayerDb& db = league.season.players;
  const int16_t week = league.season.calendar.current_interval;
  // A negative size cast to size_t would ask for an enormous reservation, hence the floor of 0.
  league.players.reserve(static_cast<std::size_t>(std::max<int16_t>(db.size(), 0)));
  db.walk([&](const PlayerStatNode& node) {
    PlayerRef ref;
    ref.last = node.last_name;
    ref.first = node.first_name;
    ref.batter = node.is_batter != 0;
    ref.page_key = player_page_key(ref.last, ref.first, !ref.batter);
    ref.full_name = initials_name(ref.last, ref.first);
    ref.club = club_of(db, node, week);
    ref.positions = position_codes(node.positions);
    ref.node = &node;
    // The index stored is the place push_back fills next. A key already taken leaves the map as it
    // was, so a key met three times goes into shared_keys twice.
    if (league.by_key.emplace(ref.page_key, league.players.size()).second) {
      league.players.push_back(std::move(ref));
    } else {
      league.shared_keys.push_back(ref.page_key);
    }
    return true;
  });
}

}  // namespace

const PlayerRef* LoadedLeague::player(const std::string& page_key) const {
  auto found = by_key.find(page_key);
  return found != by_key.end() ? &players[found->second] : nullptr;
}

int16_t LoadedLeague::last_file_lines() const {
  return last_lines;
}

std::shared_ptr<const LoadedLeague> load_league(const LeagueFiles& files, std::string* error) {
  if (files.paths.empty()) {
    *error = "no data file";
    return nullptr;
  }
  auto league = std::make_shared<LoadedLeague>(files.weeks > 0 ? files.weeks : int16_t{30});
  if (!read_data_files(files, &league->files, error)) return nullptr;

  MemoryStream messages;
  if (messages.stream() == nullptr) {
    *error = "no memory for the engine's messages";
    return nullptr;
  }
  Diagnostics diag(messages.stream());
  FileRegistry registry;
  Interpreter interpreter(league->season, diag, registry);
  // Parsed from the bytes in memory, not read again by path, so the digests below describe what
  // the engine was given.
  for (const DataFile& file : league->files) {
    if (interpreter.parse_text(file.path.c_str(), file.bytes.data(), file.bytes.size()) == 0) {
      *error = "the engine stopped reading " + file.path + ": " + messages.text();
      return nullptr;
    }
  }
  league->last_lines = diag.line;
  league->messages = messages.text();
  league->season.players.end_files();

  std::string digests;
  // File order counts: the same files named in another order give another version.
  for (const DataFile& file : league->files) digests += file.sha256;
  league->version = sha256_hex(digests);
  list_players(*league);
  return league;
}

const RotoTeam* team_named(const League& league, const std::string& keyword) {
  const RotoTeam* team = find_team(league, keyword.c_str());
  return team != nullptr && team->keyword == keyword ? team : nullptr;
}

}  // namespace serve
