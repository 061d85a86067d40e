/*
 * Scans the command line from its second argument on, handing back one option letter per call and
 * keeping its value for the caller to fetch. The caller should read the value before the next
 * call, which may replace it.
 */
#include "app/options.h"

#include <cstdio>

namespace {

const char* program_name(char** argv, const char* fallback) {
  return (argv[0] != nullptr && argv[0][0] != '\0') ? argv[0] : fallback;
}

}  // namespace

int OptionScanner::next(std::FILE* err) {
  int argc = argc_;
  char** argv = argv_;
  if (index_ >= argc) return kOptionsEnd;
  const char* arg = argv[index_];
  // A slash marks an option just as a dash does. The first argument with neither ends the scan and
  // stays at index_.
  if (arg[0] != '-' && arg[0] != '/') return kOptionsEnd;
  char letter = arg[1];
  switch (letter) {
    case 'i':
    case 'V':
      ++index_;
      return letter;
    case 'v':
      // The level is only ever attached: "-v 3" is level 1 and a data file named 3.
      value_ = arg[2] != '\0' ? arg + 2 : nullptr;
      ++index_;
      return letter;
    case 'w':
    case 's':
    case 'f':
      // "-w12" takes its value from the same argument and steps by one; "-w 12" takes the next
      // argument and steps by two.
      if (arg[2] != '\0') {
        value_ = arg + 2;
        ++index_;
        return letter;
      }
      if (index_ + 1 < argc) {
        value_ = argv[index_ + 1];
        index_ += 2;
        return letter;
      }
      std::fprintf(err, "%s: option requires an argument -- %c\n", program_name(argv, "<progname>"),
                   letter);
      // index_ is not advanced on an error, so another call would report the same argument again;
      // the caller must stop here.
      return '?';
    default:
      std::fprintf(err, "%s: illegal option -- %c\n", program_name(argv, "WRAP"), letter);
      return '?';
  }
}

void usage(std::FILE* err) {
  std::fputs("Usage: diamax [-v[n] -V -i -wn -sfilename -ffilename] datafile\n", err);
  std::fputs("  Where:\n\tdatafile : data file to be parsed.\n", err);
  std::fputs("\t-v : Verbose mode.\n", err);
  std::fputs("\t-i : Use IBM chars in report.\n", err);
  std::fputs("\t-sfilename : Generate worksheet.\n", err);
  std::fputs("\t-wN : Init database to N weeks.\n", err);
  std::fputs("\t-ffilename : Generate free agent list.\n", err);
  std::fputs("\t-V : Print version.\n", err);
}
