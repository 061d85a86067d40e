// Entry points shared by the fuzz targets and the regression test: each runs one input through one
// reader of diamax, with a season, diagnostics and file registry of its own.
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

#include "app/interpreter.h"
#include "app/season_run.h"
#include "base/diagnostics.h"
#include "base/file_identity.h"
#include "base/line_scan.h"
#include "base/words.h"
#include "league/season.h"
#include "playerdb/position_reader.h"
#include "playerdb/stats_reader.h"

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

/// The weeks of a season when the input does not set them, as in the program.
constexpr int16_t kDefaultWeeks = 30;

/// What a reader input left behind: the reader's result (the position reader has none, so true
/// whenever the input was read) and the players in the season's database afterwards.
struct ReaderRun {
  bool ok = false;
  int16_t players = 0;
};

/// A read-only stream over a copy of `data`; the copy must outlive the stream.
inline std::FILE* open_memory(std::vector<char>& copy, const uint8_t* data, std::size_t size) {
  copy.assign(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
  return fmemopen(copy.empty() ? nullptr : copy.data(), copy.size(), "r");
}

/// The statistics reader over the input as the statistics file of interval 1 of a new season;
/// its messages go to `messages`.
inline ReaderRun run_stats_reader(const uint8_t* data, std::size_t size, std::FILE* messages) {
  Season season(kDefaultWeeks);
  Diagnostics diag(messages);
  diag.file = kStatsFile;
  std::vector<char> copy;
  std::FILE* stream = open_memory(copy, data, size);
  if (stream == nullptr) return {};
  bool ok = pdb_read_stream(season.players, 1, stream, diag);
  std::fclose(stream);
  return {ok, season.players.size()};
}

/// The position reader over the input into a new season, one game making a position; its
/// messages go to `messages`.
inline ReaderRun run_position_reader(const uint8_t* data, std::size_t size, std::FILE* messages) {
  Season season(kDefaultWeeks);
  Diagnostics diag(messages);
  diag.file = kPositionFile;
  std::vector<char> copy;
  std::FILE* stream = open_memory(copy, data, size);
  if (stream == nullptr) return {};
  pdb_readpos_stream(season.players, stream, 1, diag);
  std::fclose(stream);
  return {true, season.players.size()};
}

/// What a reader left: its result, its messages and every record's names, positions, status and
/// interval records, in key order.
struct ReaderTrace {
  bool ok = false;
  std::string messages;
  std::string records;
  bool operator==(const ReaderTrace&) const = default;
};

/// Reads the input as the statistics file of interval 1 (`positions` false) or as a position file
/// of a new season, its lines through the quick path where it can take them (`quick_lines`) or
/// all through the general splitter.
inline ReaderTrace trace_reader(const uint8_t* data, std::size_t size, bool positions,
                                bool quick_lines) {
  ReaderTrace trace;
  Season season(kDefaultWeeks);
  char* text = nullptr;
  std::size_t text_size = 0;
  std::FILE* messages = open_memstream(&text, &text_size);
  if (messages == nullptr) return trace;
  Diagnostics diag(messages);
  diag.file = positions ? kPositionFile : kStatsFile;
  std::vector<char> copy;
  std::FILE* stream = open_memory(copy, data, size);
  if (stream != nullptr) {
    if (positions) {
      pdb_readpos_stream(season.players, stream, 1, diag, quick_lines);
      trace.ok = true;
    } else {
      trace.ok = pdb_read_stream(season.players, 1, stream, diag, quick_lines);
    }
    std::fclose(stream);
  }
  std::fclose(messages);
  trace.messages.assign(text, text_size);
  std::free(text);
  const PlayerDb& db = season.players;
  db.walk([&](const PlayerStatNode& record) {
    trace.records += record.last_name;
    trace.records += '\0';
    trace.records += record.first_name;
    trace.records += '\0';
    trace.records.append(reinterpret_cast<const char*>(&record.is_batter), 1);
    // The team as a text: the bytes after its NUL are never read.
    trace.records.append(record.base_team, strnlen(record.base_team, sizeof record.base_team));
    trace.records += '\0';
    trace.records.append(reinterpret_cast<const char*>(&record.positions), sizeof record.positions);
    trace.records.append(reinterpret_cast<const char*>(&record.player_status),
                         sizeof record.player_status);
    trace.records.append(reinterpret_cast<const char*>(record.intervals),
                         db.interval_count() * sizeof(IntervalRecord));
    return true;
  });
  return trace;
}

/// True when the quick path and the general splitter read the input alike, as a statistics file
/// (`positions` false) or as a position file.
inline bool reader_paths_agree(const uint8_t* data, std::size_t size, bool positions) {
  return trace_reader(data, size, positions, true) == trace_reader(data, size, positions, false);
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

/// A first line "#-" of the data file (a comment to the interpreter) sets what the command line
/// would: "i" box characters, "v" and a digit the verbose level, "w" and digits the season's weeks.
inline RunSettings settings_of(std::string_view data) {
  RunSettings settings;
  settings.weeks = kDefaultWeeks;
  settings.freelist_file = kFreeListFile;
  settings.worksheet_file = kWorksheetFile;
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
    if (letter == 'i') settings.ibm_chars = true;
    if (letter == 'v') settings.verbose_level = static_cast<int16_t>(digits > 0 ? value % 10 : 1);
    if (letter == 'w' && value > 0) settings.weeks = static_cast<int16_t>(value > 60 ? 60 : value);
  }
  return settings;
}

/// Writes the input's parts into the scratch folder (the first as L.DAT, those after marker lines
/// as 1.TXT to 4.TXT) and calls use(settings) there, the run's settings read from the data file.
/// Returns what `use` returned, or -1 when the input was not run. The files are removed afterwards.
template <typename Use>
int with_data_files(const uint8_t* data, std::size_t size, Use use) {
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

  char saved_dir[4096];
  if (getcwd(saved_dir, sizeof saved_dir) == nullptr) saved_dir[0] = '\0';
  if (chdir(folder.c_str()) != 0) return -1;
  int status = use(settings_of(parts[0]));
  remove_run_files(folder);
  if (saved_dir[0] != '\0' && chdir(saved_dir) != 0) return -1;
  return status;
}

/// Runs the input as the program's one data file, with a free-agent list and a worksheet: the
/// main report goes to `out`, messages to `messages`. Returns the run's exit status, or -1 when
/// the input was not run.
inline int run_data_file(const uint8_t* data, std::size_t size, std::FILE* out,
                         std::FILE* messages) {
  return with_data_files(data, size, [&](const RunSettings& settings) {
    const char* const data_files[] = {kDataFile};
    FileRegistry files;
    TemporaryFiles temporaries;
    return run_season(settings, data_files, 1, files, temporaries, out, messages);
  });
}

/// Reads the input as a season's one data file, as diamax-site does, and calls use(season) when
/// the interpreter read it through; messages go to `messages`. Returns 1 when the season was read
/// (and used), 0 when the interpreter rejected the input, -1 when the input was not run.
template <typename Use>
int read_season(const uint8_t* data, std::size_t size, std::FILE* messages, Use use) {
  return with_data_files(data, size, [&](const RunSettings& settings) {
    Season season(settings.weeks);
    Diagnostics diag(messages);
    diag.verbosity = settings.verbose_level;
    FileRegistry files;
    Interpreter interpreter(season, diag, files);
    if (interpreter.parse_data(kDataFile) == 0) return 0;
    use(static_cast<const Season&>(season));
    return 1;
  });
}

/// The weekly readers' limits for the quick line path.
constexpr std::size_t kPlainLineLength = 199;
constexpr int kPlainLineWords = 50;

/// Whether scan_plain_words, and plain_count on each word it finds, agree with the byte-wise
/// reading of the input as the rest of a read block: the first line is taken exactly when its feed
/// lies within the input, it is short enough, holds no quote, apostrophe, backslash or NUL and has
/// few enough words, and then with split_words' words; a count is what a 16-bit loop reads. What
/// the slack after the input holds (line feeds and quotes, or separators and NULs) must not matter.
inline bool plain_line_agrees(const uint8_t* data, std::size_t size) {
  // Exactly the slack readable, so that the sanitizers catch a read beyond it.
  std::vector<char> block(size + kReadSlack);
  if (size > 0) std::memcpy(block.data(), data, size);
  auto scan = [&](char even, char odd, PlainWords& words, std::size_t* consumed) {
    for (std::size_t i = size; i < block.size(); ++i) block[i] = (i - size) % 2 == 0 ? even : odd;
    return scan_plain_words(block.data(), size, kPlainLineLength, words, kPlainLineWords, consumed);
  };
  PlainWords words;
  PlainWords again;
  std::size_t consumed = 0;
  std::size_t consumed_again = 0;
  const int count = scan('\n', '"', words, &consumed);
  if (scan(' ', '\0', again, &consumed_again) != count) return false;

  // The byte-wise reading of the same line.
  const std::string_view input(block.data(), size);
  const std::size_t feed = input.find('\n');
  std::string line(input.substr(0, feed));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  bool plain = feed != std::string_view::npos && line.size() <= kPlainLineLength &&
               line.find_first_of(std::string_view("\"'\\\0", 4)) == std::string::npos;
  char* tokens[kPlainLineWords + 1];
  int16_t expected = -1;
  if (plain) {
    expected = split_words(line.data(), line.data(), tokens, kPlainLineWords + 1, " \t,");
    if (expected > kPlainLineWords) expected = -1;
  }
  if (count != expected) return false;
  if (count < 0) return true;
  if (consumed != feed + 1 || consumed_again != consumed) return false;
  for (int i = 0; i < count; ++i) {
    const WordSpan word = words[i];
    if (again[i].text != word.text || again[i].length != word.length) return false;
    if (word.text < block.data() || word.text + word.length > block.data() + line.size() ||
        word.length != std::strlen(tokens[i]) ||
        std::memcmp(word.text, tokens[i], word.length) != 0) {
      return false;
    }
    uint16_t value = 0;
    bool digits = true;
    for (std::size_t k = 0; k < word.length && digits; ++k) {
      auto digit = static_cast<unsigned>(static_cast<unsigned char>(word.text[k]) - '0');
      digits = digit <= 9;
      value = static_cast<uint16_t>(value * 10 + digit);
    }
    uint16_t counted = 0;
    if (plain_count(word, &counted) != digits || (digits && counted != value)) return false;
  }
  return true;
}

}  // namespace diamax_fuzz
