#include "app/options.h"

#include <cstdio>

int opt_index = 1;
const char* opt_value = nullptr;

namespace {

const char* program_name(char** argv, const char* fallback) {
  return (argv[0] != nullptr && argv[0][0] != '\0') ? argv[0] : fallback;
}

}  // namespace

int next_option(int argc, char** argv) {
  if (opt_index >= argc) return kOptionsEnd;
  const char* arg = argv[opt_index];
  if (arg[0] != '-' && arg[0] != '/') return kOptionsEnd;
  char letter = arg[1];
  switch (letter) {
    case 'i':
    case 'V':
      ++opt_index;
      return letter;
    case 'v':
      // The level is only ever attached: "-v 3" is level 1 and a data file named 3.
      opt_value = arg[2] != '\0' ? arg + 2 : nullptr;
      ++opt_index;
      return letter;
    case 'w':
    case 's':
    case 'f':
      if (arg[2] != '\0') {
        opt_value = arg + 2;
        ++opt_index;
        return letter;
      }
      if (opt_index + 1 < argc) {
        opt_value = argv[opt_index + 1];
        opt_index += 2;
        return letter;
      }
      std::fprintf(stderr, "%s: option requires an argument -- %c\n",
                   program_name(argv, "<progname>"), letter);
      return '?';
    default:
      std::fprintf(stderr, "%s: illegal option -- %c\n", program_name(argv, "WRAP"), letter);
      return '?';
  }
}

void usage() {
  std::fputs("Usage: diamax [-v[n] -V -i -wn -sfilename -ffilename] datafile\n", stderr);
  std::fputs("  Where:\n\tdatafile : data file to be parsed.\n", stderr);
  std::fputs("\t-v : Verbose mode.\n", stderr);
  std::fputs("\t-i : Use IBM chars in report.\n", stderr);
  std::fputs("\t-sfilename : Generate worksheet.\n", stderr);
  std::fputs("\t-wN : Init database to N weeks.\n", stderr);
  std::fputs("\t-ffilename : Generate free agent list.\n", stderr);
  std::fputs("\t-V : Print version.\n", stderr);
}
