// Helpers shared by the unit tests: a fresh league per test whose messages are kept in a stream of
// its own, files from strings and output streams in memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "base/diagnostics.h"
#include "base/file_identity.h"
#include "base/memory_stream.h"
#include "league/season.h"
#include "playerdb/player_db.h"

/// The records and totals as gtest shows them in a failure: each figure by its name.
void PrintTo(const BatRecord& r, std::ostream* os);
void PrintTo(const PitchRecord& r, std::ostream* os);
void PrintTo(const BatStats& s, std::ostream* os);
void PrintTo(const PitchStats& s, std::ostream* os);

namespace testing_support {

/// Writes `content` to a new file in a scratch folder and returns its path.
std::string write_temp_file(const std::string& name, const std::string& content);

/// The regular files of a folder (a fuzz target's seeds or regression inputs), sorted by name;
/// none when the folder is missing.
std::vector<std::string> files_in(const std::string& folder);

/// Runs `body` with a stream in memory and returns what was written to it.
std::string capture_stream(const std::function<void(std::FILE*)>& body);

/// The start of every error line of the test data file: TEST.DAT, line 1.
extern const char* const kPrefix;

/// The error line that error_line writes for `message` and `argument` at that place.
std::string error_text(const std::string& message, const std::string& argument);

/// The two usage error lines of a command.
std::string usage_text(const std::string& name, const std::string& help);

/// `n` copies of `c`: names and words of a given length.
std::string letters(char c, std::size_t n);

/// The key of a player as the readers make it, of `team` (none when empty).
PlayerKey test_key(const char* last, const char* first, bool batter, const char* team = "");

/// Adds the player to `db` (expecting him new) and returns his record.
PlayerStatNode* add_test_player(PlayerDb& db, const char* last, const char* first, bool batter,
                                const char* team = "");

/// Fills a totals block with the counts the reports show; the other counts are 0.
void set_bat(BatStats& b, int16_t at_bats, int16_t hits, int16_t hr, int16_t rbi, int16_t sb);
void set_pitch(PitchStats& p, int16_t wins, int16_t saves, int16_t outs, int16_t er, int16_t bb,
               int16_t hits);

/// The year and week totals of one team.
struct TeamFigures {
  BatStats bat_year, bat_week;
  PitchStats pitch_year, pitch_week;
};

/// Three teams' totals that the standings tests share. Year: the first .087 10 50 5 | 3 2 ERA 3.0
/// Ratio 1.0; the second 1.000 9 55 7 | 3 0 with no outs but runs; the third .251 8 60 7 | 1 2 and
/// no pitching at all. Week: the averages 1/4 and 2/8 tie.
std::vector<TeamFigures> three_team_figures();

/// One league of its own: an empty season, messages kept in a stream of its own with TEST.DAT
/// line 1 as the error location, and the files of the run.
struct TestLeague {
  explicit TestLeague(int weeks = 30);

  /// Runs `body` and returns the messages the league's diagnostics wrote meanwhile.
  std::string messages_of(const std::function<void()>& body);
  /// Splits a command line the way the data-file interpreter does and calls the handler with
  /// it. Returns the handler's result, or -1 when the word selects no single row.
  int call_command(const std::string& line);
  /// Runs one data-file line, expects its handler to go on, and returns its messages.
  std::string run(const std::string& line);

  MemoryStream messages;
  Season season;
  Diagnostics diag;
  FileRegistry files;

 private:
  char buffer_[100] = {};
  char* words_[20] = {};
};

/// The base of tests that work on one league: every test gets a fresh one.
class LeagueTest : public ::testing::Test {
 protected:
  explicit LeagueTest(int weeks = 30) : league_(weeks) {}

  int call_command(const std::string& line) { return league_.call_command(line); }
  std::string messages_of(const std::function<void()>& body) { return league_.messages_of(body); }
  std::string run(const std::string& line) { return league_.run(line); }
  Season& season() { return league_.season; }
  PlayerDb& db() { return league_.season.players; }
  League& league() { return league_.season.league; }
  Calendar& calendar() { return league_.season.calendar; }
  Diagnostics& diag() { return league_.diag; }

  TestLeague league_;
};

}  // namespace testing_support
