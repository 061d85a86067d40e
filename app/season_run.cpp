/*
 * Runs a whole season: reads the data files in order into one season, then writes the main report
 * and the optional lists from it. One interpreter serves all the files, so teams and slots
 * declared in an early file are known in later ones. A file that is not read through ends the run
 * before any report. After that, a failed output sets the exit status to 1 but does not keep the
 * remaining outputs from being tried.
 */
#include "app/season_run.h"

#include <cerrno>
#include <cstring>

#include "app/interpreter.h"
#include "base/diagnostics.h"
#include "base/output_file.h"
#include "league/season.h"
#include "reports/free_agents.h"
#include "reports/main_report.h"

namespace {

// The reports are worth nothing if they did not reach `out`.
int finish_output(std::FILE* out, std::FILE* err) {
  // ferror also catches a write that failed earlier, when a successful flush may leave errno at 0;
  // EIO then stands in as the reason.
  if (std::fflush(out) != 0 || std::ferror(out)) {
    int reason = errno != 0 ? errno : EIO;
    std::fprintf(err, "\n!ERROR! Unable to write standard output because\n");
    std::fprintf(err, "!ERROR! main: %s\n", std::strerror(reason));
    return 1;
  }
  return 0;
}

}  // namespace

int run_season(const RunSettings& settings, const char* const* data_files, int count,
               FileRegistry& files, TemporaryFiles& temporaries, std::FILE* out, std::FILE* err) {
  Season season(settings.weeks);
  Diagnostics diag(err);
  diag.verbosity = settings.verbose_level;
  Interpreter interpreter(season, diag, files);
  for (int i = 0; i < count; ++i) {
    if (diag.traces(1)) std::fprintf(err, "Parse file: %s.\n", data_files[i]);
    if (interpreter.parse_data(data_files[i]) == 0) return 1;
  }

  // Runs after the last data file and before the first report is computed.
  season.players.end_files();
  const Frame& frame = frame_for(settings.ibm_chars);
  const int16_t week = season.calendar.current_interval;
  print_main_report(out, frame, season,
                    compute_week_report(season, week, WaiverMarks::kAsRecorded, &diag));
  int status = finish_output(out, err);
  // Once the free-agent list is written, an expired waiver mark no longer shows anywhere.
  WaiverMarks marks = WaiverMarks::kAsRecorded;
  if (settings.freelist_file != nullptr &&
      !write_output_file(files, temporaries, err, settings.freelist_file, "freelist",
                         "freelist: can't open file \"%s\"\n",
                         "freelist: can't write file \"%s\"\n", [&](std::FILE* list) {
                           write_free_agents(list, season, &diag);
                           // Set inside the writer, so the marks change only if the list's writer
                           // runs. Without a free-agent list the worksheet shows them as recorded.
                           marks = WaiverMarks::kOnlyInTheirWeek;
                         })) {
    status = 1;
  }
  if (settings.worksheet_file != nullptr &&
      !write_output_file(files, temporaries, err, settings.worksheet_file, "worksheet",
                         "worksheet: can not open file \"%s\"\n",
                         "worksheet: can not write file \"%s\"\n", [&](std::FILE* sheet) {
                           // The week report is computed anew because marks may differ from what
                           // the main report used.
                           print_worksheet(sheet, frame, season,
                                           compute_week_report(season, week, marks, &diag));
                         })) {
    status = 1;
  }
  return status;
}
