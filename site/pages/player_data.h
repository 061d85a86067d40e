// The data of player.html: every player of the model spread over a few script files, each
// player in the one his key's hash names, so that the page reads one small file (a <script src>
// works from file:// where reading a file from script does not).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "site/model/site_model.h"

namespace site {

/// The players of one data file, about this many on average.
inline constexpr std::size_t kPlayersPerFile = 4096;

/// The number of data files for `players` players: one at least.
std::size_t player_file_count(std::size_t players);

/// The data file of the player of `key` among `files`: the 32-bit FNV-1a hash of the key's bytes,
/// modulo `files`. player.js computes the same.
std::size_t player_file_of(std::string_view key, std::size_t files);

/// The name of data file `file` (0 for the first): "player-data-3.js".
std::string player_data_file(std::size_t file);

/// True for a name player_data_file gives, "player-data-N.js" with N a number without leading
/// zeros; write_site writes one for each file.
bool is_player_data_name(std::string_view name);

/// The players of each data file: indices into model.players, in their order.
std::vector<std::vector<std::size_t>> player_files(const SiteModel& model);

/// One data file's text: `members` are its players (as player_files gives them). It sets
/// window.diamaxPlayerData[file] to {"clubs":[...], "positions":[...], "players":[KEY, PLAYER,
/// ...]}, each PLAYER [name, club, positions, availability, status, weeks, stints]: club and
/// positions numbers into the lists, availability the number of SiteAvailability; weeks a text
/// of the weeks his season to date changed in, each as the weeks since the last such week and
/// then the counts of that week's own line (SiteSeasonLine's, five for a batter, six for a
/// pitcher), each number one of the characters 0-9a-zA-Z for 0 to 61, or else written between
/// two '_' in decimal; stints [team, slot, from week, to week, state (the number of
/// SiteStintState), salary, contract, [the counts the team counts], [[week, move kind (number of
/// SiteMoveKind), slot, slot entered], ...]].
std::string player_data_script(const SiteModel& model, std::size_t file,
                               const std::vector<std::size_t>& members);

}  // namespace site
