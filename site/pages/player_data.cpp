/*
 * Spreads the players over script files and writes the compact text of each. player_files assigns
 * a player by the hash of his key; player_data_script then turns one file's members into nested
 * arrays, with clubs and positions as numbers into shared lists and the season's counts as
 * differences from line to line. The values carry no field names, so their order is the format,
 * and a reader must change along with it. The number of files enters the hash's modulo, so whoever
 * looks a player up needs the same number.
 */
#include "site/pages/player_data.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

#include "site/pages/numbers.h"
#include "site/pages/script_text.h"

namespace site {

namespace {

// Shared by player_data_file and is_player_data_name, so that a change of name reaches both.
constexpr std::string_view kDataPrefix = "player-data-";
constexpr std::string_view kDataSuffix = ".js";

// The numbers 0 to 61 as one character each.
constexpr std::string_view kDigits =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Writes `value` at `at` as append_count does; returns the end.
char* put_count(char* at, int value) {
  // So 10 becomes "a" and 61 "Z", while 62 becomes "_62_" and a drop by one "_-1_"; the marks show
  // where a longer number ends.
  if (value >= 0 && static_cast<std::size_t>(value) < kDigits.size()) {
    *at++ = kDigits[static_cast<std::size_t>(value)];
    return at;
  }
  *at++ = '_';
  // The longest 32-bit number, -2147483648, takes 11 characters, or 13 with its two marks, within
  // the 14 that append_weeks sets aside.
  at = std::to_chars(at, at + 12, value).ptr;
  *at++ = '_';
  return at;
}

// The counts of a season line that a player's kind uses.
std::size_t counts_of_kind(bool pitcher) {
  return pitcher ? 6 : 5;
}

// The weeks text of a player, a line at a time in a buffer of the most a line takes.
void append_weeks(std::string& out, const SitePlayer& player) {
  const std::size_t used = counts_of_kind(player.pitcher);
  out += '"';
  // Both start at zero, so the first line gives its own week and full counts and the later ones
  // what was added. Weeks 2 and 5 with a first count of 10 and then 25 begin "2a" and "3f".
  int week = 0;
  std::array<int16_t, 6> before{};
  // Room for the week and six counts, 14 characters each. put_count does not check the space, so a
  // further count needs a larger buffer.
  char line[7 * 14];
  for (const SiteSeasonLine& season : player.season) {
    char* at = put_count(line, season.week - week);
    for (std::size_t c = 0; c < used; ++c) at = put_count(at, season.counts[c] - before[c]);
    out.append(line, at);
    week = season.week;
    before = season.counts;
  }
  out += '"';
}

void append_stint(std::string& out, const SiteStint& stint) {
  out += '[';
  append_number(out, stint.team);
  out += ',';
  append_script_string(out, stint.slot);
  out += ',';
  append_number(out, stint.from_week);
  out += ',';
  append_number(out, stint.to_week);
  out += ',';
  append_number(out, static_cast<int>(stint.state));
  out += ',';
  append_script_string(out, stint.salary);
  out += ',';
  append_script_string(out, stint.contract);
  out += ",[";
  const SiteBatting& bat = stint.bat;
  const SitePitching& pitch = stint.pitch;
  // Both kinds fill six places to share one type; the batter's last 0 is padding that the loop
  // below leaves out. The stint's own kind decides here, not the player's.
  const std::array<int, 6> counts =
      stint.pitcher
          ? std::array<int, 6>{pitch.outs,        pitch.wins,  pitch.saves,
                               pitch.earned_runs, pitch.walks, pitch.hits}
          : std::array<int, 6>{bat.at_bats, bat.hits, bat.home_runs, bat.rbi, bat.stolen_bases, 0};
  for (std::size_t c = 0; c < counts_of_kind(stint.pitcher); ++c) {
    if (c > 0) out += ',';
    append_number(out, counts[c]);
  }
  out += "],[";
  for (std::size_t m = 0; m < stint.moves.size(); ++m) {
    const SiteMove& move = stint.moves[m];
    if (m > 0) out += ',';
    out += '[';
    append_number(out, move.week);
    out += ',';
    append_number(out, static_cast<int>(move.kind));
    out += ',';
    append_script_string(out, move.slot);
    out += ',';
    append_script_string(out, move.to_slot);
    out += ']';
  }
  out += "]]";
}

}  // namespace

// Rounds up: 4096 players need one file and 4097 two. The minimum of one also keeps player_file_of
// from dividing by zero in a league without players.
std::size_t player_file_count(std::size_t players) {
  return std::max<std::size_t>(1, (players + kPlayersPerFile - 1) / kPlayersPerFile);
}

std::size_t player_file_of(std::string_view key, std::size_t files) {
  uint32_t hash = 2166136261u;
  for (const char c : key) {
    // The cast matters where char is signed: a byte above 127 would otherwise be widened with ones
    // and change the upper bits of the hash too.
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash % files;
}

std::string player_data_file(std::size_t file) {
  std::string name(kDataPrefix);
  name += std::to_string(file);
  name += kDataSuffix;
  return name;
}

bool is_player_data_name(std::string_view name) {
  if (!name.starts_with(kDataPrefix) || !name.ends_with(kDataSuffix)) return false;
  // The prefix ends in '-', which the suffix does not contain, so the two cannot overlap and the
  // length cannot wrap below 0. "player-data-.js" leaves an empty number, refused below.
  const std::string_view number =
      name.substr(kDataPrefix.size(), name.size() - kDataPrefix.size() - kDataSuffix.size());
  return !number.empty() && number.size() <= 5 && (number[0] != '0' || number.size() == 1) &&
         std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::vector<std::size_t>> player_files(const SiteModel& model) {
  const std::size_t files = player_file_count(model.players.size());
  std::vector<std::vector<std::size_t>> members(files);
  // Twice the average share and 16 more allow for an uneven spread: 10000 players in 3 files
  // reserve 6682 places each.
  for (auto& list : members) list.reserve(2 * model.players.size() / files + 16);
  for (std::size_t i = 0; i < model.players.size(); ++i) {
    members[player_file_of(model.players[i].page_key, files)].push_back(i);
  }
  return members;
}

std::string player_data_script(const SiteModel& model, std::size_t file,
                               const std::vector<std::size_t>& members) {
  // The lists are written before the players, so a first pass numbers the texts and keeps each
  // member's pair for the second. The numbers hold within this file alone.
  SharedTexts clubs, positions;
  std::vector<std::pair<std::size_t, std::size_t>> numbers;
  numbers.reserve(members.size());
  std::size_t lines = 0;
  for (const std::size_t i : members) {
    const SitePlayer& player = model.players[i];
    numbers.emplace_back(clubs.number(player.mlb_team), positions.number(player.positions));
    lines += player.season.size();
  }
  std::string out;
  out.reserve(256 + members.size() * 96 + lines * 8);
  // The "||" keeps what another data file has already set, so that several can be loaded in any
  // order.
  out +=
      "// The league's players for player.html: those whose keys' hash names this file. Written "
      "by diamax-site.\n(window.diamaxPlayerData = window.diamaxPlayerData || {})[";
  append_number(out, static_cast<long long>(file));
  out += "] = {\"clubs\":";
  clubs.append_json(out);
  out += ",\n\"positions\":";
  positions.append_json(out);
  out += ",\n\"players\":[";
  for (std::size_t m = 0; m < members.size(); ++m) {
    const SitePlayer& player = model.players[members[m]];
    if (m > 0) out += ",\n";
    append_script_string(out, player.page_key);
    out += ",[";
    append_script_string(out, player.name);
    out += ',';
    append_number(out, static_cast<long long>(numbers[m].first));
    out += ',';
    append_number(out, static_cast<long long>(numbers[m].second));
    out += ',';
    append_number(out, static_cast<int>(player.availability));
    out += ',';
    append_script_string(out, player.status);
    out += ',';
    append_weeks(out, player);
    out += ",[";
    for (std::size_t s = 0; s < player.stints.size(); ++s) {
      if (s > 0) out += ',';
      append_stint(out, player.stints[s]);
    }
    out += "]]";
  }
  out += "]};\n";
  return out;
}

}  // namespace site
