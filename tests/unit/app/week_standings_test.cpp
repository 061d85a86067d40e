// The standings of any week, computed on the whole season, are those of the same data files cut
// just before the next week's "=" line.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/interpreter.h"
#include "reports/standings.h"
#include "reports/standings_data.h"
#include "tests/unit/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::capture_stream;

std::vector<std::string> lines_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The data file's lines before its (week + 1)-th "=" line.
std::string cut_after_week(const std::vector<std::string>& lines, int week) {
  std::string text;
  int declared = 0;
  for (const std::string& line : lines) {
    if (line.rfind("=", 0) == 0 && ++declared > week) break;
    text += line + "\n";
  }
  return text;
}

// A season read from a data file in `folder` (where its weekly files are), messages discarded.
struct ReadSeason {
  ReadSeason(const fs::path& folder, const std::string& data_file, int weeks = 30)
      : season(static_cast<int16_t>(weeks)), sink(std::tmpfile()), diag(sink) {
    fs::path before = fs::current_path();
    fs::current_path(folder);
    Interpreter(season, diag, files).parse_data(data_file.c_str());
    fs::current_path(before);
  }
  ~ReadSeason() { std::fclose(sink); }
  Season season;
  std::FILE* sink;
  Diagnostics diag;
  FileRegistry files;
};

// Every figure of the standings and the ordered rankings of a week, as the report prints them.
std::string printed(const Season& season, int16_t week) {
  Standings standings = compute_standings(season, week, nullptr);
  return capture_stream([&](std::FILE* out) {
    print_standings(out, season, standings);
    print_rankings(out, standings, true);
    print_rankings(out, standings, false);
  });
}

// Checks every week of the data file in `folder` against the file cut after that week.
void expect_every_week_as_if_cut(const fs::path& folder, const std::string& data_file) {
  ReadSeason whole(folder, data_file);
  std::vector<std::string> lines = lines_of(folder / data_file);
  const int16_t weeks = whole.season.calendar.current_interval;
  ASSERT_GT(weeks, 1);
  for (int16_t week = 1; week <= weeks; ++week) {
    SCOPED_TRACE("week " + std::to_string(week));
    fs::path cut = folder / ("cut-" + std::to_string(week) + ".dat");
    std::ofstream(cut, std::ios::binary) << cut_after_week(lines, week);
    ReadSeason part(folder, cut.filename().string());
    fs::remove(cut);
    ASSERT_EQ(part.season.calendar.current_interval, week);
    EXPECT_EQ(printed(whole.season, week), printed(part.season, week));
  }
}

TEST(WeekStandings, SampleSeasonEveryWeekAsIfCut) {
  // The sample season lives in the source tree; its cut files go into a copy of it.
  fs::path copy = fs::temp_directory_path() / ("diamax-weeks-" + std::to_string(getpid()));
  fs::create_directories(copy);
  for (const auto& file : fs::directory_iterator(fs::path(DIAMAX_SOURCE_DIR) / "examples")) {
    if (!file.is_regular_file()) continue;  // the quick start writes examples/site beside them
    fs::copy_file(file.path(), copy / file.path().filename(), fs::copy_options::overwrite_existing);
  }
  expect_every_week_as_if_cut(copy, "league.dat");
  fs::remove_all(copy);
}

// A small season whose moves inside the season change what counts: a claim, a release, a
// reserve later activated, a reserve later released, a move from a batter's to a pitcher's slot,
// and a team that joins after the first week.
TEST(WeekStandings, MovesInsideTheSeasonCountFromTheirWeekOn) {
  fs::path folder = fs::temp_directory_path() / ("diamax-moves-" + std::to_string(getpid()));
  fs::create_directories(folder);
  auto week_file = [&](int week) {
    std::ostringstream text;
    text << "From the Elias\nKansas City Royals\nBATTERS AB H 2B 3B HR BB RBI SB CS\n";
    const char* batters[] = {"Able A", "Baker B", "Cole C", "Dunn D", "Egan E", "Ford F"};
    int n = 0;
    for (const char* name : batters) {
      ++n;
      text << name << ' ' << 10 * week << ' ' << (2 + n) * week << " 1 0 " << (n % 3) * week
           << " 2 " << n * week << ' ' << (n % 2) * week << " 0\n";
    }
    text << "\nPITCHERS INN ER BB H W L SV\n";
    const char* pitchers[] = {"Pratt P", "Quinn Q", "Roth R", "Able A"};
    n = 0;
    for (const char* name : pitchers) {
      ++n;
      text << name << ' ' << 6 * week << ".1 " << n * week << ' ' << 2 * week << ' '
           << (3 + n) * week << ' ' << (n % 2) * week << " 1 " << (n == 2 ? week : 0) << "\n";
    }
    text << "\n";
    std::ofstream(folder / ("w" + std::to_string(week) + ".sta"), std::ios::binary) << text.str();
  };
  for (int week = 1; week <= 5; ++week) week_file(week);
  std::ofstream(folder / "league.dat", std::ios::binary)
      << "league Moves\nslot OF OF\nslot P P\n"
         "team AAA Alphas\nteam BBB Betas\n"
         "add AAA ABLE A OF 10 a Al Able\nadd AAA PRATT P P 10 a Pat Pratt\n"
         "add BBB BAKER B OF 10 a Bo Baker\nadd BBB QUINN Q P 10 a Quin Quinn\n"
         "= 4/01 w1.sta\n"
         "team CCC Gammas\nadd CCC COLE C OF 10 a Cy Cole\n"
         "claim AAA DUNN D OF Dan Dunn\nreserve BBB BAKER B\n"
         "= 4/08 w2.sta\n"
         "release AAA ABLE A W\nactivate BBB BAKER B\nclaim CCC ROTH R P Rod Roth\n"
         "= 4/15 w3.sta\n"
         "move AAA DUNN D P\nreserve CCC COLE C\nclaim BBB EGAN E OF Ed Egan\n"
         "= 4/22 w4.sta\n"
         "release CCC COLE C\nrelease BBB QUINN Q\nclaim AAA ABLE A P Al Able\n"
         "= 4/29 w5.sta\n";
  expect_every_week_as_if_cut(folder, "league.dat");
  fs::remove_all(folder);
}

}  // namespace
