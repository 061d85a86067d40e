// Entry points shared by the fuzz targets and the regression test: each runs one input through one
// reader of diamax, starting from a clean process state.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/errors.h"
#include "app/interpreter.h"
#include "app/settings.h"
#include "league/league.h"
#include "league/slots.h"
#include "playerdb/interval.h"
#include "playerdb/player_db.h"
#include "playerdb/position_reader.h"
#include "playerdb/stats_reader.h"
#include "reports/free_agents.h"
#include "reports/main_report.h"
#include "reports/worksheet.h"
#include "tests/support/process_state.h"
#include "tree/avl.h"

namespace diamax_fuzz {

// The files a data-file input can name. S.TXT and P.TXT are fixed, good files; the parts of the
// input after its first part become 1.TXT to 4.TXT.
constexpr const char* kDataFile = "L.DAT";
constexpr const char* kStatsFile = "S.TXT";
constexpr const char* kPositionFile = "P.TXT";
constexpr const char* kPartFiles[] = {"1.TXT", "2.TXT", "3.TXT", "4.TXT"};
constexpr const char* kFreeListFile = "FREE.OUT";
constexpr const char* kWorksheetFile = "WORK.OUT";

// A line holding only this separates the parts of a data-file input.
constexpr std::string_view kPartMarker = "@@";

constexpr const char* kFixedStats =
    "From the Elias Sports Bureau, week 1\n"
    "New York Yankees\n"
    "BATTERS G AB R H 2B 3B HR RBI BB SB CS\n"
    "Abbot      A  6  20  3   6  1  0  1   4  2  0  0\n"
    "Archer     B  6  25  3   7  2  0  2   5  3  1  0\n"
    "Bailey     G  6  20  2   5  1  0  1   3  2  0  0\n"
    "\n"
    "PITCHERS W L SV G INN H ER BB SO\n"
    "Acker      E 1 0 0 2 6.0 5 2 2 4\n"
    "Boone      K 1 0 1 2 7.1 6 3 2 5\n"
    "\n"
    "From the Elias Sports Bureau, week 1\n"
    "Boston Red Sox\n"
    "BATTERS G AB R H 2B 3B HR RBI BB SB CS\n"
    "Axton      C  6  20  2   5  1  0  1   3  1  1  0\n"
    "Cole       N  6  20  3   6  1  0  1   4  2  2  0\n"
    "\n"
    "PITCHERS W L SV G INN H ER BB SO\n"
    "Clay       Q 1 0 0 2 6.2 4 1 1 4\n";

constexpr const char* kFixedPositions =
    "PLAYER C 1B 2B 3B SS OF DH\n"
    "Abbot A 6 0 0 0 0 0 0\n"
    "Archer B 0 0 0 0 0 6 0\n"
    "Bailey G 0 3 0 3 0 0 0\n"
    "Axton C 0 0 0 0 0 5 1\n"
    "Cole N 0 0 6 0 0 0 0\n";

/// Puts every process-wide value of diamax back to its start, as the program has it before it
/// reads its first data file: an empty player database for intervals 1..weeks and no league.
inline void reset_state(int16_t weeks = 30) {
  reset_process_state(weeks);
  // The readers keep the columns of the last header line they read; a header of no words leaves
  // none (and writes its complaints to standard error).
  pdb_btrhdr(0, nullptr);
  pdb_pchhdr(0, nullptr);
  pdb_poshdr(0, nullptr);
}

/// A read-only stream over a copy of `data`; the copy must outlive the stream.
inline std::FILE* open_memory(std::vector<char>& copy, const uint8_t* data, std::size_t size) {
  copy.assign(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
  return fmemopen(copy.empty() ? nullptr : copy.data(), copy.size(), "r");
}

/// The statistics reader over the input as the statistics file of interval 1.
inline bool run_stats_reader(const uint8_t* data, std::size_t size) {
  reset_state();
  current_file = kStatsFile;
  std::vector<char> copy;
  std::FILE* stream = open_memory(copy, data, size);
  if (stream == nullptr) return false;
  bool ok = pdb_read_stream(1, stream);
  std::fclose(stream);
  return ok;
}

/// The position reader over the input, one game making a position.
inline void run_position_reader(const uint8_t* data, std::size_t size) {
  reset_state();
  current_file = kPositionFile;
  std::vector<char> copy;
  std::FILE* stream = open_memory(copy, data, size);
  if (stream == nullptr) return;
  pdb_readpos_stream(stream, 1);
  std::fclose(stream);
}

inline bool write_file(const std::string& path, std::string_view content) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  bool ok = std::fwrite(content.data(), 1, content.size(), out) == content.size();
  return std::fclose(out) == 0 && ok;
}

inline void remove_run_files(const std::string& folder) {
  for (const char* name : kPartFiles) unlink((folder + "/" + name).c_str());
  unlink((folder + "/" + kDataFile).c_str());
  unlink((folder + "/" + kFreeListFile).c_str());
  unlink((folder + "/" + kWorksheetFile).c_str());
}

/// The scratch folder of the data-file runs, made once with the fixed statistics and position
/// files in it, and removed when the process ends.
inline const std::string& scratch_folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/diamax-fuzz-XXXXXX";
    std::string made = mkdtemp(pattern) != nullptr ? pattern : "";
    if (made.empty()) return made;
    write_file(made + "/" + kStatsFile, kFixedStats);
    write_file(made + "/" + kPositionFile, kFixedPositions);
    return made;
  }();
  static const bool cleanup_registered = [] {
    return std::atexit([] {
             if (folder.empty()) return;
             remove_run_files(folder);
             unlink((folder + "/" + kStatsFile).c_str());
             unlink((folder + "/" + kPositionFile).c_str());
             rmdir(folder.c_str());
           }) == 0;
  }();
  (void)cleanup_registered;
  return folder;
}

/// Splits a data-file input at its marker lines into at most five parts.
inline std::vector<std::string_view> split_parts(std::string_view input) {
  std::vector<std::string_view> parts;
  std::size_t part_start = 0;
  std::size_t line_start = 0;
  while (line_start < input.size() && parts.size() < 4) {
    std::size_t line_end = input.find('\n', line_start);
    if (line_end == std::string_view::npos) line_end = input.size();
    if (input.substr(line_start, line_end - line_start) == kPartMarker) {
      parts.push_back(input.substr(part_start, line_start - part_start));
      part_start = line_end < input.size() ? line_end + 1 : line_end;
    }
    line_start = line_end + 1;
  }
  parts.push_back(input.substr(std::min(part_start, input.size())));
  return parts;
}

/// True when the data file could name a device or a file of the system's own (an endless
/// /dev/zero, a terminal): such inputs are not run, so that every run reads only what it was given.
inline bool names_system_files(std::string_view text) {
  std::string plain;
  for (char c : text) {
    if (c != '\\' && c != '"' && c != '\'') plain += c;
  }
  for (const char* part : {"/dev", "dev/", "/proc", "proc/", "/sys", "sys/"}) {
    if (plain.find(part) != std::string::npos) return true;
  }
  return false;
}

struct DataRunSettings {
  int16_t weeks = 30;
  int16_t verbose = 0;
  int16_t ibm = 0;
};

/// A first line "#-" of the data file (a comment to the interpreter) sets what the command line
/// would: "i" box characters, "v" and a digit the verbose level, "w" and digits the season's weeks.
inline DataRunSettings settings_of(std::string_view data) {
  DataRunSettings settings;
  if (data.substr(0, 2) != "#-") return settings;
  std::string_view line = data.substr(
      2, data.find('\n') == std::string_view::npos ? std::string_view::npos : data.find('\n') - 2);
  for (std::size_t i = 0; i < line.size(); ++i) {
    char letter = line[i];
    int value = 0;
    std::size_t digits = 0;
    while (i + 1 < line.size() && line[i + 1] >= '0' && line[i + 1] <= '9' && digits < 3) {
      value = value * 10 + (line[++i] - '0');
      ++digits;
    }
    if (letter == 'i') settings.ibm = 1;
    if (letter == 'v') settings.verbose = static_cast<int16_t>(digits > 0 ? value % 10 : 1);
    if (letter == 'w' && value > 0) settings.weeks = static_cast<int16_t>(value > 60 ? 60 : value);
  }
  return settings;
}

/// Runs the input as a league data file the way the program runs its one data file: the
/// interpreter, then (when the whole file was read) the main report to standard output, the
/// free-agent list and the worksheet. Returns parse_data's result, or -1 when the input was not
/// run. The input's parts after marker lines are the files 1.TXT to 4.TXT beside it.
inline int run_data_file(const uint8_t* data, std::size_t size) {
  const std::string& folder = scratch_folder();
  if (folder.empty()) return -1;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts = split_parts(input);
  if (names_system_files(parts[0])) return -1;

  remove_run_files(folder);
  write_file(folder + "/" + kDataFile, parts[0]);
  for (std::size_t i = 1; i < parts.size(); ++i) {
    write_file(folder + "/" + kPartFiles[i - 1], parts[i]);
  }

  DataRunSettings settings = settings_of(parts[0]);
  reset_state(settings.weeks);
  verbose_level = settings.verbose;
  ibm_chars = settings.ibm;

  char saved_dir[4096];
  if (getcwd(saved_dir, sizeof saved_dir) == nullptr) saved_dir[0] = '\0';
  if (chdir(folder.c_str()) != 0) return -1;
  int16_t result = parse_data(kDataFile);
  if (result != 0) {
    main_report();
    std::fflush(stdout);
    freelist(kFreeListFile);
    worksheet(kWorksheetFile);
  }
  remove_run_files(folder);
  if (saved_dir[0] != '\0' && chdir(saved_dir) != 0) return -1;
  return result;
}

}  // namespace diamax_fuzz
