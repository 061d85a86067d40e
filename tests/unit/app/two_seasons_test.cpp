// Two leagues in one process do not touch each other: each one's report, built in interleaved
// order with the other's, is exactly what it gives alone.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/interpreter.h"
#include "reports/free_agents.h"
#include "reports/main_report.h"
#include "tests/unit/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::capture_stream;

// A league with its own messages, read from data files in one folder.
struct League {
  explicit League(fs::path where)
      : folder(std::move(where)), season(30), messages(std::tmpfile()), diag(messages) {}
  ~League() { std::fclose(messages); }

  void read(const std::string& data_file) {
    fs::path before = fs::current_path();
    fs::current_path(folder);
    EXPECT_EQ(Interpreter(season, diag, files).parse_data(data_file.c_str()), 1) << data_file;
    fs::current_path(before);
  }
  // The main report, the free-agent list and every message, as one text.
  std::string report() {
    const int16_t week = season.calendar.current_interval;
    std::string text = capture_stream([&](std::FILE* out) {
      print_main_report(out, frame_for(false), season,
                        compute_week_report(season, week, WaiverMarks::kAsRecorded, &diag));
      write_free_agents(out, season, &diag);
    });
    std::fflush(messages);
    std::rewind(messages);
    for (int c; (c = std::fgetc(messages)) != EOF;) text += static_cast<char>(c);
    return text;
  }

  fs::path folder;
  Season season;
  std::FILE* messages;
  Diagnostics diag;
  FileRegistry files;
};

// Splits a data file in two before the line of its (weeks_in_first + 1)-th "=" command.
void split(const fs::path& folder, const std::string& data_file, int weeks_in_first) {
  std::ifstream in(folder / data_file, std::ios::binary);
  std::ofstream first(folder / "part1.dat", std::ios::binary);
  std::ofstream second(folder / "part2.dat", std::ios::binary);
  int declared = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("=", 0) == 0) ++declared;
    (declared <= weeks_in_first ? first : second) << line << "\n";
  }
}

TEST(TwoSeasons, InterleavedLeaguesReportAsAlone) {
  fs::path base = fs::temp_directory_path() / ("diamax-two-" + std::to_string(::getpid()));
  fs::path a = base / "a";
  fs::path b = base / "b";
  fs::create_directories(a);
  fs::create_directories(b);
  for (const auto& file : fs::directory_iterator(fs::path(DIAMAX_SOURCE_DIR) / "examples")) {
    if (file.is_regular_file()) fs::copy_file(file.path(), a / file.path().filename());
  }
  for (const auto& file :
       fs::directory_iterator(fs::path(DIAMAX_SOURCE_DIR) / "tests/e2e/reports/full_season")) {
    if (file.is_regular_file()) fs::copy_file(file.path(), b / file.path().filename());
  }
  split(a, "league.dat", 4);
  split(b, "LEAGUE.DAT", 1);

  League alone_a(a);
  alone_a.read("part1.dat");
  alone_a.read("part2.dat");
  League alone_b(b);
  alone_b.read("part1.dat");
  alone_b.read("part2.dat");

  League one(a);
  League two(b);
  one.read("part1.dat");
  two.read("part1.dat");
  one.read("part2.dat");
  two.read("part2.dat");
  std::string second = two.report();
  std::string first = one.report();

  EXPECT_EQ(first, alone_a.report());
  EXPECT_EQ(second, alone_b.report());
  EXPECT_NE(first, second);
  fs::remove_all(base);
}

}  // namespace
