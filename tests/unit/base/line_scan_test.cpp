// The quick path of weekly-file lines: scan_plain_words takes a line of plain words where it stands
// and must split it exactly as split_words does, refuse every line it cannot take, and never let
// the slack bytes after the block decide anything; plain_count must read a word of digits as a
// 16-bit loop of v = v * 10 + digit does.
#include "base/line_scan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "base/words.h"

namespace {

using Words = std::vector<std::string>;

// The weekly readers' limits.
constexpr std::size_t kLineLength = 199;
constexpr int kMaxWords = 50;

const char* const kWeeklySeparators = " \t,";

// Bytes as C escapes, so that a failing case shows its CRs, tabs, NULs and high bytes.
std::string escaped(const std::string& bytes) {
  std::string out;
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (byte < 0x20 || byte >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

// What a scan gave: its result, the words' texts and *consumed (0 when refused).
struct Scan {
  int count = -1;
  Words words;
  std::size_t consumed = 0;
  bool operator==(const Scan&) const = default;
};

void PrintTo(const Scan& scan, std::ostream* os) {
  *os << "count " << scan.count << ", consumed " << scan.consumed << ", words {";
  for (const std::string& word : scan.words) *os << " \"" << escaped(word) << "\"";
  *os << " }";
}

// Runs scan_plain_words over a block of `available` bytes followed by exactly kReadSlack readable
// ones: `bytes` past `available` are the first slack bytes, `fill` the rest. The storage ends
// there, so that a sanitizer build catches a read beyond the slack. Checks what a scan must never
// do: give more than `max_words` words, or a word that is empty or does not lie within the line.
Scan scan(const std::string& bytes, std::size_t available, std::size_t max_length = kLineLength,
          int max_words = kMaxWords, char fill = '"') {
  EXPECT_LE(bytes.size(), available + kReadSlack);
  std::vector<char> block(available + kReadSlack, fill);
  std::memcpy(block.data(), bytes.data(), bytes.size());
  PlainWords words;
  std::size_t consumed = 0;
  int count = scan_plain_words(block.data(), available, max_length, words, max_words, &consumed);
  Scan result;
  result.count = count;
  if (count < 0) {
    EXPECT_EQ(count, -1);
    return result;
  }
  result.consumed = consumed;
  EXPECT_LE(count, max_words);
  EXPECT_LE(consumed, available);
  for (int i = 0; i < count; ++i) {
    const WordSpan word = words[i];
    bool inside = word.text >= block.data() && word.length > 0 &&
                  word.text + word.length < block.data() + consumed;
    EXPECT_TRUE(inside) << "word " << i << " does not lie within the line";
    if (!inside) return result;
    result.words.emplace_back(word.text, word.length);
  }
  return result;
}

// What the quick path must give for the first `available` bytes of `bytes`: the line up to the
// first feed among them, a CR before the feed dropped, split by split_words when it is at most
// `max_length` long, holds no quote, apostrophe, backslash or NUL and has at most `max_words`
// words; otherwise a refusal.
Scan expected_scan(const std::string& bytes, std::size_t available,
                   std::size_t max_length = kLineLength, int max_words = kMaxWords) {
  std::size_t feed = bytes.substr(0, available).find('\n');
  if (feed == std::string::npos) return {};
  std::string line = bytes.substr(0, feed);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > max_length) return {};
  if (line.find_first_of(std::string("\"'\\\0", 4)) != std::string::npos) return {};
  std::vector<char> text(line.begin(), line.end());
  text.push_back('\0');
  std::vector<char*> tokens(static_cast<std::size_t>(max_words) + 2);
  int16_t count = split_words(text.data(), text.data(), tokens.data(),
                              static_cast<int16_t>(max_words + 1), kWeeklySeparators);
  if (count > max_words) return {};
  Scan result;
  result.count = count;
  result.consumed = feed + 1;
  for (int16_t i = 0; i < count; ++i)
    result.words.emplace_back(tokens[static_cast<std::size_t>(i)]);
  return result;
}

Scan accepted(const Words& words, std::size_t consumed) {
  return {static_cast<int>(words.size()), words, consumed};
}

// ---------------------------------------------------------------- lines taken

struct LineCase {
  const char* name;
  std::string bytes;
  Words words;
  std::size_t consumed;
};

void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name << ": " << escaped(c.bytes);
}

class ScanPlainLineTakes : public testing::TestWithParam<LineCase> {};

TEST_P(ScanPlainLineTakes, TheWordsOfTheFirstLine) {
  const LineCase& c = GetParam();
  const Scan want = accepted(c.words, c.consumed);
  EXPECT_EQ(scan(c.bytes, c.bytes.size()), want);
  // The same words from the byte-wise splitter: the case reads the rules as split_words does.
  EXPECT_EQ(expected_scan(c.bytes, c.bytes.size()), want);
}

const std::string kLong64(64, 'a');

INSTANTIATE_TEST_SUITE_P(
    Lines, ScanPlainLineTakes,
    testing::Values(
        LineCase{"two_words", "abc def\n", {"abc", "def"}, 8},
        LineCase{"blanks_around", "  lead   trail  \n", {"lead", "trail"}, 17},
        LineCase{"tab_and_comma", "a,b\tc\t,\t d\n", {"a", "b", "c", "d"}, 11},
        LineCase{"only_separators", " ,\t, \n", {}, 6}, LineCase{"empty", "\n", {}, 1},
        LineCase{"empty_crlf", "\r\n", {}, 2}, LineCase{"crlf", "x yz\r\n", {"x", "yz"}, 6},
        LineCase{"blank_before_crlf", "x \r\n", {"x"}, 4},
        LineCase{"lone_cr_inside_a_word", "x\ry\n", {"x\ry"}, 4},
        LineCase{"lone_cr_before_a_blank", "x\r y\n", {"x\r", "y"}, 5},
        LineCase{"lone_cr_as_a_word", "\r \r\n", {"\r"}, 4},
        LineCase{"cr_cr_lf", "\r\r\n", {"\r"}, 3},
        LineCase{
            "high_bytes", "caf\xC3\xA9 \xFF\x80,\x7F\n", {"caf\xC3\xA9", "\xFF\x80", "\x7F"}, 11},
        LineCase{"colon_and_point_are_ordinary", "1:2;3.4 -5\n", {"1:2;3.4", "-5"}, 11},
        LineCase{"first_line_only", "one two\nthree\n", {"one", "two"}, 8},
        LineCase{"quote_on_the_next_line", "plain\n\"quoted\"\n", {"plain"}, 6},
        LineCase{"batter_line",
                 "Abbot      A  6  20  3   6  1  0  1   4  2  0  0\n",
                 {"Abbot", "A", "6", "20", "3", "6", "1", "0", "1", "4", "2", "0", "0"},
                 49},
        // Words and separators on both sides of the 64-byte boundaries of the marks.
        LineCase{"word_of_64", kLong64 + "\n", {kLong64}, 65},
        LineCase{"word_of_64_crlf", kLong64 + "\r\n", {kLong64}, 66},
        LineCase{"word_of_63_crlf", std::string(63, 'a') + "\r\n", {std::string(63, 'a')}, 65},
        LineCase{"separator_at_63", std::string(63, 'a') + " b\n", {std::string(63, 'a'), "b"}, 66},
        LineCase{"separator_at_64", kLong64 + " b\n", {kLong64, "b"}, 67},
        LineCase{"word_across_64",
                 std::string(60, ' ') + "abcdefgh" + std::string(60, ' ') + "ij\n",
                 {"abcdefgh", "ij"},
                 131},
        LineCase{"word_across_128",
                 "x" + std::string(120, ',') + "0123456789" + "\r\n",
                 {"x", "0123456789"},
                 133},
        LineCase{"word_from_128_to_the_end",
                 std::string(128, '\t') + std::string(70, 'z') + "\n",
                 {std::string(70, 'z')},
                 199},
        LineCase{"one_letter_words_across_chunks",
                 std::string(62, ' ') + "a b c d e" + std::string(56, ' ') + "f g h\n",
                 {"a", "b", "c", "d", "e", "f", "g", "h"},
                 133}),
    [](const testing::TestParamInfo<LineCase>& case_info) {
      return std::string(case_info.param.name);
    });

// ---------------------------------------------------------------- lines refused

struct RefusalCase {
  const char* name;
  std::string bytes;
  std::size_t available;
  std::size_t max_length;
  int max_words;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name << ": " << escaped(c.bytes) << " (available " << c.available << ")";
}

class ScanPlainLineRefuses : public testing::TestWithParam<RefusalCase> {};

TEST_P(ScanPlainLineRefuses, WithMinusOne) {
  const RefusalCase& c = GetParam();
  EXPECT_EQ(scan(c.bytes, c.available, c.max_length, c.max_words), Scan{});
  EXPECT_EQ(expected_scan(c.bytes, c.available, c.max_length, c.max_words), Scan{});
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScanPlainLineRefuses,
    testing::Values(
        RefusalCase{"nothing", "", 0, kLineLength, kMaxWords},
        RefusalCase{"no_line_feed", "abc def", 7, kLineLength, kMaxWords},
        RefusalCase{"line_feed_just_past_available", "abc def\n", 7, kLineLength, kMaxWords},
        RefusalCase{"cr_but_no_line_feed", "abc\r", 4, kLineLength, kMaxWords},
        RefusalCase{"quote", "ab \"c d\"\n", 9, kLineLength, kMaxWords},
        RefusalCase{"apostrophe", "it's\n", 5, kLineLength, kMaxWords},
        RefusalCase{"backslash", "a\\ b\n", 5, kLineLength, kMaxWords},
        RefusalCase{"nul", std::string("a\0b\n", 4), 4, kLineLength, kMaxWords},
        RefusalCase{"quote_first", "\"\n", 2, kLineLength, kMaxWords},
        RefusalCase{"quote_before_crlf", "ab\"\r\n", 5, kLineLength, kMaxWords},
        RefusalCase{"nul_before_crlf", std::string("ab\0\r\n", 5), 5, kLineLength, kMaxWords},
        RefusalCase{"apostrophe_among_blanks", "a , ' , b\n", 10, kLineLength, kMaxWords},
        RefusalCase{"quote_at_63", std::string(63, 'a') + "\"\n", 65, kLineLength, kMaxWords},
        RefusalCase{"backslash_at_64", kLong64 + "\\\n", 66, kLineLength, kMaxWords},
        RefusalCase{"nul_at_190", std::string(190, 'a') + '\0' + "b\n", 193, kLineLength,
                    kMaxWords},
        RefusalCase{"three_words_two_allowed", "a b c\n", 6, kLineLength, 2},
        RefusalCase{"one_word_none_allowed", " a \n", 4, kLineLength, 0},
        RefusalCase{"longer_than_240", std::string(241, 'a') + "\n", 242, 240, kMaxWords},
        RefusalCase{"too_long_for_max_length_0", "a\n", 2, 0, kMaxWords},
        RefusalCase{"blank_too_long_for_max_length_0", " \n", 2, 0, kMaxWords},
        RefusalCase{"feed_far_past_max_length", std::string(300, 'a') + "\n", 301, kLineLength,
                    kMaxWords}),
    [](const testing::TestParamInfo<RefusalCase>& case_info) {
      return std::string(case_info.param.name);
    });

TEST(ScanPlainLine, WordLimitIsInclusive) {
  EXPECT_EQ(scan("a b c\n", 6, kLineLength, 3), accepted({"a", "b", "c"}, 6));
  EXPECT_EQ(scan(" \r\n", 3, kLineLength, 0), accepted({}, 3));
  EXPECT_EQ(scan("\n", 1, 0, 0), accepted({}, 1));
}

// Lines with a change between word and separator at every byte, in every 64-byte chunk.
TEST(ScanPlainLine, EveryOtherByteAWord) {
  for (std::size_t words : {50u, 51u, 100u}) {
    std::string line;
    Words expected;
    for (std::size_t i = 0; i < words; ++i) {
      char letter = static_cast<char>('a' + i % 26);
      expected.emplace_back(1, letter);
      line += letter;
      if (i + 1 < words) line += i % 3 == 0 ? ',' : ' ';
    }
    line += "\n";
    SCOPED_TRACE(words);
    const Scan all = accepted(expected, line.size());
    EXPECT_EQ(scan(line, line.size(), kLineLength, static_cast<int>(words)), all);
    EXPECT_EQ(scan(line, line.size(), kLineLength, static_cast<int>(words) - 1), Scan{});
    EXPECT_EQ(scan(line, line.size()), words <= 50 ? all : Scan{});
  }
}

// ---------------------------------------------------------------- the slack after the block

TEST(ScanPlainLine, LineFeedsAndQuotesInTheSlackAreNotLookedAt) {
  // A line that ends within the block is taken whatever follows it.
  EXPECT_EQ(scan("ab cd\n\"\n\"'\\", 6), accepted({"ab", "cd"}, 6));
  EXPECT_EQ(scan("ab cd\r\n\"\n", 7, kLineLength, kMaxWords, '\0'), accepted({"ab", "cd"}, 7));
  // A line whose feed lies in the slack is refused, even when the slack ends it at once.
  EXPECT_EQ(scan("ab cd\n", 5, kLineLength, kMaxWords, '\n'), Scan{});
  EXPECT_EQ(scan("ab cd\r\n", 6, kLineLength, kMaxWords, '\n'), Scan{});
  EXPECT_EQ(scan(std::string(150, 'a') + "\n", 150, kLineLength, kMaxWords, '\n'), Scan{});
  // A quote right after the line's CR or feed is not part of it.
  EXPECT_EQ(scan("ab\r\"\n", 3, kLineLength, kMaxWords, '\n'), Scan{});
  EXPECT_EQ(scan("ab\n", 3, kLineLength, kMaxWords, '"'), accepted({"ab"}, 3));
}

// Every prefix of a few blocks, as the block of a LineReader, gives the same result whatever the
// slack holds: line feeds, quotes, separators, NULs, CRs, letters or random bytes.
TEST(ScanPlainLine, ResultDependsOnlyOnTheAvailableBytes) {
  const std::vector<std::string> blocks = {
      "ab cd\r\nef\n",
      "x\r\r\ny\n",
      std::string(61, 'a') + " bc\r\n" + "d\"e\n",
      std::string(62, ' ') + "word" + std::string(60, ',') + "end\r\nnext line\n",
      std::string(120, 'q') + " " + std::string(77, 'r') + "\r\n",
      "a b\n\"quoted\"\n",
  };
  std::mt19937 random(7);
  std::string random_slack(kReadSlack, ' ');
  for (char& c : random_slack) c = static_cast<char>(random() % 256);
  const std::string fills = std::string("\n\" ,\t\0\ra", 8);
  for (const std::string& block : blocks) {
    for (std::size_t available = 0; available <= block.size(); ++available) {
      SCOPED_TRACE(escaped(block.substr(0, available)));
      const std::string taken = block.substr(0, available);
      const Scan want = expected_scan(taken, available);
      for (char fill : fills) {
        SCOPED_TRACE(escaped(std::string(1, fill)));
        EXPECT_EQ(scan(taken, available, kLineLength, kMaxWords, fill), want);
      }
      EXPECT_EQ(scan(taken + random_slack, available), want);
    }
  }
}

// ---------------------------------------------------------------- the length limit

struct LengthCase {
  std::size_t max_length;
  std::size_t length;  // the line's characters, CR and feed not counted
  bool crlf;
  bool taken;
};

void PrintTo(const LengthCase& c, std::ostream* os) {
  *os << c.length << " characters" << (c.crlf ? " and CR LF" : " and LF") << ", at most "
      << c.max_length;
}

class ScanPlainLineLength : public testing::TestWithParam<LengthCase> {};

TEST_P(ScanPlainLineLength, LimitCountsTheLineWithoutItsEnd) {
  const LengthCase& c = GetParam();
  // Words up to the last character, so that a cut shows in the words as well.
  std::string line = c.length >= 6 ? std::string(c.length - 6, 'x') + " last" : "";
  line += std::string(c.length - line.size(), 'y');
  const std::string bytes = line + (c.crlf ? "\r\n" : "\n");
  const Scan got = scan(bytes, bytes.size(), c.max_length, kMaxWords, '\n');
  EXPECT_EQ(got, c.taken ? expected_scan(bytes, bytes.size(), 240) : Scan{});
  if (c.taken && c.length >= 6) {
    ASSERT_EQ(got.words.size(), 2u);
    EXPECT_EQ(got.words[1], "lasty");
    EXPECT_EQ(got.consumed, bytes.size());
  }
  // With more lines in the block behind it.
  const std::string more = bytes + "next line\n";
  EXPECT_EQ(scan(more, more.size(), c.max_length), got);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScanPlainLineLength,
    testing::Values(LengthCase{199, 199, false, true}, LengthCase{199, 199, true, true},
                    LengthCase{199, 200, false, false}, LengthCase{199, 200, true, false},
                    LengthCase{199, 198, true, true}, LengthCase{63, 63, true, true},
                    LengthCase{63, 64, false, false}, LengthCase{64, 64, true, true},
                    LengthCase{64, 65, true, false}, LengthCase{240, 240, true, true},
                    LengthCase{240, 241, false, false}, LengthCase{0, 0, true, true},
                    LengthCase{0, 1, false, false}));

// ---------------------------------------------------------------- against split_words

// Random blocks of words, separators, CRs and the bytes the quick path refuses, with lines around
// the length limit, line feeds in and after the block and random slack: whatever scan_plain_words
// gives must be what the rules and split_words give.
TEST(ScanPlainLine, AgreesWithSplitWordsOnRandomBlocks) {
  const std::string plain = "abcXYZ0189 \t,\r\xC3.";
  const std::string all = plain + std::string("\"\\'\0", 4);
  const std::string slack_bytes = all + "\n\n";
  std::mt19937 random(20240611);
  auto pick = [&](const std::string& from) { return from[random() % from.size()]; };
  int taken = 0;
  int refused = 0;
  for (int round = 0; round < 40000; ++round) {
    const std::string& alphabet = random() % 4 == 0 ? all : plain;
    // Mostly separators in runs or single, so that word counts spread around the limit.
    std::size_t length = random() % 4 == 0 ? 190 + random() % 16 : random() % 230;
    std::string block;
    for (std::size_t i = 0; i < length; ++i) block += pick(alphabet);
    switch (random() % 8) {
      case 0:
        break;  // no line end
      case 1:
      case 2:
        block += "\r\n";
        break;
      default:
        block += '\n';
    }
    for (std::size_t i = random() % 24; i > 0; --i) block += pick(slack_bytes);
    std::size_t available = random() % 4 == 0 ? random() % (block.size() + 1) : block.size();
    block.resize(available);
    for (std::size_t i = 0; i < kReadSlack; ++i) block += pick(slack_bytes);
    std::size_t max_length = random() % 3 == 0 ? random() % 241 : kLineLength;
    int max_words = random() % 3 == 0 ? static_cast<int>(random() % 12) : kMaxWords;

    const Scan want = expected_scan(block, available, max_length, max_words);
    const Scan got = scan(block, available, max_length, max_words);
    ASSERT_EQ(got, want) << "block \"" << escaped(block.substr(0, available)) << "\", slack \""
                         << escaped(block.substr(available)) << "\", max_length " << max_length
                         << ", max_words " << max_words;
    (want.count >= 0 ? taken : refused) += 1;
  }
  // Both outcomes come up often enough to mean something.
  EXPECT_GT(taken, 10000);
  EXPECT_GT(refused, 10000);
}

// ---------------------------------------------------------------- plain_count

// plain_count over `word` followed by eight bytes of `after`, as a word in a read block is.
std::optional<uint16_t> count_of(const std::string& word, const std::string& after) {
  std::vector<char> storage(word.size() + 8);
  std::memcpy(storage.data(), word.data(), word.size());
  for (std::size_t i = 0; i < 8; ++i) storage[word.size() + i] = after[i % after.size()];
  uint16_t value = 0;
  if (!plain_count({storage.data(), word.size()}, &value)) return std::nullopt;
  return value;
}

// The reading plain_count must match: each digit in turn, in 16 bits.
std::optional<uint16_t> loop_count(const std::string& word) {
  uint16_t value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    value = static_cast<uint16_t>(value * 10 + (c - '0'));
  }
  return value;
}

// What may follow a word in a block: digits, letters, separators, NULs, high bytes, line ends.
const std::vector<std::string> kAfterWord = {"9",    "0",    "x",  " ",       std::string(1, '\0'),
                                             "\xFF", "\r\n", "/:", "98765432"};

struct CountCase {
  std::string word;
  std::optional<uint16_t> value;
};

void PrintTo(const CountCase& c, std::ostream* os) {
  *os << '"' << escaped(c.word) << '"';
}

class PlainCount : public testing::TestWithParam<CountCase> {};

TEST_P(PlainCount, ReadsTheWordAloneIn16Bits) {
  const CountCase& c = GetParam();
  for (const std::string& after : kAfterWord) {
    SCOPED_TRACE(escaped(after));
    EXPECT_EQ(count_of(c.word, after), c.value);
  }
  EXPECT_EQ(loop_count(c.word), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Words, PlainCount,
    testing::Values(
        CountCase{"0", 0}, CountCase{"7", 7}, CountCase{"10", 10}, CountCase{"999", 999},
        CountCase{"0999", 999}, CountCase{"1000", 1000}, CountCase{"9999", 9999},
        CountCase{"10000", 10000}, CountCase{"00042", 42}, CountCase{"65535", 65535},
        CountCase{"65536", 0}, CountCase{"65537", 1}, CountCase{"99999", 99999 - 65536},
        CountCase{"100000", 100000 % 65536}, CountCase{"1234567", 1234567 % 65536},
        CountCase{"00000000", 0}, CountCase{"00065536", 0}, CountCase{"12345678", 12345678 % 65536},
        CountCase{"99999999", 99999999 % 65536}, CountCase{"100000000", 100000000 % 65536},
        CountCase{"999999999", 999999999 % 65536}, CountCase{"000000001", 1},
        CountCase{"4294967296", 0}, CountCase{"4294967297", 1},
        CountCase{"12345678901", 12345678901LL % 65536},
        CountCase{"999999999999", 999999999999LL % 65536}, CountCase{"000000000065", 65},
        CountCase{"-1", std::nullopt}, CountCase{"+1", std::nullopt}, CountCase{"1a", std::nullopt},
        CountCase{"/", std::nullopt}, CountCase{":", std::nullopt}, CountCase{"12 4", std::nullopt},
        CountCase{"1234:", std::nullopt}, CountCase{"/2345", std::nullopt},
        CountCase{"1234567/", std::nullopt}, CountCase{"12345678:", std::nullopt},
        CountCase{"6.5", std::nullopt}, CountCase{"\xB0", std::nullopt},
        CountCase{"1\xB9", std::nullopt},
        CountCase{"\xFF"
                  "1",
                  std::nullopt},
        CountCase{"123\x80", std::nullopt}, CountCase{"1234567\xC0", std::nullopt},
        CountCase{std::string("12\0"
                              "4",
                              4),
                  std::nullopt}));

// Any byte other than a digit, at any place of a word of any length, makes the word no count.
TEST(PlainCountRefuses, EveryOtherByteAtEveryPlace) {
  const std::string digits = "123456789012";
  for (std::size_t length = 1; length <= digits.size(); ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      for (int byte = 0; byte < 256; ++byte) {
        if (byte >= '0' && byte <= '9') continue;
        std::string word = digits.substr(0, length);
        word[at] = static_cast<char>(byte);
        ASSERT_EQ(count_of(word, "0"), std::nullopt) << escaped(word);
      }
    }
  }
}

// Every number of one to four digits, with its leading zeros.
TEST(PlainCountAgrees, AllShortWords) {
  for (int length = 1; length <= 4; ++length) {
    int limit = 1;
    for (int i = 0; i < length; ++i) limit *= 10;
    for (int n = 0; n < limit; ++n) {
      char word[16];
      std::snprintf(word, sizeof word, "%0*d", length, n);
      ASSERT_EQ(count_of(word, "9"), static_cast<uint16_t>(n)) << word;
    }
  }
}

TEST(PlainCountAgrees, WithTheLoopOnRandomWords) {
  std::mt19937 random(1969);
  for (int round = 0; round < 200000; ++round) {
    std::string word(1 + random() % 12, '0');
    for (char& c : word) {
      c = random() % 16 == 0 ? static_cast<char>(random() % 256)
                             : static_cast<char>('0' + random() % 10);
    }
    std::string after(8, ' ');
    for (char& c : after) {
      c = random() % 2 == 0 ? static_cast<char>(random() % 256)
                            : static_cast<char>('0' + random() % 10);
    }
    ASSERT_EQ(count_of(word, after), loop_count(word))
        << "\"" << escaped(word) << "\" then \"" << escaped(after) << "\"";
  }
}

// Two words of a read block fold as their bytes alone do: a-z raised and nothing else, each cut
// to its field, whatever follows them.
TEST(FoldWords, AgreesWithTheByteWiseFolding) {
  const std::string bytes[] = {
      "", "a", "Smith", "o'neil", "azAZ@[`{", "\xE9z", "abcdefghijklmnopqrstu", "ABCDEFGHIJKLMNO",
      "x"};
  for (const std::string& last : bytes) {
    for (const std::string& first : bytes) {
      // Each word followed by 16 bytes of lower-case letters, which must not be folded in.
      std::string block = last + "zzzzzzzzzzzzzzzz" + first + "zzzzzzzzzzzzzzzz";
      WordSpan last_word{block.data(), last.size()};
      WordSpan first_word{block.data() + last.size() + 16, first.size()};
      FoldedName fast = fold_words(last_word, first_word);
      FoldedName plain = fold_names(last.data(), last.size(), first.data(), first.size());
      EXPECT_EQ(std::memcmp(&fast, &plain, sizeof fast), 0) << last << " " << first;
      std::string expected_last = last.substr(0, 15);
      for (char& c : expected_last) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
      EXPECT_EQ(std::string(plain.last, strnlen(plain.last, sizeof plain.last)), expected_last);
      EXPECT_EQ(plain.last[15], '\0');
      EXPECT_EQ(plain.first[3], '\0');
    }
  }
}

}  // namespace
