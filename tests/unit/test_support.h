// Helpers shared by the unit tests: a clean process state, captured standard error, files from
// strings and output streams in memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "playerdb/player_db.h"

namespace testing_support {

/// Puts every process-wide value of diamax back to its start: an empty player database for
/// intervals 1..weeks, no teams, no slots, no intervals, verbose level 0, ASCII frames.
void reset_all_state(int weeks = 30);

/// Runs `body` and returns what it wrote to standard error.
std::string capture_stderr(const std::function<void()>& body);

/// Writes `content` to a new file in a scratch folder and returns its path.
std::string write_temp_file(const std::string& name, const std::string& content);

/// Runs `body` with a stream in memory and returns what was written to it.
std::string capture_stream(const std::function<void(std::FILE*)>& body);

/// Splits a command line the way the data-file interpreter does and calls the handler with it.
/// Returns the handler's result, or -1 when the word selects no single row.
int call_command(const std::string& line);

/// The start of every error line of the test data file after reset_all_state.
extern const std::string kPrefix;

/// The error line that error_line writes for `message` and `argument` at that place.
std::string error_text(const std::string& message, const std::string& argument);

/// The two usage error lines of a command.
std::string usage_text(const std::string& name, const std::string& help);

/// Runs one data-file line, expects its handler to go on, and returns what it wrote to standard
/// error.
std::string run(const std::string& line);

/// `n` copies of `c`: names and words of a given length.
std::string letters(char c, std::size_t n);

/// Fills a totals block with the counts the reports show; the other counts are 0.
void set_bat(BatStats& b, int16_t at_bats, int16_t hits, int16_t hr, int16_t rbi, int16_t sb);
void set_pitch(PitchStats& p, int16_t wins, int16_t saves, int16_t outs, int16_t er, int16_t bb,
               int16_t hits);

}  // namespace testing_support
