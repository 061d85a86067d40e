// diamax-site: reads a league's data files as diamax does and writes the league as a web site.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/interpreter.h"
#include "base/diagnostics.h"
#include "base/ending_signals.h"
#include "base/file_identity.h"
#include "base/platform.h"
#include "base/text.h"
#include "league/season.h"
#include "site/model/season_model.h"
#include "site/publish/kept_paths.h"
#include "site/publish/site_target.h"
#include "site/publish/site_writer.h"

namespace {

constexpr const char* kVersion = "1.2";

void usage(std::FILE* out) {
  std::fputs(
      "Usage: diamax-site [-o DIR] [-w N] [-v] datafile ...\n"
      "Reads the league's data files as diamax does and writes the league as a web site.\n"
      "  -o DIR   the site's folder (default: site); written whole or not at all\n"
      "  -w N     the season has N weeks (default: 30)\n"
      "  -v[N]    trace while reading, as diamax -v\n"
      "  --help     this text\n"
      "  --version  the version\n",
      out);
}

struct Settings {
  std::string folder = "site";
  int16_t weeks = 30;
  int16_t verbosity = 0;
  std::vector<const char*> data_files;
};

// 0 to go on; otherwise the exit status of a run that ends here.
int scan(int argc, char** argv, Settings& settings, bool& done) {
  done = false;
  int i = 1;
  for (; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (arg == "--help") {
      usage(stdout);
      done = true;
      return 0;
    }
    if (arg == "--version") {
      std::printf("diamax-site %s\n", kVersion);
      done = true;
      return 0;
    }
    if (arg.size() < 2 || arg[0] != '-') break;
    char letter = arg[1];
    if (letter == 'v') {
      settings.verbosity = arg.size() > 2 ? atol16(arg.c_str() + 2) : int16_t{1};
      continue;
    }
    if (letter == 'o' || letter == 'w') {
      const char* value = nullptr;
      if (arg.size() > 2) {
        value = argv[i] + 2;
      } else if (i + 1 < argc) {
        value = argv[++i];
      } else {
        std::fprintf(stderr, "diamax-site: option -%c needs a value\n", letter);
        usage(stderr);
        return 2;
      }
      if (letter == 'o') {
        settings.folder = value;
      } else {
        settings.weeks = atol16(value);
      }
      continue;
    }
    std::fprintf(stderr, "diamax-site: unknown option %s\n", argv[i]);
    usage(stderr);
    return 2;
  }
  for (; i < argc; ++i) settings.data_files.push_back(argv[i]);
  if (settings.data_files.empty()) {
    std::fputs("diamax-site: no data file\n", stderr);
    usage(stderr);
    return 2;
  }
  if (settings.folder.empty()) {
    std::fputs("diamax-site: the site's folder has no name\n", stderr);
    return 2;
  }
  if (settings.weeks <= 0) settings.weeks = 30;
  return 0;
}

int run(int argc, char** argv) {
  Settings settings;
  bool done;
  if (int status = scan(argc, argv, settings, done); status != 0 || done) return status;

  Season season(settings.weeks);
  Diagnostics diag(stderr);
  diag.verbosity = settings.verbosity;
  FileRegistry files;
  Interpreter interpreter(season, diag, files);
  for (const char* file : settings.data_files) {
    if (diag.traces(1)) std::fprintf(stderr, "Parse file: %s.\n", file);
    if (interpreter.parse_data(file) == 0) return 1;
  }

  const SiteModel model = season_model(season);
  FileSystem fs;
  const site::SiteWrite write = [&model, &fs](int folder, const std::string& shown,
                                              std::string* error,
                                              const std::function<bool()>& interrupted) {
    return write_site(model, folder, shown, fs, error, interrupted);
  };
  const site::PlacementResult result = site::place_site(
      settings.folder, site::kept_paths(files.input_names(), "a file this run reads"), write,
      stderr, fs);
  const char* folder = settings.folder.c_str();
  if (result.placement == site::Placement::kUnchanged) {
    std::fprintf(stderr, "diamax-site: cannot write %s: %s\n", folder, result.message.c_str());
    return 1;
  }
  int status = 0;
  if (result.placement == site::Placement::kOldLeft) {
    std::fprintf(stderr, "diamax-site: %s is the new site, but %s\n", folder,
                 result.message.c_str());
    status = 3;
  }
  std::printf("%s\n", folder);
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    std::fprintf(stderr, "diamax-site: %s is the new site, but standard output failed: %s\n",
                 folder, std::strerror(errno));
    status = 3;
  }
  // The site is in place and every message written: the process ends here and leaves the season
  // and the model to the system, which takes their memory back at once (freeing the model's
  // hundreds of thousands of strings one by one took 6 ms of a 20,000-player league's run).
  std::fflush(stderr);
  std::_Exit(status);
}

}  // namespace

int main(int argc, char** argv) {
  // A file size limit then makes a write fail (EFBIG), and a closed standard output a write of
  // the final line (EPIPE): each is reported, instead of ending the program half-way. The other
  // ending signals are held while the site is written (HeldSignals, in place_site).
  ignore_write_failure_signals();
  return run_program(argc, argv, run, "diamax-site", "the site");
}
