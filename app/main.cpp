// diamax: keeps a rotisserie baseball league. Reads league data files, then writes the reports.
#include <cstdio>

#include "app/options.h"
#include "app/season_run.h"
#include "base/ending_signals.h"
#include "base/file_identity.h"
#include "base/platform.h"
#include "base/temporary_files.h"
#include "base/text.h"

namespace {

constexpr const char* kVersion = "1.2 .. Mar 28 1993";

// The temporary files of the outputs being written. A signal handler can reach nothing but a
// global, and this table is the one thing it needs.
TemporaryFiles temporaries;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

void remove_temporaries_and_end(int signal) {
  temporaries.remove_all();
  end_by_signal(signal);
}

int run(int argc, char** argv) {
  RunSettings settings;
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

  FileRegistry files;
  return run_season(settings, argv + options.index(), argc - options.index(), files, temporaries,
                    stdout, stderr);
}

}  // namespace

int main(int argc, char** argv) {
  ignore_file_size_signal();
  catch_ending_signals(remove_temporaries_and_end);
  return run_program(argc, argv, run, "main", "league records");
}
