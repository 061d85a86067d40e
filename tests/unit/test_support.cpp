/*
 * Gives the unit tests readable failure output, scratch files, in-memory capture and a private
 * league that runs command lines. A league's diagnostics write into its own memory stream, and
 * messages_of cuts out the part written while a body ran. run goes through messages_of to
 * call_command, which looks the first word up in the commands table and calls that row's handler.
 * The text builders reproduce error lines for the file name and line number that the TestLeague
 * constructor sets, so the two must change together.
 */
#include "tests/unit/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

#include "app/interpreter.h"
#include "base/words.h"

namespace {

// "name value" pairs, blank-separated.
template <typename... Figures>
void print_figures(std::ostream* os, const Figures&... figures) {
  // The separator is the opening brace for the first figure and a comma afterwards, giving for
  // example {AB 4, H 1}. The cast makes even a one-byte count print as a number.
  const char* separator = "{";
  ((*os << separator << figures.first << ' ' << static_cast<int>(figures.second), separator = ", "),
   ...);
  *os << '}';
}

template <typename T>
std::pair<const char*, T> figure(const char* name, T value) {
  return {name, value};
}

// A record and the totals of a range share their field names.
template <typename Batting>
void print_batting(const Batting& r, std::ostream* os) {
  print_figures(os, figure("AB", r.at_bats), figure("H", r.hits), figure("1B", r.singles),
                figure("2B", r.doubles), figure("3B", r.triples), figure("HR", r.home_runs),
                figure("BB", r.walks), figure("HBP", r.hit_by_pitch), figure("RBI", r.rbi),
                figure("SB", r.stolen_bases), figure("CS", r.caught_stealing));
}

template <typename Pitching>
void print_pitching(const Pitching& r, std::ostream* os) {
  print_figures(os, figure("outs", r.outs), figure("ER", r.earned_runs), figure("BB", r.walks),
                figure("H", r.hits), figure("W", r.wins), figure("L", r.losses),
                figure("SV", r.saves));
}

}  // namespace

// gtest finds PrintTo by argument-dependent lookup, so these overloads must stay out of the
// unnamed namespace above.
void PrintTo(const BatRecord& r, std::ostream* os) {
  print_batting(r, os);
}

void PrintTo(const PitchRecord& r, std::ostream* os) {
  print_pitching(r, os);
}

void PrintTo(const BatStats& s, std::ostream* os) {
  print_batting(s, os);
}

void PrintTo(const PitchStats& s, std::ostream* os) {
  print_pitching(s, os);
}

namespace testing_support {

std::vector<std::string> files_in(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code error;
  // With the error_code overload a folder that can't be opened yields an empty range instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  }
  // Directory order is unspecified; sorting makes runs repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

std::string write_temp_file(const std::string& name, const std::string& content) {
  // One folder serves the whole process, so a second call with the same name overwrites the first
  // file.
  static std::string folder;
  if (folder.empty()) {
    // mkdtemp replaces the X characters in place, so this must be a writable array.
    char pattern[] = "/tmp/diamax-test-XXXXXX";
    folder = mkdtemp(pattern);
  }
  std::string path = folder + "/" + name;
  // The temporary stream is closed at the end of this statement, so the content is on disk before
  // the path is returned.
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

std::string capture_stream(const std::function<void(std::FILE*)>& body) {
  MemoryStream out;
  EXPECT_NE(out.stream(), nullptr);
  // EXPECT_NE doesn't leave the function, so the null case needs its own return.
  if (out.stream() == nullptr) return "";
  body(out.stream());
  return out.text();
}

// diag takes its stream from messages, which therefore has to stay declared before it. The stderr
// fallback lets construction finish when there is no memory stream.
TestLeague::TestLeague(int weeks)
    : season(static_cast<int16_t>(weeks)),
      diag(messages.stream() != nullptr ? messages.stream() : stderr) {
  EXPECT_NE(messages.stream(), nullptr);
  diag.file = "TEST.DAT";
  diag.line = 1;
}

std::string TestLeague::messages_of(const std::function<void()>& body) {
  const std::size_t mark = messages.size();
  body();
  return messages.text(mark);
}

int TestLeague::call_command(const std::string& line) {
  // The copy starts at buffer_ + 1, so 98 characters and the terminator fill bytes 1 to 99 of the
  // 100.
  std::string text = line.substr(0, 98);
  std::memcpy(buffer_ + 1, text.c_str(), text.size() + 1);
  int16_t count = split_words(buffer_ + 1, buffer_, words_, kMaxWords, " \t,:");
  if (count == 0) return 1;
  int matches = 0;
  const CommandEntry* row = nullptr;
  for (const CommandEntry* candidate = commands; candidate->name != nullptr; ++candidate) {
    const char* name = candidate->name;
    const char* word = words_[0];
    // Comparing only the shorter length lets either string be a prefix of the other: with a row
    // named ABC, both "ab" and "abcd" match.
    std::size_t n = std::min(std::strlen(name), std::strlen(word));
    bool match = true;
    for (std::size_t k = 0; k < n && match; ++k) {
      match = std::toupper(static_cast<unsigned char>(name[k])) ==
              std::toupper(static_cast<unsigned char>(word[k]));
    }
    if (match) {
      ++matches;
      row = candidate;
    }
  }
  // There is no preference for an exact match: if rows AB and ABC both exist, "ab" matches two and
  // gives -1.
  if (matches != 1) return -1;
  CommandContext context{season, diag, files, row};
  return row->handler(context, count, words_);
}

std::string TestLeague::run(const std::string& line) {
  int result = 0;
  std::string text = messages_of([&] { result = call_command(line); });
  // A blank line passes because call_command returns 1 for it; an unknown or ambiguous word fails
  // with -1.
  EXPECT_GT(result, 0) << line;
  return text;
}

const char* const kPrefix = "!ERROR!File TEST.DAT, Line 1: ";

std::string error_text(const std::string& message, const std::string& argument) {
  return std::string(kPrefix) + message + " " + argument + "\n";
}

std::string usage_text(const std::string& name, const std::string& help) {
  // The second line has two blanks between the prefix and the help text, one from the message and
  // one from error_text.
  return error_text("Not enough paramters.  Usage:\n", name) + error_text(" ", help);
}

std::string letters(char c, std::size_t n) {
  return std::string(n, c);
}

PlayerKey test_key(const char* last, const char* first, bool batter, const char* team) {
  PlayerKey key;
  make_key(&key, team, last, first, batter ? 1 : 0);
  return key;
}

PlayerStatNode* add_test_player(PlayerDb& db, const char* last, const char* first, bool batter,
                                const char* team) {
  PlayerKey key = test_key(last, first, batter, team);
  EXPECT_EQ(pdb_addplayer(db, &key), 1);
  return db.find(key);
}

void set_bat(BatStats& b, int16_t at_bats, int16_t hits, int16_t hr, int16_t rbi, int16_t sb) {
  // Clearing first keeps counts from an earlier fill out of the block.
  b = BatStats{};
  b.at_bats = at_bats;
  b.hits = hits;
  b.home_runs = hr;
  b.rbi = rbi;
  b.stolen_bases = sb;
}

void set_pitch(PitchStats& p, int16_t wins, int16_t saves, int16_t outs, int16_t er, int16_t bb,
               int16_t hits) {
  p = PitchStats{};
  p.wins = wins;
  p.saves = saves;
  p.outs = outs;
  p.earned_runs = er;
  p.walks = bb;
  p.hits = hits;
}

std::vector<TeamFigures> three_team_figures() {
  std::vector<TeamFigures> teams(3);
  set_bat(teams[0].bat_year, 103, 9, 10, 50, 5);
  // 90 outs are 30 innings: ERA 10 * 9 / 30 = 3.0, Ratio (10 + 20) / 30 = 1.0.
  set_pitch(teams[0].pitch_year, 3, 2, 90, 10, 10, 20);
  set_bat(teams[0].bat_week, 4, 1, 1, 2, 0);
  set_pitch(teams[0].pitch_week, 1, 0, 27, 3, 4, 5);
  set_bat(teams[1].bat_year, 10, 10, 9, 55, 7);
  set_pitch(teams[1].pitch_year, 3, 0, 0, 5, 1, 2);
  set_bat(teams[1].bat_week, 8, 2, 2, 2, 1);
  set_pitch(teams[1].pitch_week, 0, 1, 0, 0, 0, 0);
  set_bat(teams[2].bat_year, 1000, 251, 8, 60, 7);
  set_pitch(teams[2].pitch_year, 1, 2, 0, 0, 0, 0);
  // No at-bats but 5 RBI: the average has a zero divisor while the other counts still rank.
  set_bat(teams[2].bat_week, 0, 0, 0, 5, 1);
  set_pitch(teams[2].pitch_week, 1, 1, 10, 1, 1, 3);
  return teams;
}

}  // namespace testing_support
