// diamax-site: reads a league's data files as diamax does and writes the league as a web site.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/interpreter.h"
#include "base/diagnostics.h"
#include "base/file_identity.h"
#include "base/platform.h"
#include "base/text.h"
#include "league/season.h"
#include "site/season_model.h"
#include "site/site_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kVersion = "1.2";

// Goes to stdout when asked for with --help, and to stderr after a mistake on the command line.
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

// Holds the defaults that usage() states, so change both together. The data file names point into
// argv, which outlives the run.
struct Settings {
  std::string folder = "site";
  int16_t weeks = 30;
  int16_t verbosity = 0;
  std::vector<const char*> data_files;
};

// 0 to go on; otherwise the exit status of a run that ends here.
int scan(int argc, char** argv, Settings& settings, bool& done) {
  // A status of 0 alone is ambiguous: `done` tells --help and --version, which end the run well,
  // from a command line to act on.
  done = false;
  int i = 1;
  for (; i < argc; ++i) {
    std::string arg = argv[i];
    // Whatever follows "--" is a data file, even a name that begins with a dash.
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
    // The first argument that is not an option, or a lone "-", ends the options; a later "-w"
    // would be taken as a data file.
    if (arg.size() < 2 || arg[0] != '-') break;
    char letter = arg[1];
    if (letter == 'v') {
      settings.verbosity = arg.size() > 2 ? atol16(arg.c_str() + 2) : int16_t{1};
      continue;
    }
    if (letter == 'o' || letter == 'w') {
      const char* value = nullptr;
      if (arg.size() > 2) {
        // Points into argv rather than `arg`, which is gone after this turn of the loop. "-w20"
        // and "-w 20" mean the same.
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
  // Zero or a negative count, as from "-w 0", falls back to the default.
  if (settings.weeks <= 0) settings.weeks = 30;
  return 0;
}

// Puts the finished folder `built` where the site goes, replacing an old site in one step.
bool put_in_place(const fs::path& built, const fs::path& target, std::string* error) {
  // lstat does not follow a symbolic link, so a link at the target is refused below as not a
  // folder. When lstat fails the target is taken as absent, and the rename reports any real
  // trouble.
  struct stat info;
  if (lstat(target.c_str(), &info) != 0) {
    if (std::rename(built.c_str(), target.c_str()) == 0) return true;
    *error = std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    *error = "it exists and is not a folder";
    return false;
  }
  // The exchange swaps both names at once, so the target is never missing; afterwards `built`
  // names the old site.
  if (renameat2(AT_FDCWD, built.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) {
    // Where the folders cannot be exchanged, the old site steps aside first.
    fs::path old = built.string() + ".old";
    if (std::rename(target.c_str(), old.c_str()) != 0) {
      *error = std::strerror(errno);
      return false;
    }
    // Between these two renames nothing stands at the target. If the second fails, the old site is
    // renamed back, after the reason is saved, because that rename may change errno.
    if (std::rename(built.c_str(), target.c_str()) != 0) {
      *error = std::strerror(errno);
      std::rename(old.c_str(), target.c_str());
      return false;
    }
    std::error_code ignored;
    fs::remove_all(old, ignored);
    return true;
  }
  std::error_code ignored;
  // The new site is in place by now, so a failure to clear away the old one does not fail the run.
  fs::remove_all(built, ignored);  // the old site, exchanged into the temporary name
  return true;
}

// Writes the site through a temporary folder beside the target.
bool write_folder(const SiteModel& model, const fs::path& target, std::string* error) {
  fs::path parent = target.parent_path();
  // A bare name such as "site" has an empty parent, which stands for the current folder.
  if (parent.empty()) parent = ".";
  std::error_code failure;
  fs::create_directories(parent, failure);
  // For "site" the pattern is ".site.XXXXXX", and mkdtemp overwrites the six X in place. Lying
  // beside the target, the folder is normally on the same file system, which rename requires.
  std::string name = ".";
  name += target.filename().string();
  name += ".XXXXXX";
  std::string pattern = (parent / name).string();
  if (mkdtemp(pattern.data()) == nullptr) {
    *error = std::strerror(errno);
    return false;
  }
  fs::path built = pattern;
  // The mask can be read only by setting it, so the second call puts it back at once.
  mode_t mask = umask(0);
  umask(mask);
  // mkdtemp makes the folder with mode 0700; this gives it the mode of an ordinary new folder,
  // 0755 under a mask of 022.
  chmod(built.c_str(), static_cast<mode_t>(0777 & ~mask));
  if (!write_site(model, built.string(), error) || !put_in_place(built, target, error)) {
    fs::remove_all(built, failure);
    return false;
  }
  return true;
}

// Reads every data file into one season before writing anything, so a file that fails to parse
// ends the run with the site's folder untouched. Exit status 2 means a wrong command line, 1 a
// failure to read or write.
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

  std::string error;
  if (!write_folder(season_model(season), settings.folder, &error)) {
    std::fprintf(stderr, "diamax-site: cannot write %s: %s\n", settings.folder.c_str(),
                 error.c_str());
    return 1;
  }
  std::printf("%s\n", settings.folder.c_str());
  // Output to stdout may sit in a buffer until now, so a failed write can first show here, and it
  // makes the exit status 1.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  return run_program(argc, argv, run, "diamax-site", "the site");
}
