// The server's fuzz targets' inputs replayed (their seeds and the inputs they once failed on, from
// fuzz/corpus/ and fuzz/regressions/), and their checks shown to catch what they look for: under
// the sanitizer build a finding that came back fails here as in the fuzzer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/serve_checks.h"
#include "tests/unit/test_support.h"

namespace {

namespace fs = std::filesystem;
using serve::MoveKind;

// Built from the source folder set at compile time, so the tests find their inputs from whatever
// folder they are run in.
const fs::path kFuzzDir = fs::path(DIAMAX_SOURCE_DIR) / "fuzz";

std::vector<fs::path> inputs_in(const fs::path& folder) {
  const std::vector<std::string> names = testing_support::files_in(folder.string());
  return {names.begin(), names.end()};
}

// Binary mode and a plain byte copy, as the inputs may hold NULs and control bytes. A file that
// cannot be opened reads as an empty string.
std::string read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An empty result means that no check failed; otherwise it is the text the test shows.
std::string request_fault(const std::string& bytes) {
  return diamax_fuzz::serve_request_fault(reinterpret_cast<const uint8_t*>(bytes.data()),
                                          bytes.size());
}

diamax_fuzz::MoveRun move_run(const std::string& bytes) {
  return diamax_fuzz::run_move_line(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// An empty seed folder fails the test, since a wrong path would otherwise pass with nothing
// checked. The regressions may be empty.
TEST(FuzzServeRequest, SeedsAndRegressionsHoldEveryCheck) {
  const std::vector<fs::path> seeds = inputs_in(kFuzzDir / "corpus" / "fuzz_serve_request");
  ASSERT_FALSE(seeds.empty());
  for (const fs::path& file : seeds) {
    SCOPED_TRACE(file.string());
    EXPECT_EQ(request_fault(read_bytes(file)), "");
  }
  for (const fs::path& file : inputs_in(kFuzzDir / "regressions" / "fuzz_serve_request")) {
    SCOPED_TRACE(file.string());
    EXPECT_EQ(request_fault(read_bytes(file)), "");
  }
}

// The length is given because the literal holds NULs: 4 + 1 + 3 + 1 + 3 = 12 bytes. The third NUL
// belongs to the body, and an input without any NUL is all target.
TEST(FuzzServeRequest, InputSplitsAtTheFirstTwoNuls) {
  const std::string bytes("/a?b\0c=d\0e\0f", 12);
  const diamax_fuzz::RequestParts parts =
      diamax_fuzz::request_parts(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  EXPECT_EQ(parts.target, "/a?b");
  EXPECT_EQ(parts.cookie, "c=d");
  EXPECT_EQ(parts.body, std::string("e\0f", 3));
  const diamax_fuzz::RequestParts alone =
      diamax_fuzz::request_parts(reinterpret_cast<const uint8_t*>("/x"), 2);
  EXPECT_EQ(alone.target, "/x");
  EXPECT_EQ(alone.cookie, "");
  EXPECT_EQ(alone.body, "");
}

// The accepted texts run from empty to U+10FFFF, the last code point. The refused ones are a lone
// continuation byte, sequences cut short, overlong forms of "/", a surrogate, values past the last
// code point and a second byte that is no continuation.
TEST(FuzzServeRequest, Utf8CheckRefusesWhatIsNotUtf8) {
  for (const char* text :
       {"", "plain", "caf\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF"}) {
    EXPECT_TRUE(diamax_fuzz::valid_utf8(text)) << text;
  }
  for (const char* text : {"\x80", "caf\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80",
                           "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xE2\x82", "\xC3\x28"}) {
    EXPECT_FALSE(diamax_fuzz::valid_utf8(text)) << text;
  }
}

// Beside letters, digits and "-_.~", only "%" with two upper-case hex digits passes; "%2b" is
// refused for its lower case and "a%2" for its missing digit.
TEST(FuzzServeRequest, EncoderCheckRefusesBytesLeftRaw) {
  EXPECT_TRUE(diamax_fuzz::url_encoder_text("a-Z_0.~%2B%C3%A9"));
  for (const char* text : {"a b", "a+b", "a%2", "%2b", "%G0", "a/b", "a&b", "%"}) {
    EXPECT_FALSE(diamax_fuzz::url_encoder_text(text)) << text;
  }
}

// The seeds are held to more than the absence of a fault: they must reach the building of lines,
// or the fuzzer would start from inputs that exercise little.
TEST(FuzzMoveLine, SeedsMakeAPlayerAndEveryLine) {
  const std::vector<fs::path> seeds = inputs_in(kFuzzDir / "corpus" / "fuzz_move_line");
  ASSERT_FALSE(seeds.empty());
  for (const fs::path& file : seeds) {
    SCOPED_TRACE(file.string());
    const diamax_fuzz::MoveRun run = move_run(read_bytes(file));
    EXPECT_TRUE(run.ran);
    EXPECT_EQ(run.fault, "");
    // The file's name decides what is expected of it, so renaming a seed changes its test.
    const std::string name = file.filename().string();
    if (name == "control_byte" || name == "delete_byte") {
      // A name no line may carry: nothing is built.
      EXPECT_EQ(run.built, 0);
    } else {
      // Every kind built (but a move to the slot he holds), and each line taken by the engine
      // and by the server's check.
      EXPECT_EQ(run.built + run.left_out, 6);
      EXPECT_EQ(run.accepted, run.built);
    }
  }
}

// Only the fault is checked: a regression input need not make a player or build a line.
TEST(FuzzMoveLine, RegressionsHoldEveryCheck) {
  for (const fs::path& file : inputs_in(kFuzzDir / "regressions" / "fuzz_move_line")) {
    SCOPED_TRACE(file.string());
    EXPECT_EQ(move_run(read_bytes(file)).fault, "");
  }
}

// The names start at the third byte, and the lengths are given because the second byte is a NUL.
// In the first input a line end parts the last name from the first and each character gets a
// backslash. The second is copied raw up to its line end, without the "x" after it. The third has
// no first name, which becomes a pair of quotes so that the words after it keep their places.
TEST(FuzzMoveLine, InputsNameThePlayerRawOrProtected) {
  const diamax_fuzz::MoveInput quoted =
      diamax_fuzz::move_input(reinterpret_cast<const uint8_t*>("\x06\x00O, N\nA\"\n"), 10);
  EXPECT_EQ(quoted.create_line, "create \\O\\,\\ \\N \\A\\\" P");
  EXPECT_STREQ(quoted.team, "T: X");
  EXPECT_FALSE(quoted.raw);
  const diamax_fuzz::MoveInput raw =
      diamax_fuzz::move_input(reinterpret_cast<const uint8_t*>("\x01\x00SMITH J OF\nx"), 14);
  EXPECT_EQ(raw.create_line, "create SMITH J OF");
  EXPECT_STREQ(raw.team, "TWO");
  const diamax_fuzz::MoveInput empty =
      diamax_fuzz::move_input(reinterpret_cast<const uint8_t*>("\x00\x00SOLO"), 6);
  EXPECT_EQ(empty.create_line, "create \\S\\O\\L\\O \"\" OF SS");
}

TEST(FuzzMoveLine, LineCheckFindsWhatTheEngineWouldMisread) {
  // Eight words, of which "DE LA" is one. Both accepted lines give exactly these, whether the
  // blank is protected by a backslash alone or inside quotes, and whether blanks, a comma or a
  // colon part the words.
  const std::vector<std::string> words = {"claim", "TWO", "DE LA", "J", "OF", "J.", "DE", "LA"};
  EXPECT_EQ(diamax_fuzz::line_fault("claim TWO DE\\ LA J OF J. DE LA", words), "");
  EXPECT_EQ(diamax_fuzz::line_fault("claim,TWO:\"DE\\ LA\" 'J' OF J. DE LA", words), "");
  // Each line differs from the accepted one in a single way. The padded one still splits into the
  // right words, but is 27 + 80 + 2 = 109 characters long, so only its length can be at fault.
  for (const std::string& line : {
           std::string("claim TWO DE LA J OF J. DE LA"),        // a blank left unprotected
           std::string("claim TWO DE\\ LA J OF J. DE LA\t"),    // a control byte
           std::string("claim TWO DE\\ LA J OF J. DE LA\x7F"),  // DEL
           std::string("claim TWO DE\\ LA J OF J. DE") + std::string(80, ' ') +
               "LA",                                          // past 98 characters
           std::string("claim TWO DE\\ LA J OF J. DE LA X"),  // a word too many
       }) {
    EXPECT_NE(diamax_fuzz::line_fault(line, words), "") << line;
  }
}

// Starts from an effect the check accepts and then changes one thing at a time, going back to the
// accepted copy in between, so that each refusal has one possible cause.
TEST(FuzzMoveLine, EffectCheckFindsAMoveOfAnotherPlayer) {
  serve::PlayerRef player;
  player.last = "SMITH";
  player.first = "JB";
  diamax_fuzz::LineEffect claim;
  claim.read = true;
  claim.before = {{"CARTER", "C", kActive, 0}};
  claim.after = {{"CARTER", "C", kActive, 0}, {"SMITH", "JB", kActive, 1}};
  claim.status_found = true;
  claim.availability = kOnRoster;
  EXPECT_EQ(diamax_fuzz::effect_fault(MoveKind::kClaim, claim, player, 1, 1), "");

  diamax_fuzz::LineEffect other = claim;
  other.after.back().first = "J";
  EXPECT_NE(diamax_fuzz::effect_fault(MoveKind::kClaim, other, player, 1, 1), "");
  other = claim;
  other.availability = kFreeAgent;  // the status went to someone else
  EXPECT_NE(diamax_fuzz::effect_fault(MoveKind::kClaim, other, player, 1, 1), "");
  other = claim;
  other.messages = "!ERROR!File league.dat, Line 14: Claim - Invalid slot:  X\n";
  EXPECT_NE(diamax_fuzz::effect_fault(MoveKind::kClaim, other, player, 1, 1), "");
  // The effect is the accepted one; only the last argument differs.
  EXPECT_NE(diamax_fuzz::effect_fault(MoveKind::kClaim, claim, player, 1, 2), "");

  diamax_fuzz::LineEffect release;
  release.read = true;
  // A released player stays in the list with another status, so the check cannot go by the length
  // of the list.
  release.before = {{"CARTER", "C", kActive, 0}, {"SMITH", "JB", kActive, 1}};
  release.after = {{"CARTER", "C", kActive, 0}, {"SMITH", "JB", kReleased, 1}};
  release.status_found = true;
  release.availability = kFreeAgent;
  EXPECT_EQ(diamax_fuzz::effect_fault(MoveKind::kRelease, release, player, 1, 1), "");
  // The same effect under another kind of move is refused.
  EXPECT_NE(diamax_fuzz::effect_fault(MoveKind::kReleaseToWaivers, release, player, 1, 1), "");
  // One player is released here too, but the wrong one: counting releases would not notice.
  diamax_fuzz::LineEffect wrong = release;
  wrong.after = {{"CARTER", "C", kReleased, 0}, {"SMITH", "JB", kActive, 1}};
  EXPECT_NE(diamax_fuzz::effect_fault(MoveKind::kRelease, wrong, player, 1, 1), "");
}

}  // namespace
