#include "tests/unit/test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "app/errors.h"
#include "app/interpreter.h"
#include "app/settings.h"
#include "app/text.h"
#include "app/words.h"
#include "league/league.h"
#include "league/slots.h"
#include "playerdb/interval.h"
#include "playerdb/player_db.h"
#include "tests/support/process_state.h"

namespace testing_support {

void reset_all_state(int weeks) {
  reset_process_state(static_cast<int16_t>(weeks));
  current_file = "TEST.DAT";
  current_line = 1;
}

std::string capture_stderr(const std::function<void()>& body) {
  std::fflush(stderr);
  std::FILE* sink = std::tmpfile();
  int saved = dup(2);
  dup2(fileno(sink), 2);
  body();
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::string text;
  std::rewind(sink);
  char chunk[4096];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, sink)) > 0) text.append(chunk, got);
  std::fclose(sink);
  return text;
}

std::string write_temp_file(const std::string& name, const std::string& content) {
  static std::string folder;
  if (folder.empty()) {
    char pattern[] = "/tmp/diamax-test-XXXXXX";
    folder = mkdtemp(pattern);
  }
  std::string path = folder + "/" + name;
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

std::string capture_stream(const std::function<void(std::FILE*)>& body) {
  std::FILE* out = std::tmpfile();
  body(out);
  std::fflush(out);
  std::string text;
  std::rewind(out);
  char chunk[4096];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, out)) > 0) text.append(chunk, got);
  std::fclose(out);
  return text;
}

int call_command(const std::string& line) {
  static char buffer[100];
  std::string text = line.substr(0, 98);
  std::memcpy(buffer + 1, text.c_str(), text.size() + 1);
  word_count = split_words(buffer + 1, buffer, words, kMaxWords, " \t,:");
  if (word_count == 0) return 1;
  int matches = 0;
  int16_t row = -1;
  for (int16_t i = 0; commands[i].name != nullptr; ++i) {
    const char* name = commands[i].name;
    const char* word = words[0];
    std::size_t n = std::min(std::strlen(name), std::strlen(word));
    bool match = true;
    for (std::size_t k = 0; k < n && match; ++k) {
      match = std::toupper(static_cast<unsigned char>(name[k])) ==
              std::toupper(static_cast<unsigned char>(word[k]));
    }
    if (match) {
      ++matches;
      row = i;
    }
  }
  if (matches != 1) return -1;
  current_command = row;
  return commands[row].handler(word_count, words);
}

const std::string kPrefix = "!ERROR!File TEST.DAT, Line 1: ";

std::string error_text(const std::string& message, const std::string& argument) {
  return kPrefix + message + " " + argument + "\n";
}

std::string usage_text(const std::string& name, const std::string& help) {
  return error_text("Not enough paramters.  Usage:\n", name) + error_text(" ", help);
}

std::string run(const std::string& line) {
  int result = 0;
  std::string text = capture_stderr([&] { result = call_command(line); });
  EXPECT_GT(result, 0) << line;
  return text;
}

std::string letters(char c, std::size_t n) {
  return std::string(n, c);
}

void set_bat(BatStats& b, int16_t at_bats, int16_t hits, int16_t hr, int16_t rbi, int16_t sb) {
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

}  // namespace testing_support
