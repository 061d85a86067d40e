// diamax: keeps a rotisserie baseball league. Reads league data files, then writes the reports.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/interpreter.h"
#include "app/options.h"
#include "base/diagnostics.h"
#include "base/file_identity.h"
#include "base/output_file.h"
#include "base/platform.h"
#include "base/temporary_files.h"
#include "base/text.h"
#include "league/season.h"
#include "reports/free_agents.h"
#include "reports/main_report.h"

namespace {

constexpr const char* kVersion = "1.2 .. Mar 28 1993";

// The temporary files of the outputs being written. A signal handler can reach nothing but a
// global, and this table is the one thing it needs.
TemporaryFiles temporaries;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

void remove_temporaries_and_end(int signal) {
  temporaries.remove_all();
  end_by_signal(signal);
}

// What the command line asks for.
struct Settings {
  int16_t verbose_level = 0;
  bool ibm_chars = false;
  int16_t weeks = 30;
  const char* worksheet_file = nullptr;
  const char* freelist_file = nullptr;
};

// The reports are worth nothing if they did not reach standard output.
int finish_standard_output() {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    int reason = errno;
    std::fprintf(stderr, "\n!ERROR! Unable to write standard output because\n");
    errno = reason != 0 ? reason : EIO;
    std::perror("!ERROR! main");
    return 1;
  }
  return 0;
}

int run(int argc, char** argv) {
  Settings settings;
  OptionScanner options(argc, argv);
  for (int letter; (letter = options.next(stderr)) != kOptionsEnd;) {
    switch (letter) {
      case '?':
        usage(stderr);
        return 1;
      case 'i':
        settings.ibm_chars = true;
        break;
      case 'V':
        std::printf("Version: %s.\n", kVersion);
        break;
      case 'v':
        settings.verbose_level = options.value() != nullptr ? atol16(options.value()) : int16_t{1};
        break;
      case 'w':
        settings.weeks = atol16(options.value());
        break;
      case 's':
        settings.worksheet_file = options.value();
        break;
      case 'f':
        settings.freelist_file = options.value();
        break;
    }
  }
  if (options.index() >= argc) {
    usage(stderr);
    return 1;
  }
  if (settings.weeks <= 0) settings.weeks = 30;

  Season season(settings.weeks);
  Diagnostics diag(stderr);
  diag.verbosity = settings.verbose_level;
  FileRegistry files;
  Interpreter interpreter(season, diag, files);
  for (int i = options.index(); i < argc; ++i) {
    if (diag.traces(1)) std::fprintf(stderr, "Parse file: %s.\n", argv[i]);
    if (interpreter.parse_data(argv[i]) == 0) return 1;
  }

  const Frame& frame = frame_for(settings.ibm_chars);
  const int16_t week = season.calendar.current_interval;
  print_main_report(stdout, frame, season,
                    compute_week_report(season, week, WaiverMarks::kAsRecorded, &diag));
  int status = finish_standard_output();
  // Once the free-agent list is written, an expired waiver mark no longer shows anywhere.
  WaiverMarks marks = WaiverMarks::kAsRecorded;
  if (settings.freelist_file != nullptr &&
      !write_output_file(files, temporaries, stderr, settings.freelist_file, "freelist",
                         "freelist: can't open file \"%s\"\n",
                         "freelist: can't write file \"%s\"\n", [&](std::FILE* out) {
                           write_free_agents(out, season, &diag);
                           marks = WaiverMarks::kOnlyInTheirWeek;
                         })) {
    status = 1;
  }
  if (settings.worksheet_file != nullptr &&
      !write_output_file(files, temporaries, stderr, settings.worksheet_file, "worksheet",
                         "worksheet: can not open file \"%s\"\n",
                         "worksheet: can not write file \"%s\"\n", [&](std::FILE* out) {
                           print_worksheet(out, frame, season,
                                           compute_week_report(season, week, marks, &diag));
                         })) {
    status = 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  ignore_file_size_signal();
  catch_ending_signals(remove_temporaries_and_end);
  return run_program(argc, argv, run, "main", "league records");
}
