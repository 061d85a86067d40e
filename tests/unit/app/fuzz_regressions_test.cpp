// Replays the inputs the fuzzers once failed on (fuzz/regressions/<target>/), and a few seeds of
// each target, through the fuzz targets' own entry points. Under the sanitizer build a finding that
// came back fails here as it failed the fuzzer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/harness.h"
#include "tests/unit/test_support.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFuzzDir = fs::path(DIAMAX_SOURCE_DIR) / "fuzz";

std::vector<uint8_t> read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> regressions_of(const std::string& target) {
  const std::vector<std::string> names =
      testing_support::files_in((kFuzzDir / "regressions" / target).string());
  return {names.begin(), names.end()};
}

fs::path seed(const std::string& target, const std::string& name) {
  return kFuzzDir / "corpus" / target / name;
}

// /dev/null, for the main report and the many error lines of the replays. Descriptor 2 is left
// alone, so that a sanitizer's report of a finding that came back is still seen.
class Sink {
 public:
  Sink() : file_(std::fopen("/dev/null", "w")) { EXPECT_NE(file_, nullptr); }
  ~Sink() {
    if (file_ != nullptr) std::fclose(file_);
  }
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;
  std::FILE* get() const { return file_ != nullptr ? file_ : stderr; }

 private:
  std::FILE* file_;
};

int replay_data_file(const fs::path& file) {
  std::vector<uint8_t> bytes = read_bytes(file);
  Sink sink;
  return diamax_fuzz::run_data_file(bytes.data(), bytes.size(), sink.get(), sink.get());
}

diamax_fuzz::ReaderRun replay_stats(const fs::path& file) {
  std::vector<uint8_t> bytes = read_bytes(file);
  Sink sink;
  return diamax_fuzz::run_stats_reader(bytes.data(), bytes.size(), sink.get());
}

diamax_fuzz::ReaderRun replay_positions(const fs::path& file) {
  std::vector<uint8_t> bytes = read_bytes(file);
  Sink sink;
  return diamax_fuzz::run_position_reader(bytes.data(), bytes.size(), sink.get());
}

bool replay_plain_line(const fs::path& file) {
  std::vector<uint8_t> bytes = read_bytes(file);
  return diamax_fuzz::plain_line_agrees(bytes.data(), bytes.size());
}

TEST(FuzzRegressions, DataFileInputsReplay) {
  for (const fs::path& file : regressions_of("fuzz_data_file")) {
    SCOPED_TRACE(file.string());
    replay_data_file(file);
  }
  const fs::path before = fs::current_path();
  // A season over the input's own parts, and one over the fixed files, read through; a handler
  // that stops the run makes it fail.
  EXPECT_EQ(replay_data_file(seed("fuzz_data_file", "full_season.dat")), 0);
  EXPECT_EQ(replay_data_file(seed("fuzz_data_file", "full_season_ibm.dat")), 0);
  EXPECT_EQ(replay_data_file(seed("fuzz_data_file", "fixed_files.dat")), 0);
  EXPECT_EQ(replay_data_file(seed("fuzz_data_file", "free_agents_verbose.dat")), 0);
  EXPECT_EQ(replay_data_file(seed("fuzz_data_file",
                                  "e2e-interpreter-handler_stop_ends_run_without_report-A.dat")),
            1);
  EXPECT_EQ(fs::current_path(), before);
}

TEST(FuzzRegressions, DataFileInputsNamingDevicesAreNotRun) {
  const std::string endless = "= 04/12 /de\\v/zero\n";
  Sink sink;
  EXPECT_EQ(diamax_fuzz::run_data_file(reinterpret_cast<const uint8_t*>(endless.data()),
                                       endless.size(), sink.get(), sink.get()),
            -1);
}

TEST(FuzzRegressions, StatisticsInputsReplay) {
  for (const fs::path& file : regressions_of("fuzz_stats_reader")) {
    SCOPED_TRACE(file.string());
    replay_stats(file);
  }
  EXPECT_TRUE(replay_stats(seed("fuzz_stats_reader", "e2e-full_season-WEEK1.STA.sta")).ok);
  diamax_fuzz::ReaderRun sample = replay_stats(seed("fuzz_stats_reader", "sample_week01.sta"));
  EXPECT_TRUE(sample.ok);
  // Each input starts from an empty database.
  EXPECT_GT(sample.players, 0);
  diamax_fuzz::ReaderRun empty = replay_stats(seed("fuzz_stats_reader", "empty.sta"));
  EXPECT_FALSE(empty.ok);
  EXPECT_EQ(empty.players, 0);
}

TEST(FuzzRegressions, PositionInputsReplay) {
  for (const fs::path& file : regressions_of("fuzz_position_reader")) {
    SCOPED_TRACE(file.string());
    replay_positions(file);
  }
  // Every batter of the file with games somewhere is in the database afterwards.
  EXPECT_EQ(replay_positions(seed("fuzz_position_reader", "e2e-full_season-POS1.POS.pos")).players,
            14);
  EXPECT_EQ(replay_positions(seed("fuzz_position_reader", "empty.pos")).players, 0);
}

// Every seed and regression input of the two readers is read alike by the quick path of plain
// lines and by the general splitter: records, messages and result.
TEST(FuzzRegressions, QuickLinesReadAsTheGeneralSplitter) {
  for (const auto& [target, positions] :
       {std::pair{"fuzz_stats_reader", false}, std::pair{"fuzz_position_reader", true}}) {
    std::vector<fs::path> inputs = regressions_of(target);
    for (const std::string& name :
         testing_support::files_in((kFuzzDir / "corpus" / target).string())) {
      inputs.push_back(name);
    }
    for (const fs::path& file : inputs) {
      SCOPED_TRACE(file.string());
      std::vector<uint8_t> bytes = read_bytes(file);
      diamax_fuzz::ReaderTrace quick =
          diamax_fuzz::trace_reader(bytes.data(), bytes.size(), positions, true);
      diamax_fuzz::ReaderTrace general =
          diamax_fuzz::trace_reader(bytes.data(), bytes.size(), positions, false);
      EXPECT_EQ(quick.ok, general.ok);
      EXPECT_EQ(quick.messages, general.messages);
      EXPECT_TRUE(quick.records == general.records);
    }
  }
  // The mixed seeds hold both kinds of line: some taken quickly, some not, and messages.
  std::vector<uint8_t> mixed = read_bytes(seed("fuzz_stats_reader", "quick_and_general_paths.sta"));
  diamax_fuzz::ReaderTrace trace =
      diamax_fuzz::trace_reader(mixed.data(), mixed.size(), false, true);
  EXPECT_NE(trace.messages, "");
  EXPECT_NE(trace.records, "");
}

TEST(FuzzRegressions, PlainLineInputsReplay) {
  for (const fs::path& file : regressions_of("fuzz_plain_line")) {
    SCOPED_TRACE(file.string());
    EXPECT_TRUE(replay_plain_line(file));
  }
  // Lines taken, and lines refused for their length, their words and an apostrophe.
  for (const char* name :
       {"batter_lines.txt", "pitcher_lines_crlf.txt", "counts_tabs_commas.txt", "line_of_199.txt",
        "line_of_200_crlf.txt", "fifty_one_words.txt", "apostrophe.txt"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::is_regular_file(seed("fuzz_plain_line", name)));
    EXPECT_TRUE(replay_plain_line(seed("fuzz_plain_line", name)));
  }
}

}  // namespace
