// Inputs of hostile size: data files of a million lines, lines of a megabyte, seasons with more
// players than the tree's count holds, more intervals than the weeks option allows, and values
// at the edges of their 8- and 16-bit fields. Each input is made here at run time.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "app/interpreter.h"
#include "league/league.h"
#include "league/season.h"
#include "playerdb/player_db.h"
#include "playerdb/queries.h"
#include "playerdb/stats_reader.h"
#include "reports/frame.h"
#include "reports/free_agents.h"
#include "reports/main_report.h"
#include "reports/team_page.h"
#include "tests/unit/test_support.h"
#include "tree/avl.h"

namespace {

using testing_support::capture_stream;
using testing_support::TestLeague;
using testing_support::write_temp_file;

// The scratch folder of write_temp_file, made the working folder for the test, so that data files
// name their statistics files, and error lines name the files, without a folder.
class InScratchFolder {
 public:
  InScratchFolder() {
    std::string probe = write_temp_file("probe", "");
    folder_ = probe.substr(0, probe.rfind('/'));
    char here[4096];
    saved_ = getcwd(here, sizeof here) != nullptr ? here : "/";
    EXPECT_EQ(chdir(folder_.c_str()), 0);
  }
  ~InScratchFolder() { (void)chdir(saved_.c_str()); }
  InScratchFolder(const InScratchFolder&) = delete;
  InScratchFolder& operator=(const InScratchFolder&) = delete;

 private:
  std::string folder_;
  std::string saved_;
};

long peak_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

const std::string kBatHeader = "BATTERS AB H 2B 3B HR BB RBI SB CS";

// A statistics file of one Kansas City block with these batting lines and no pitchers.
std::string stats_file(const std::vector<std::string>& batting_lines) {
  std::string text = "From the Elias\nKansas City Royals\n" + kBatHeader + "\n";
  for (const std::string& line : batting_lines) text += line + "\n";
  return text + "\nPITCHERS INN ER BB H W L SV\n\n";
}

IntervalRecord& record_of(PlayerDb& db, const char* last, const char* first, int interval) {
  PlayerKey key;
  make_key(&key, "", last, first, 1);
  PlayerStatNode* node = db.find(key);
  EXPECT_NE(node, nullptr) << last;
  return node->intervals[interval - db.first_interval];
}

// Runs a data file through the interpreter into the league, as the program runs it.
int16_t parse_data(TestLeague& league, const char* file) {
  return Interpreter(league.season, league.diag, league.files).parse_data(file);
}

// Reads a statistics file as `interval` of the league, with the file as the error location.
bool read_stats(TestLeague& league, const char* file, int16_t interval) {
  LocationScope location(league.diag, file);
  return pdb_read(league.season.players, interval, file, league.files, league.diag);
}

// The line counter holds 16 bits: after line 32767 the line numbers in messages wrap to -32768,
// and line 65536 is named line 0. Reading goes on to the end of the file all the same, with
// memory that does not grow with the file.
TEST(HostileDataFile, MillionLinesNumberedInSixteenBits) {
  TestLeague league;
  InScratchFolder here;
  {
    std::ofstream out("MILLION.DAT", std::ios::binary);
    for (long line = 1; line <= 1000000; ++line) {
      if (line == 32767) {
        out << "bogus1\n";
      } else if (line == 32768) {
        out << "team TOOFEW\n";  // too few words: an error line through the error-line writer
      } else if (line == 65536) {
        out << "bogus2\n";
      } else if (line == 1000000) {
        out << "bogus3";  // the last line has no line feed
      } else if (line % 10 == 0) {
        out << "\n";  // blank lines count like any other
      } else {
        out << "# filler line of a very long data file\n";
      }
    }
  }
  long before = peak_kib();
  int16_t result = 0;
  std::string errors = league.messages_of([&] { result = parse_data(league, "MILLION.DAT"); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(errors,
            "File MILLION.DAT, Line 32767: Unknown command - bogus1.\n"
            "!ERROR!File MILLION.DAT, Line -32768: Not enough paramters.  Usage:\n team\n"
            "!ERROR!File MILLION.DAT, Line -32768:   RotoTeam FullName - Name a rotisserie team.\n"
            "File MILLION.DAT, Line 0: Unknown command - bogus2.\n"
            "File MILLION.DAT, Line 16960: Unknown command - bogus3.\n");
  EXPECT_TRUE(league.season.league.teams.empty());
  // The file is about 36 MB; reading it must not keep it.
  EXPECT_LT(peak_kib() - before, 8 * 1024);
}

// A command line of a megabyte keeps its first 98 characters; the rest of it is dropped and the
// next line is read as the next line.
TEST(HostileDataFile, MegabyteLineCutAfter98Characters) {
  TestLeague league;
  InScratchFolder here;
  std::string huge = "zz" + std::string(1 << 20, 'y');
  write_temp_file("HUGE.DAT", "# " + huge + "\n" + huge + "\nnext\n" + huge);
  int16_t result = 0;
  std::string errors = league.messages_of([&] { result = parse_data(league, "HUGE.DAT"); });
  EXPECT_EQ(result, 1);
  std::string cut = "zz" + std::string(96, 'y');
  EXPECT_EQ(errors, "File HUGE.DAT, Line 2: Unknown command - " + cut +
                        ".\n"
                        "File HUGE.DAT, Line 3: Unknown command - next.\n"
                        "File HUGE.DAT, Line 4: Unknown command - " +
                        cut + ".\n");
}

// A statistics line of 10,000 characters keeps its first 199: a field that ends at the 199th
// character is read whole and clean, whatever follows it on the line; the next line is the next
// line of the file.
TEST(HostileStatisticsFile, TenThousandCharacterLineCutAfter199) {
  TestLeague league;
  InScratchFolder here;
  std::string front = "LONG J 120 31 6 1 4 12 15 2";
  std::string line =
      front + std::string(198 - front.size(), ' ') + "7" + "8" + std::string(10000 - 200, 'x');
  ASSERT_EQ(line.size(), 10000u);
  ASSERT_EQ(line[198], '7');  // the 199th character
  write_temp_file("LONG.TXT",
                  stats_file({line, "NEXT K 45 10 2 0 1 3 4 0 z9", "LAST L 1 1 0 0 0 0 0 0 0"}));
  bool ok = false;
  std::string errors = league.messages_of([&] { ok = read_stats(league, "LONG.TXT", 1); });
  EXPECT_TRUE(ok);
  EXPECT_EQ(errors, "!ERROR!File LONG.TXT, Line 5: statint(): field \"cs\" (10) has non-digit. \n");
  PlayerDb& db = league.season.players;
  IntervalRecord& rec = record_of(db, "LONG", "J", 1);
  EXPECT_EQ(rec.bat.at_bats, 120);
  EXPECT_EQ(rec.bat.stolen_bases, 2);
  EXPECT_EQ(rec.bat.caught_stealing, 7);
  EXPECT_EQ(record_of(db, "NEXT", "K", 1).bat.at_bats, 45);
  EXPECT_EQ(record_of(db, "LAST", "L", 1).bat.at_bats, 1);
}

std::string player_name(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "P%05d", i);
  return name;
}

class HostileSeason : public testing::TestWithParam<int> {};

// The tree counts its players in a signed 16-bit number, which wraps beyond 32,767 players
// (32,768 reads -32768, 65,536 reads 0). Nothing else reads the count: every player is stored,
// found by his key, and listed on the free-agent list.
TEST_P(HostileSeason, PlayersBeyondTheCountAreKeptFoundAndListed) {
  const int players = GetParam();
  TestLeague league(1);
  PlayerDb& db = league.season.players;
  InScratchFolder here;
  {
    std::ofstream out("MANY.TXT", std::ios::binary);
    out << "From the Elias\nKansas City Royals\n" << kBatHeader << "\n";
    for (int i = 0; i < players; ++i) {
      out << player_name(i) << " A " << i % 1000 << " 1 0 0 0 0 0 0 0\n";
    }
    out << "\n";
  }
  bool ok = false;
  std::string errors = league.messages_of([&] { ok = read_stats(league, "MANY.TXT", 1); });
  EXPECT_TRUE(ok);
  EXPECT_EQ(errors, "");
  EXPECT_EQ(db.size(), static_cast<int16_t>(players));

  for (int i = 0; i < players; ++i) {
    PlayerKey key;
    make_key(&key, "", player_name(i).c_str(), "A", 1);
    BatStats bat{};
    ASSERT_EQ(pdb_batstat(db, &key, 0, 1, &bat, &league.diag), 1) << player_name(i);
    ASSERT_EQ(bat.at_bats, i % 1000) << player_name(i);
  }

  // Batters of a statistics file have no positions: every one of them is in the last group, in
  // player order, with his name and team code and no statistics.
  std::string expected;
  for (const char* title : {"Pitcher", "Catcher", "First Base", "Second Base", "Third Base",
                            "Shortstop", "Outfield", "Designated Hitter"}) {
    expected += std::string(title) + ": None eligible.\n\n\n\n\n";
  }
  expected += "Unknown\n-----------------------------------\n";
  for (int i = 0; i < players; ++i) expected += player_name(i) + ", A        KC \n";
  expected += "\n\n\n\n";
  std::string list;
  std::string list_errors = league.messages_of([&] {
    list = capture_stream(
        [&](std::FILE* out) { write_free_agents(out, league.season, &league.diag); });
  });
  EXPECT_EQ(list_errors, "");
  EXPECT_EQ(list.size(), expected.size());
  EXPECT_TRUE(list == expected) << "the free-agent list differs from the expected one";
}

INSTANTIATE_TEST_SUITE_P(CountWraps, HostileSeason, testing::Values(32768, 65536));

struct WeeksCase {
  int weeks;
  int equals_lines;          // "=" lines in the data file; the last one is one too many
  const char* refused_week;  // the interval number the refusal names, in 16 bits
  const char* refused_line;  // the data-file line number of that "=" line, in 16 bits
};

void PrintTo(const WeeksCase& c, std::ostream* out) {
  *out << c.weeks << " weeks, " << c.equals_lines << " interval lines";
}

class HostileWeeks : public testing::TestWithParam<WeeksCase> {};

// The database has room for the intervals 1 to the weeks option: the first "=" line beyond it is
// refused by the statistics reader and stops the run, with the intervals before it kept. With
// 32,767 weeks the next interval number wraps to -32768, which is refused as well.
TEST_P(HostileWeeks, EqualsLineBeyondTheLastIntervalStopsTheRun) {
  const WeeksCase& c = GetParam();
  TestLeague league(c.weeks);
  InScratchFolder here;
  write_temp_file("WEEK.TXT", stats_file({"DOE J 120 31 6 1 4 12 15 2 1"}));
  {
    std::ofstream out("WEEKS.DAT", std::ios::binary);
    for (int i = 0; i < c.equals_lines; ++i) out << "= 4/12 WEEK.TXT\n";
    out << "bogus never read\n";
  }
  int16_t result = 1;
  std::string errors = league.messages_of([&] { result = parse_data(league, "WEEKS.DAT"); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(errors, std::string("!ERROR!File WEEK.TXT, Line 0: pdb_read: interval ") +
                        c.refused_week + " out of range (1 thru " + std::to_string(c.weeks) +
                        "). \n" + "!ERROR!File WEEKS.DAT, Line " + c.refused_line +
                        ": Interval - Problems parsing data in  WEEK.TXT\n");
  EXPECT_EQ(league.season.calendar.current_interval, c.equals_lines - 1);
  EXPECT_EQ(record_of(league.season.players, "DOE", "J", c.weeks).bat.at_bats, 120);
}

INSTANTIATE_TEST_SUITE_P(Limits, HostileWeeks,
                         testing::Values(WeeksCase{3, 4, "4", "4"}, WeeksCase{1, 2, "2", "2"},
                                         WeeksCase{32767, 32768, "-32768", "-32768"}));

// A salary is kept in a signed 16-bit field: 32767 units show as $3276.70, 32768 wraps to -32768
// and shows as $-3276.80; 65536 keeps no bit and is refused.
TEST(HostileValues, SalariesAtTheSixteenBitEdge) {
  TestLeague league;
  InScratchFolder here;
  write_temp_file("SAL.TXT", stats_file({"MAXS A 1 1 0 0 0 0 0 0 0", "WRAP B 1 1 0 0 0 0 0 0 0",
                                         "ALLB C 1 1 0 0 0 0 0 0 0", "ONEB D 1 1 0 0 0 0 0 0 0"}));
  for (const char* line :
       {"team TIG Tigers", "slot C C", "add TIG MAXS A C 32767 a Max Salary",
        "add TIG WRAP B C 32768 a Wrapped Salary", "add TIG ALLB C C 65535 a All Bits",
        "add TIG ONEB D C 65537 a One Bit", "= 4/12 SAL.TXT"}) {
    ASSERT_EQ(league.call_command(line), 1) << line;
  }
  std::string refused =
      league.messages_of([&] { league.call_command("add TIG ZERO E C 65536 a Zero Bits"); });
  EXPECT_EQ(refused, "!ERROR!File TEST.DAT, Line 1: Add - Incomprehensible salary:  65536\n");

  const Season& season = league.season;
  const RotoTeam& team = season.league.teams.front();
  ASSERT_EQ(team.roster.size(), 4u);
  EXPECT_EQ(team.roster[0].salary, 32767);
  EXPECT_EQ(team.roster[1].salary, -32768);
  EXPECT_EQ(team.roster[2].salary, -1);
  EXPECT_EQ(team.roster[3].salary, 1);
  WeekReport report = compute_week_report(season, season.calendar.current_interval,
                                          WaiverMarks::kAsRecorded, &league.diag);
  ASSERT_EQ(report.pages.size(), 1u);
  std::string page = capture_stream([&](std::FILE* out) {
    print_team_page(out, frame_for(false), season, report.pages[0], report.standings.totals[0]);
  });
  for (const char* shown : {"KC  $3276.70A", "KC  $-3276.80A", "KC  $-0.10A", "KC  $0.10A"}) {
    EXPECT_NE(page.find(shown), std::string::npos) << shown << " in\n" << page;
  }
}

struct CountCase {
  const char* last;
  const char* line_values;  // AB H 2B 3B HR BB RBI SB CS
  int stored_at_bats;       // the unsigned 16-bit field of the record
  int stored_home_runs;     // the unsigned 8-bit field of the record
  int queried_at_bats;      // the signed 16-bit count of the query
};

// Counts of a statistics file keep their low 16 bits (at-bats) or their low 8 bits (home runs):
// 65535 at-bats are stored as 65535 and read back by the queries as -1, 65536 become 0; 255 home
// runs stay 255 (the queries widen 8-bit fields without sign), 256 become 0.
TEST(HostileValues, CountsAtTheirFieldEdges) {
  const std::vector<CountCase> cases = {
      {"ABMAX", "65535 1 0 0 0 0 0 0 0", 65535, 0, -1},
      {"ABWRAP", "65536 1 0 0 0 0 0 0 0", 0, 0, 0},
      {"ABONE", "65537 1 0 0 0 0 0 0 0", 1, 0, 1},
      {"HRMAX", "600 300 0 0 255 0 0 0 0", 600, 255, 600},
      {"HRWRAP", "600 300 0 0 256 0 0 0 0", 600, 0, 600},
  };
  TestLeague league;
  PlayerDb& db = league.season.players;
  InScratchFolder here;
  std::vector<std::string> lines;
  for (const CountCase& c : cases) lines.push_back(std::string(c.last) + " J " + c.line_values);
  write_temp_file("EDGE.TXT", stats_file(lines));
  bool ok = false;
  std::string errors = league.messages_of([&] { ok = read_stats(league, "EDGE.TXT", 1); });
  EXPECT_TRUE(ok);
  EXPECT_EQ(errors, "");
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.last);
    IntervalRecord& rec = record_of(db, c.last, "J", 1);
    EXPECT_EQ(rec.bat.at_bats, c.stored_at_bats);
    EXPECT_EQ(rec.bat.home_runs, c.stored_home_runs);
    PlayerKey key;
    make_key(&key, "", c.last, "J", 1);
    BatStats bat{};
    ASSERT_EQ(pdb_batstat(db, &key, 0, 1, &bat, &league.diag), 1);
    EXPECT_EQ(bat.at_bats, c.queried_at_bats);
    EXPECT_EQ(bat.home_runs, c.stored_home_runs);
  }
}

}  // namespace
