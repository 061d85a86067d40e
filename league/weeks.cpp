/*
 * Moves a season on by one week and loads last year's positions. The statistics are parsed into
 * the week after the current one, and the calendar advances only once that parse succeeds, so a
 * failed week leaves its number and dates unchanged. Positions are read last, and their result
 * does not affect the return value.
 */
#include "league/weeks.h"

#include <cstdio>
#include <cstring>

#include "base/platform.h"
#include "base/text.h"
#include "playerdb/position_reader.h"
#include "playerdb/stats_reader.h"

bool declare_week(Season& season, char* date, const char* stats_file, const char* position_file,
                  FileRegistry& files, Diagnostics& diag) {
  Calendar& calendar = season.calendar;
  if (!file_exists(stats_file)) {
    diag.error_line("Interval - Unable to open file: ", stats_file);
    return false;
  }
  auto next = static_cast<int16_t>(calendar.current_interval + 1);
  if (diag.traces(1)) {
    std::fprintf(diag.err, "Week #%d: ", next);
    std::fprintf(diag.err, "Parsing Stat file: %s.\n", stats_file);
  }
  if (diag.traces(3)) std::fprintf(diag.err, "Coreleft: %ld.\n", free_memory_bytes());
  bool read;
  {
    LocationScope location(diag, stats_file);
    read = pdb_read(season.players, next, stats_file, files, diag);
  }
  if (!read) {
    diag.error_line("Interval - Problems parsing data in ", stats_file);
    return false;
  }
  calendar.current_interval = next;
  calendar.current_date[0] = '\0';
  // The full text is reported before the cut: "04/15/98" is printed whole, then becomes "04/15" in
  // the caller's buffer.
  if (std::strlen(date) > 5) {
    diag.error_line("Interval - Date string too long: ", date);
    date[5] = '\0';
  }
  copy_field(calendar.current_date, date, 5);
  // Each week that is accepted appends one date here; a failed one returned earlier.
  calendar.dates.emplace_back(calendar.current_date);
  if (position_file != nullptr) {
    if (diag.traces(1)) std::fprintf(diag.err, "Parsing Position File: %s.\n", position_file);
    LocationScope location(diag, position_file);
    pdb_readpos(season.players, position_file, 1, files, diag);
  }
  return true;
}

void read_last_year_positions(Season& season, const char* file, int16_t min_games,
                              FileRegistry& files, Diagnostics& diag) {
  {
    LocationScope location(diag, file);
    pdb_readpos(season.players, file, min_games, files, diag);
  }
  // Runs after the read, so players known only from that file are marked too.
  pdb_mark_carried_over(season.players);
}
