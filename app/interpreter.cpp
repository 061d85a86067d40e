/*
 * Turns lines of text into changes of the season: a line is split into words, its first word picks
 * a row of the command table, and that row's handler gets the shared context and the words. A file
 * and a text in memory both become a stream read by one loop, while a single line skips the stream
 * and joins at the dispatch step. The count of lines is kept in the diagnostics object, starts
 * again with each stream opened and grows with each line dispatched, so a single line run
 * afterwards continues it. A handler's 0 ends the loop; a word that fits no row or several is
 * reported and reading goes on.
 */
#include "app/interpreter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/league_commands.h"
#include "app/roster_commands.h"
#include "app/status_commands.h"
#include "app/week_commands.h"
#include "base/platform.h"
#include "base/text.h"
#include "base/words.h"

namespace {

// Rows that accept any words and have no effect.
int16_t do_nothing(CommandContext&, int16_t, char**) {
  return 1;
}

// A row matches when the word is a prefix of its name or its name a prefix of the word, letters
// compared without regard to case.
bool command_matches(const char* name, const char* word) {
  for (;; ++name, ++word) {
    // Whichever text ends first decides: "rel" and "releases" both match "release", and "#note"
    // matches "#". An empty word matches every row.
    if (*name == '\0' || *word == '\0') return true;
    if (fold_ascii(*name) != fold_ascii(*word)) return false;
  }
}

}  // namespace

// The row of nulls ends the search in dispatch. Rows that do nothing still take part in matching,
// so "t" is ambiguous between "team" and "trade"; a new row can likewise make a short form
// ambiguous that worked before.
const CommandEntry commands[] = {
    {"#", "- Comment char. Anything after this, up to EOL, is ignored.", do_nothing},
    {"$", "Transaction Amount - Cost of transaction specifier.\n", do_nothing},
    {";", "Comment char. Anything after this, up to EOL, is ignored.", do_nothing},
    {"=", "Date Filename [Pfilename] - Declare new interval.", interval},
    {"activate", "RotoTeam PlayerKey - Activate player.", activate},
    {"add", "RotoTeam PlayerKey Slot Salary Contract FullName - Add player to roster.", add},
    {"bstats", "StatList - Indicate batter stats.", do_nothing},
    {"claim", "RotoTeam PlayerKey Slot [FullName] - claim player from free agent list.", claim},
    {"create", "PlayerKey Positions - Create a new player with position list", create},
    {"expand", "RotoTeam PlayerKey P|K - Add roster expansion player.", do_nothing},
    {"hide", "PlayerKey - Hide player on free agent list.", hide},
    {"league", "FullName - Give name and description to league.", league},
    {"minors", "RotoTeam PlayerKey [FullName] - Add player to team's minor league reserve.",
     do_nothing},
    {"move", "RotoTeam PlayerKey NewSlot - change player's slot.", move},
    {"oposf", "Filename - name of last year's position file.", oposf},
    {"owner", "RotoTeam FullName - assign owner(s) to RotoTeam.", owner},
    {"pstats", "StatList - Indicate pitcher stats.", do_nothing},
    {"release", "RotoTeam PlayerKey [W] - Release player.", release},
    {"reserve", "RotoTeam PlayerKey - Reserve player.", reserve},
    {"salunit", "Pennies - How many pennies in a salary unit.", do_nothing},
    {"slot", "SlotName Positions - Roster slot description.", slot},
    {"status", "PlayerKey [StatWord [date]] - Assign status to player.", status},
    {"team", "RotoTeam FullName - Name a rotisserie team.", team},
    {"trade", "RotoTeam PlayerKey NewRotoTeam Cost - trade a player.", do_nothing},
    {nullptr, nullptr, nullptr},
};

int16_t Interpreter::parse_data(const char* file_name) {
  return parse_stream(file_name, open_text_file(file_name, context_.files));
}

// Mode "r" never writes to `bytes`, which is why the const can be cast away. The bytes are needed
// only until the call returns, since parse_stream closes the stream.
int16_t Interpreter::parse_text(const char* file_name, const char* bytes, std::size_t size) {
  // fmemopen takes no buffer of 0 bytes; an empty text is read from a stream that holds none.
  return parse_stream(file_name, size > 0 ? fmemopen(const_cast<char*>(bytes), size, "r")
                                          : fmemopen(nullptr, 1, "w+"));
}

int16_t Interpreter::parse_stream(const char* file_name, std::FILE* file) {
  if (file == nullptr) {
    // Saved first, because the fprintf below may change errno.
    int reason = errno;
    std::fprintf(context_.diag.err, "\n!ERROR! Unable to open file %s because\n", file_name);
    std::fprintf(context_.diag.err, "!ERROR! parse_data: %s\n", std::strerror(reason));
    return 0;
  }
  Diagnostics& diag = context_.diag;
  diag.line = 0;
  // Only the pointer is kept, so the name must outlive later messages and run_line calls.
  diag.file = file_name;
  char buffer[100];
  LineReader reader(file);
  // A blank line has length 0 and still goes to dispatch; only a negative length ends the loop.
  while (read_words(reader, buffer, sizeof buffer, &word_count_, words_, kMaxWords, " \t,:") >= 0) {
    if (dispatch() == 0) {
      std::fclose(file);
      return 0;
    }
  }
  std::fclose(file);
  return 1;
}

int16_t Interpreter::run_line(const char* text) {
  // The line as the file's loop holds it: at most 98 characters in the second byte on of a
  // 100-byte buffer, split from there into the buffer itself.
  char buffer[100];
  std::size_t length = std::strlen(text);
  // A text of 120 characters is cut to 98, which puts the NUL in buffer[99], the last byte.
  if (length > sizeof buffer - 2) length = sizeof buffer - 2;
  std::memcpy(buffer + 1, text, length);
  buffer[1 + length] = '\0';
  word_count_ = split_words(buffer + 1, buffer, words_, kMaxWords, " \t,:");
  return dispatch();
}

int16_t Interpreter::dispatch() {
  Diagnostics& diag = context_.diag;
  // Counted before anything else, so blank lines count too and a handler's messages name its own
  // line.
  ++diag.line;
  if (word_count_ == 0) return 1;
  if (diag.traces(6)) std::fprintf(diag.err, "\tCommand: %s.\n", words_[0]);
  int matches = 0;
  const CommandEntry* row = nullptr;
  // The whole table is searched, without stopping at a match, because a second match makes the
  // word ambiguous.
  for (const CommandEntry* candidate = commands; candidate->name != nullptr; ++candidate) {
    if (command_matches(candidate->name, words_[0])) {
      ++matches;
      row = candidate;
    }
  }
  if (matches == 1) {
    // Set before the call, as usage_error takes the name and help text from this row.
    context_.command = row;
    return row->handler(context_, word_count_, words_);
  }
  std::fprintf(diag.err, "File %s, Line %d: %s command - %s.\n", diag.file, diag.line,
               matches > 1 ? "Ambiguous" : "Unknown", words_[0]);
  // No handler ran, but 1 lets the next line be read: "s" fits "salunit", "slot" and "status" and
  // costs only this line.
  return 1;
}
