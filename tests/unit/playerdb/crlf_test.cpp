// Files written with CR LF line ends read exactly like the same files with LF line ends; a CR that
// does not end a line stays an ordinary character.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "playerdb/player_db.h"
#include "playerdb/position_reader.h"
#include "playerdb/stats_reader.h"
#include "tests/unit/test_support.h"

namespace {

std::string with_crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Every player's names, kind, positions, availability and interval records, in player order.
std::vector<std::string> snapshot(const PlayerDb& db) {
  std::vector<std::string> rows;
  db.walk([&](const PlayerStatNode& node) {
    std::string row = std::string(node.last_name) + "|" + node.first_name + "|" +
                      std::to_string(node.is_batter) + "|" + std::to_string(node.positions) + "|" +
                      std::to_string(node.player_status.availability) + "|";
    row.append(reinterpret_cast<const char*>(node.intervals), 2 * sizeof(IntervalRecord));
    rows.push_back(row);
    return true;
  });
  return rows;
}

// One file read into a league of its own, which is kept for the checks that follow.
struct Outcome {
  std::unique_ptr<testing_support::TestLeague> league;
  bool result = false;
  std::string messages;
  std::vector<std::string> players;
  PlayerDb& db() const { return league->season.players; }
};

// A line of exactly `length` characters: `start`, blanks, and `tail` as its last characters.
std::string padded(const std::string& start, const std::string& tail, std::size_t length) {
  std::string line = start + std::string(length - start.size() - tail.size(), ' ') + tail;
  EXPECT_EQ(line.size(), length);
  return line;
}

// A season file: a blank line, a line of 199 characters whose last column counts, a line of 220
// whose end is cut, and a last line without a line end.
std::string stats_file() {
  return "From the Elias Sports Bureau\n"
         "Kansas City Royals\n"
         "\n"
         "BATTERS AB H 2B 3B HR BB RBI SB CS\n"
         "Doe J 120 31 6 1 4 12 15 2 1\n" +
         padded("Long A 10 3 0 0 0 1 2 0", "7", 199) + "\n" +
         padded("Cut B 1 1 1 1 1 1 1 1", "99", 220) +
         "\n"
         "\n"
         "PITCHERS INN ER BB H W L SV\n"
         "Roe T 60.2 21 19 55 4 3 0\n"
         "\n"
         "From the Elias\n"
         "Texas Rangers\n"
         "Batters AB H 2B 3B HR BB RBI SB CS\n"
         "Moe 45 10 2 0 1 3 4 0 0\n"
         "\n"
         "PITCHERS INN ER BB H W L SV\n"
         "Poe K 7.1 3 2 8 1 0 2";
}

std::string position_file() {
  return "PLAYER C 1B 2B 3B SS OF DH\n"
         "Doe J 0 0 0 0 0 120 10\n"
         "\n"
         "skipped line\n"
         "PLAYER C 1B 2B 3B SS OF DH\n" +
         padded("Moe K 60 5 0 0 0 0", "3", 199) + "\n" + "Poe A 0 0 0 0 7 0 0";
}

Outcome read_stats(const std::string& text) {
  Outcome outcome;
  outcome.league = std::make_unique<testing_support::TestLeague>();
  testing_support::TestLeague& league = *outcome.league;
  std::string path = testing_support::write_temp_file("crlf_stats.txt", text);
  league.diag.file = "S.TXT";
  outcome.messages = league.messages_of([&] {
    outcome.result = pdb_read(league.season.players, 1, path.c_str(), league.files, league.diag);
  });
  outcome.players = snapshot(league.season.players);
  return outcome;
}

Outcome read_positions(const std::string& text) {
  Outcome outcome;
  outcome.league = std::make_unique<testing_support::TestLeague>();
  testing_support::TestLeague& league = *outcome.league;
  std::string path = testing_support::write_temp_file("crlf_pos.txt", text);
  league.diag.file = "P.TXT";
  outcome.messages = league.messages_of([&] {
    outcome.result = pdb_readpos(league.season.players, path.c_str(), 1, league.files, league.diag);
  });
  outcome.players = snapshot(league.season.players);
  return outcome;
}

TEST(CrLfLineEnds, StatisticsFileReadsAsWithLineFeeds) {
  Outcome lf = read_stats(stats_file());
  Outcome crlf = read_stats(with_crlf(stats_file()));
  EXPECT_TRUE(lf.result);
  EXPECT_EQ(crlf.result, lf.result);
  EXPECT_EQ(crlf.messages, lf.messages);
  EXPECT_EQ(crlf.players, lf.players);
  // The long line's last column is inside the 199 characters; the cut line loses its tail.
  PlayerKey key;
  make_key(&key, "", "Long", "A", 1);
  ASSERT_NE(crlf.db().find(key), nullptr);
  EXPECT_EQ(crlf.db().find(key)->intervals[0].bat.caught_stealing, 7);
  EXPECT_EQ(lf.messages,
            "!ERROR!File S.TXT, Line 7: statint(): line does not contain field:  cs\n"
            "!ERROR!File S.TXT, Line 15: Missing first name for \"Moe\" -- using \".\" \n");
}

TEST(CrLfLineEnds, PositionFileReadsAsWithLineFeeds) {
  Outcome lf = read_positions(position_file());
  Outcome crlf = read_positions(with_crlf(position_file()));
  EXPECT_EQ(crlf.result, lf.result);
  EXPECT_EQ(crlf.messages, lf.messages);
  EXPECT_EQ(crlf.players, lf.players);
  uint16_t bits = 0;
  PlayerKey key;
  make_key(&key, "", "Moe", "K", 1);
  ASSERT_TRUE(pdb_getpos(crlf.db(), &key, &bits));
  EXPECT_EQ(bits, 0x0002 | 0x0004 | 0x0080);  // the DH count ends the 199-character line
  make_key(&key, "", "Poe", "A", 1);
  ASSERT_TRUE(pdb_getpos(crlf.db(), &key, &bits));
  EXPECT_EQ(bits, 0x0020);
}

TEST(CrLfLineEnds, LoneCarriageReturnStaysInTheWord) {
  // The CR before the CR LF ends the last field, which is then no number: the line fails.
  Outcome outcome = read_stats(
      "From the Elias\nKansas City Royals\nBATTERS AB H 2B 3B HR BB RBI SB CS\n"
      "Do\re J 1 1 0 0 0 0 0 0 0\n"
      "Lo J 1 1 0 0 0 0 0 0 0\r\r\n");
  EXPECT_FALSE(outcome.result);
  PlayerKey key;
  make_key(&key, "", "Do\re", "J", 1);
  EXPECT_NE(outcome.db().find(key), nullptr);
  make_key(&key, "", "Doe", "J", 1);
  EXPECT_EQ(outcome.db().find(key), nullptr);
  EXPECT_EQ(outcome.messages,
            "!ERROR!File S.TXT, Line 5: statint(): field \"cs\" (10) has non-digit. \n");
}

}  // namespace
