/*
 * Handles the command that opens the next interval, keeping its number and date in globals.
 * Statistics are read first, and the globals change only if that read succeeds; an optional
 * position file follows, and its result is ignored. Both reads run with the error location
 * switched to their own file.
 */
#include "playerdb/interval.h"

#include <cstdio>
#include <cstring>

#include "app/errors.h"
#include "app/platform.h"
#include "app/settings.h"
#include "app/text.h"
#include "playerdb/position_reader.h"
#include "playerdb/stats_reader.h"

int16_t current_interval = 0;
char current_date[6] = "";

namespace {

// Reads another file with that file as the error location, then gives the data file its
// location back.
template <typename Read>
bool with_location(const char* file, Read read) {
  // Saved because the read works on the same globals; both are put back even when it fails, before
  // the caller reports the failure.
  const char* saved_file = current_file;
  int16_t saved_line = current_line;
  current_file = file;
  bool ok = read();
  current_file = saved_file;
  current_line = saved_line;
  return ok;
}

}  // namespace

int16_t interval_cmd(int16_t count, char** argv) {
  // The count includes the command word, so date and statistics file make 3 and a position file
  // makes 4.
  if (count < 3) return usage_error();
  const char* stats_file = argv[2];
  if (!file_exists(stats_file)) {
    error_line("Interval - Unable to open file: ", stats_file);
    return 0;
  }
  auto next = static_cast<int16_t>(current_interval + 1);
  if (verbose_level >= 1) {
    std::fprintf(stderr, "Week #%d: ", next);
    std::fprintf(stderr, "Parsing Stat file: %s.\n", stats_file);
  }
  if (verbose_level >= 3) std::fprintf(stderr, "Coreleft: %ld.\n", free_memory_bytes());
  if (!with_location(stats_file, [&] { return pdb_read(next, stats_file); })) {
    error_line("Interval - Problems parsing data in ", stats_file);
    return 0;
  }
  current_interval = next;
  current_date[0] = '\0';
  char* date = argv[1];
  // Five characters and the NUL fill current_date's 6 bytes; a longer argument is shortened in
  // argv itself.
  if (std::strlen(date) > 5) {
    error_line("Interval - Date string too long: ", date);
    date[5] = '\0';
  }
  copy_field(current_date, date, 5);
  if (count > 3) {
    const char* position_file = argv[3];
    if (verbose_level >= 1) std::fprintf(stderr, "Parsing Position File: %s.\n", position_file);
    with_location(position_file, [&] { return pdb_readpos(position_file, 1); });
  }
  return 1;
}
