// diamax: keeps a rotisserie baseball league. Reads league data files, then writes the reports.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "app/errors.h"
#include "app/interpreter.h"
#include "app/options.h"
#include "app/platform.h"
#include "app/settings.h"
#include "app/text.h"
#include "playerdb/player_db.h"
#include "reports/free_agents.h"
#include "reports/main_report.h"
#include "reports/worksheet.h"

namespace {

int16_t weeks = 30;
const char* worksheet_file = nullptr;
const char* freelist_file = nullptr;

constexpr const char* kVersion = "1.2 .. Mar 28 1993";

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
  for (int letter; (letter = next_option(argc, argv)) != kOptionsEnd;) {
    switch (letter) {
      case '?':
        usage();
        return 1;
      case 'i':
        ibm_chars = 1;
        break;
      case 'V':
        std::printf("Version: %s.\n", kVersion);
        break;
      case 'v':
        verbose_level = opt_value != nullptr ? atol16(opt_value) : 1;
        break;
      case 'w':
        weeks = atol16(opt_value);
        break;
      case 's':
        worksheet_file = opt_value;
        break;
      case 'f':
        freelist_file = opt_value;
        break;
    }
  }
  if (opt_index >= argc) {
    usage();
    return 1;
  }
  if (weeks <= 0) weeks = 30;
  pdb_init(1, weeks);

  for (; opt_index < argc; ++opt_index) {
    if (verbose_level >= 1) std::fprintf(stderr, "Parse file: %s.\n", argv[opt_index]);
    if (parse_data(argv[opt_index]) == 0) return 1;
  }

  main_report();
  int status = finish_standard_output();
  if (freelist_file != nullptr && !freelist(freelist_file)) status = 1;
  if (worksheet_file != nullptr && !worksheet(worksheet_file)) status = 1;
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  fill_standard_descriptors();
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    fatal_error(2, "%s: Error allocating memory for %s", "main", "league records");
  }
}
