// Line reading and word splitting: the shared readers of data, statistics and position files.
#include "base/words.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// Checks line reading and word splitting on small texts with exact expected results. Content goes
// from a string through a temporary file into a LineReader, whose next() fills the caller's buffer
// and returns a length; read_words() also splits that line, and split_words() is tested directly
// on plain buffers. Helpers gather whole results into vectors, so a case is one comparison. The
// splitting tests compare output written over the text with output in separate storage, because
// both ways must give the same words.
const char* const kCommandSeparators = " \t,:";

// A stream in memory holding exactly `content` (NUL bytes included).
class MemoryFile {
 public:
  // The rewind is needed twice over: C requires a repositioning between writing and reading one
  // stream, and the reader has to start at the first byte.
  explicit MemoryFile(const std::string& content) : file_(std::tmpfile()) {
    std::fwrite(content.data(), 1, content.size(), file_);
    std::rewind(file_);
  }
  // Closing also deletes the temporary file. The tests declare the MemoryFile before its
  // LineReader, so the reader is destroyed first.
  ~MemoryFile() { std::fclose(file_); }
  // A copy would close the same stream a second time.
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  std::FILE* get() const { return file_; }

 private:
  std::FILE* file_;
};

// What one call of next() gave. The result is the length of the whole line without its end, even
// when the stored text was cut, or -1 at the end of the input.
struct Line {
  long result;
  std::string text;  // the stored characters up to the first NUL
  bool operator==(const Line&) const = default;
};

// GoogleTest finds this by its name when a comparison fails. A CR is spelled out, as printed raw
// it would spoil the message and hide the very difference.
void PrintTo(const Line& line, std::ostream* os) {
  *os << line.result << " \"";
  for (char c : line.text) {
    if (c == '\r') {
      *os << "\\r";
    } else {
      *os << c;
    }
  }
  *os << '"';
}

// Read blocks of one byte, of a few bytes and of the default size: a line may span blocks.
const std::size_t kBlockSizes[] = {1, 3, 1 << 16};

// Reads every line of `content` with a buffer of `size` bytes, the final -1 included.
std::vector<Line> read_all_lines(const std::string& content, int size, std::size_t block) {
  MemoryFile file(content);
  LineReader reader(file.get(), block);
  std::vector<Line> lines;
  // The filler holds no NUL, so the first text read ends properly only if next() writes a
  // terminator.
  std::vector<char> buffer(static_cast<std::size_t>(size) + 8, '#');
  // The bound turns a reader that does not reach -1 into a failed comparison instead of an endless
  // loop.
  for (int guard = 0; guard < 100; ++guard) {
    long got = reader.next(buffer.data(), size);
    lines.push_back({got, got < 0 ? std::string() : std::string(buffer.data())});
    if (got < 0) break;
  }
  return lines;
}

// All words of `text`, split into storage of their own.
std::vector<std::string> words_of(const std::string& text, const char* separators) {
  // Terminators can take one byte more than the text has characters: `abc` needs four.
  std::vector<char> out(text.size() + 2);
  std::vector<char*> words(100, nullptr);
  int16_t count = split_words(text.c_str(), out.data(), words.data(), 100, separators);
  std::vector<std::string> found;
  // The words point into `out`, which goes away on return, so they are copied into strings.
  for (int16_t i = 0; i < count; ++i) found.emplace_back(words[static_cast<std::size_t>(i)]);
  return found;
}

// Splits `text` the way the interpreter does: the text from the second byte of one buffer on,
// the words written from its first byte.
std::vector<std::string> split_in_place(const std::string& text, int16_t max_words,
                                        const char* separators = kCommandSeparators) {
  // One byte in front, the text, and its NUL. With `abc` the letters are read from bytes 1 to 3
  // and written to bytes 0 to 2, and the terminator lands on byte 3, which has been read by then.
  std::vector<char> buffer(text.size() + 2, '\0');
  std::memcpy(buffer.data() + 1, text.c_str(), text.size() + 1);
  std::vector<char*> words(static_cast<std::size_t>(max_words) + 1, nullptr);
  int16_t count =
      split_words(buffer.data() + 1, buffer.data(), words.data(), max_words, separators);
  std::vector<std::string> found;
  for (int16_t i = 0; i < count; ++i) found.emplace_back(words[static_cast<std::size_t>(i)]);
  return found;
}

using Words = std::vector<std::string>;

}  // namespace

// ---------------------------------------------------------------- LineReader::next

// Each line's length and its stored text, then -1 at the end of the input.
TEST(LineReaderNext, GivesEachLineCutToTheBufferThenMinusOne) {
  struct Case {
    const char* name;
    std::string input;
    int size;
    std::vector<Line> expected;
  };
  // A CR directly before the LF belongs to the line end and is not counted: `c\r\r\n` has length
  // 2, since its first CR stays. With size 4 there is room for three characters and the NUL, so
  // `abcdefgh` is stored as `abc` but still counts 8.
  const Case cases[] = {
      {"lines", "abc\n\nlast\n", 100, {{3, "abc"}, {0, ""}, {4, "last"}, {-1, ""}}},
      {"empty input", "", 100, {{-1, ""}}},
      {"last line without a feed", "one\ntwo", 100, {{3, "one"}, {3, "two"}, {-1, ""}}},
      {"long line cut, counted", "abcdefgh\nxy\n", 4, {{8, "abc"}, {2, "xy"}, {-1, ""}}},
      {"line that just fits", "abc\nabcd\n", 4, {{3, "abc"}, {4, "abc"}, {-1, ""}}},
      {"cut last line without a feed", "abcdefgh", 4, {{8, "abc"}, {-1, ""}}},
      {"CR LF ends", "abc\r\n\r\nlast\r\n", 100, {{3, "abc"}, {0, ""}, {4, "last"}, {-1, ""}}},
      // The CR would be the character that fills or overflows the buffer.
      {"CR at the cut", "abc\r\n", 4, {{3, "abc"}, {-1, ""}}},
      {"CR in the last room", "ab\r\nz\n", 4, {{2, "ab"}, {1, "z"}, {-1, ""}}},
      {"CR after the cut", "abcdef\r\n", 4, {{6, "abc"}, {-1, ""}}},
      {"lone CRs", "a\rb\nc\r\r\n\rd\n", 100, {{3, "a\rb"}, {2, "c\r"}, {2, "\rd"}, {-1, ""}}},
      {"bytes above 127", "\xe9t\xe9\xff\xa0\x80\n", 100, {{6, "\xe9t\xe9\xff\xa0\x80"}, {-1, ""}}},
  };
  for (const Case& c : cases) {
    // With blocks of one byte the CR and its LF arrive in different reads, so the reader has to
    // remember the CR across them.
    for (std::size_t block : kBlockSizes) {
      EXPECT_EQ(read_all_lines(c.input, c.size, block), c.expected) << c.name << " " << block;
    }
  }
}

TEST(LineReaderNext, NeverWritesPastTheBuffer) {
  for (std::size_t block : kBlockSizes) {
    MemoryFile file(std::string(300, 'x') + "\n");
    LineReader reader(file.get(), block);
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    // The call is told of 10 of the 16 bytes. Nine characters and the NUL fill bytes 0 to 9, so
    // bytes 10 to 15 must still hold the filler, while the result counts all 300.
    EXPECT_EQ(reader.next(buffer, 10), 300);
    EXPECT_EQ(std::string(buffer), std::string(9, 'x'));
    for (int i = 10; i < 16; ++i) EXPECT_EQ(buffer[i], '#') << "byte " << i << " " << block;
  }
}

TEST(LineReaderNext, NulBytesAreCharactersOfTheLine) {
  for (std::size_t block : kBlockSizes) {
    // The length 8 is given because the string would otherwise stop at the first NUL. It holds
    // lines of three, one and one characters.
    MemoryFile file(std::string("a\0b\n\0\nz\n", 8));
    LineReader reader(file.get(), block);
    char buffer[16];
    EXPECT_EQ(reader.next(buffer, 16), 3);
    EXPECT_EQ(std::string(buffer, 3), std::string("a\0b", 3));
    // The terminator comes after the third character; in a line that holds NULs, the returned
    // length and not the first NUL tells where an uncut line ends.
    EXPECT_EQ(buffer[3], '\0');
    EXPECT_EQ(reader.next(buffer, 16), 1);
    EXPECT_EQ(reader.next(buffer, 16), 1);
    EXPECT_STREQ(buffer, "z");
    EXPECT_EQ(reader.next(buffer, 16), -1);
  }
}

TEST(LineReaderNext, NulBytesNextToLineEndsAndCuts) {
  struct Case {
    std::string input;
    int size;
    long result;
    // The stored bytes without the terminator, at most size - 1 of them: six NULs read with size 4
    // count 6 and keep three.
    std::string kept;
  };
  const Case cases[] = {
      {std::string("ab\0", 3), 16, 3, std::string("ab\0", 3)},    // last line ends in a NUL
      {std::string("a\0\n", 3), 16, 2, std::string("a\0", 2)},    // NUL right before the LF
      {std::string("a\0\r\n", 4), 16, 2, std::string("a\0", 2)},  // and before CR LF
      {std::string("\0\0\0\0\0\0\n", 7), 4, 6, std::string(3, '\0')},
      {std::string("abc\0", 4), 4, 4, "abc"},  // the NUL is the dropped character
      {std::string("ab\0\n", 4), 4, 3, std::string("ab\0", 3)},
  };
  for (const Case& c : cases) {
    for (std::size_t block : kBlockSizes) {
      MemoryFile file(c.input);
      LineReader reader(file.get(), block);
      char buffer[16];
      EXPECT_EQ(reader.next(buffer, c.size), c.result) << c.size << " " << block;
      EXPECT_EQ(std::string(buffer, c.kept.size()), c.kept);
      // Checked apart from the kept bytes, because a kept NUL looks just like the terminator. For
      // `ab` and a NUL at size 4, byte 2 is content and byte 3 ends the text.
      EXPECT_EQ(buffer[c.kept.size()], '\0');
      EXPECT_EQ(reader.next(buffer, c.size), -1);
    }
  }
}

// ---------------------------------------------------------------- split_words

namespace {

// One text and the words it must give with the command separators. The name becomes part of the
// test's name.
struct WordCase {
  const char* name;
  std::string text;
  Words expected;
};

// Shows the case by its name in GoogleTest's output, instead of a dump of the struct's bytes.
void PrintTo(const WordCase& c, std::ostream* os) {
  *os << c.name;
}

// Adds nothing to the base class but the parameter type; the cases come from the instantiation
// below.
class SplitWordsCases : public ::testing::TestWithParam<WordCase> {};

}  // namespace

// The same words whether they are written into storage of their own or over the text.
TEST_P(SplitWordsCases, TakesTheWordsInOrder) {
  const WordCase& c = GetParam();
  EXPECT_EQ(words_of(c.text, kCommandSeparators), c.expected);
  // The limit of 20 is well above the four words of the longest case, so it plays no part here.
  EXPECT_EQ(split_in_place(c.text, 20), c.expected);
}

// A quote at the start of a word is dropped, and the word ends at the same kind of quote or at a
// separator: `"R J" x` gives `R`, `J"` and `x`, the second quote being inside a word and so
// ordinary. A backslash is dropped and makes the next byte ordinary, but at the end of the text it
// is kept. A lone quote at the end gives no word, while one followed by a separator gives an empty
// word.
INSTANTIATE_TEST_SUITE_P(
    Words, SplitWordsCases,
    ::testing::Values(
        WordCase{"Empty", "", {}}, WordCase{"OnlySeparators", " \t,: ,:", {}},
        WordCase{"SeparatorRuns", "  add,TIG:SMITH\t\t, x ", {"add", "TIG", "SMITH", "x"}},
        WordCase{"BackslashProtectsSeparator", "R\\ J x", {"R J", "x"}},
        WordCase{"BackslashProtectsBackslash", "a\\\\b", {"a\\b"}},
        WordCase{"BackslashProtectsQuote", "\\\"ab\"", {"\"ab\""}},
        WordCase{"BackslashAtEndIsCopied", "ab\\", {"ab\\"}},
        WordCase{"LoneBackslash", "x \\", {"x", "\\"}},
        WordCase{"BackslashedSeparatorStartsWord", "\\ x", {" x"}},
        WordCase{"QuotedWord", "\"abc\" def", {"abc", "def"}},
        WordCase{"SingleQuotedWord", "'abc' def", {"abc", "def"}},
        WordCase{"QuotesDoNotJoinWords", "\"R J\" x", {"R", "J\"", "x"}},
        WordCase{"SingleQuotesDoNotJoinWords", "'R J'", {"R", "J'"}},
        WordCase{"OnlyTheOpeningKindCloses", "\"it's\" 'say\"so'", {"it's", "say\"so"}},
        WordCase{"ClosingQuoteEndsWord", "\"ab\"cd", {"ab", "cd"}},
        WordCase{"QuoteInsideWordIsOrdinary", "ab\"c O'Neil", {"ab\"c", "O'Neil"}},
        WordCase{"BackslashProtectsClosingQuote", "\"a\\\"b\" c", {"a\"b", "c"}},
        WordCase{"EmptyQuotedWord", "\"\"", {""}},
        WordCase{"EmptySingleQuotedWord", "'' x", {"", "x"}},
        WordCase{"QuoteThenSeparatorIsEmptyWord", "\" x", {"", "x"}},
        WordCase{"EmptyQuotedWordsInARow", "x \"\"\"\" y", {"x", "", "", "y"}},
        WordCase{"QuoteAtEndIsNoWord", "abc \"", {"abc"}},
        WordCase{"HighBytesAreOrdinary", "\xe9t\xe9 x\xa0y \xff", {"\xe9t\xe9", "x\xa0y", "\xff"}},
        WordCase{"CommentMarksAreOrdinary", "# a;b", {"#", "a;b"}}),
    [](const ::testing::TestParamInfo<WordCase>& case_info) {
      // GoogleTest accepts just letters, digits and underscores here, and each name must be unique
      // in the suite.
      return std::string(case_info.param.name);
    });

TEST(SplitWords, SeparatorsAreTheCallersSet) {
  // The set replaces the usual one: with a comma alone, the blank and the colon stay inside words.
  EXPECT_EQ(words_of("a b,c:d", ","), (Words{"a b", "c:d"}));
  // The literal is broken after the escape because `b` is a hexadecimal digit and would be taken
  // into it. A separator above 127 must match as well, whether or not char is signed.
  EXPECT_EQ(words_of("a\xff"
                     "b",
                     "\xff"),
            (Words{"a", "b"}));
  EXPECT_EQ(words_of("a:b", " \t,"), (Words{"a:b"}));
}

TEST(SplitWords, WordsLieOneAfterAnotherInOut) {
  char text[] = "add,TIG:SMITH  x";
  char out[32];
  char* words[20];
  int16_t count = split_words(text, out, words, 20, kCommandSeparators);
  ASSERT_EQ(count, 4);
  EXPECT_EQ(words[0], out);
  EXPECT_STREQ(words[0], "add");
  // Each word starts right after the NUL of the one before: 4 is three letters and a NUL, 8 is 4 +
  // 3 + 1, and 14 is 8 + 5 + 1. The two blanks before `x` leave no gap.
  EXPECT_EQ(words[1], out + 4);
  EXPECT_STREQ(words[1], "TIG");
  EXPECT_EQ(words[2], out + 8);
  EXPECT_STREQ(words[2], "SMITH");
  EXPECT_EQ(words[3], out + 14);
  EXPECT_STREQ(words[3], "x");
}

TEST(SplitWords, NoWords) {
  EXPECT_TRUE(split_in_place("", 20).empty());
  EXPECT_TRUE(split_in_place(" \t ,:, ", 20).empty());
}

TEST(SplitWords, StopsAfterMaxWords) {
  std::string line;
  for (int i = 1; i <= 25; ++i) line += "w" + std::to_string(i) + " ";
  Words words = split_in_place(line, 20);
  ASSERT_EQ(words.size(), 20u);
  EXPECT_EQ(words.front(), "w1");
  // The words past the limit are dropped, not joined to the twentieth.
  EXPECT_EQ(words.back(), "w20");
}

TEST(SplitWords, ExactlyMaxWordsAreAllKept) {
  Words words = split_in_place("a b c", 3);
  EXPECT_EQ(words, (Words{"a", "b", "c"}));
  // A fourth word changes nothing in the three before it.
  EXPECT_EQ(split_in_place("a b c d", 3), (Words{"a", "b", "c"}));
}

TEST(SplitWords, InPlaceGivesTheSameWordsAsSeparateStorage) {
  // Empty quoted words and backslashes make the written words run behind the text read.
  const std::string line = "'' x \"\" R\\ J \"ab\"cd \\\\ \"\"\"\" end\\";
  // If writing overtook reading, it would destroy bytes not yet read, and the words would differ
  // from those in separate storage.
  Words in_place = split_in_place(line, 20);
  Words separate = words_of(line, kCommandSeparators);
  // The closing quote splits `"ab"cd` in two, and four quotes in a row make two empty words, each
  // just a NUL in the output.
  EXPECT_EQ(in_place, (Words{"", "x", "", "R J", "ab", "cd", "\\", "", "", "end\\"}));
  EXPECT_EQ(in_place, separate);
}

TEST(SplitWords, LongLineInPlace) {
  std::string line(98, 'q');
  // The word has no separator after it, so the end of the text must finish it.
  EXPECT_EQ(split_in_place(line, 20), Words{line});
  std::string many;
  for (int i = 0; i < 49; ++i) many += "z ";
  // Forty-nine times two characters is 98 again, now with the most words that length can hold
  // unquoted, one under the limit.
  EXPECT_EQ(split_in_place(many, 50).size(), 49u);
}

TEST(SplitWords, StatisticsSeparatorsKeepColons) {
  // The comma and the blank after it form one run, so no empty word appears between them.
  EXPECT_EQ(split_in_place("BAL, Smith J:, 3", 50, " \t,"), (Words{"BAL", "Smith", "J:", "3"}));
}

// ---------------------------------------------------------------- read_words

namespace {

// The result of one read_words() call and copies of its words; at the end of the input the words
// stay empty.
struct ReadWordsResult {
  long result;
  Words words;
};

// Reads the whole content through one buffer. Each line's words are copied before the next call,
// which overwrites the buffer they may point into.
std::vector<ReadWordsResult> read_all_words(const std::string& content, int size = 100,
                                            int16_t max_words = 20) {
  MemoryFile file(content);
  LineReader reader(file.get());
  std::vector<ReadWordsResult> lines;
  // Exactly the size passed on, with no spare bytes, and likewise for the word pointers below.
  std::vector<char> buffer(static_cast<std::size_t>(size), '#');
  std::vector<char*> words(static_cast<std::size_t>(max_words), nullptr);
  for (int guard = 0; guard < 100; ++guard) {
    // A value no split can give: a call that returns a line without setting the count fails the
    // check below.
    int16_t count = -7;
    long got = read_words(reader, buffer.data(), size, &count, words.data(), max_words,
                          kCommandSeparators);
    ReadWordsResult line{got, {}};
    // The count is looked at only for a line, so nothing is demanded of it at the end of the
    // input.
    if (got >= 0) {
      EXPECT_GE(count, 0);
      EXPECT_LE(count, max_words);
      for (int16_t i = 0; i < count; ++i)
        line.words.emplace_back(words[static_cast<std::size_t>(i)]);
    }
    lines.push_back(line);
    if (got < 0) break;
  }
  return lines;
}

}  // namespace

TEST(ReadWords, SplitsEachLineAndEndsWithMinusOne) {
  auto lines = read_all_words("team TIG Detroit,Tigers\n\n  \t\nlast:word");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].result, 23);
  EXPECT_EQ(lines[0].words, (Words{"team", "TIG", "Detroit", "Tigers"}));
  // Length 0 is an empty line and not the end. The next line has three blank characters and no
  // words either, so callers must test for a negative result, not for missing words.
  EXPECT_EQ(lines[1].result, 0);
  EXPECT_TRUE(lines[1].words.empty());
  EXPECT_EQ(lines[2].result, 3);
  EXPECT_TRUE(lines[2].words.empty());
  EXPECT_EQ(lines[3].words, (Words{"last", "word"}));
  EXPECT_EQ(lines[4].result, -1);
}

TEST(ReadWords, CommandLineIsCutAt98Characters) {
  std::string first(150, 'x');
  std::string second = std::string(96, 'a') + " bcd";  // 100 characters: "b" is the 98th
  std::string exact(98, 'y');
  auto lines = read_all_words(first + "\n" + second + "\n" + exact + "\nnext\n");
  ASSERT_EQ(lines.size(), 5u);
  // The result counts the whole line, while the words come from the 98 characters that a buffer of
  // 100 keeps. The cut tail is skipped: it does not come back as a line of its own, which would
  // raise the number of results above five.
  EXPECT_EQ(lines[0].result, 150);
  EXPECT_EQ(lines[0].words, Words{std::string(98, 'x')});
  EXPECT_EQ(lines[1].result, 100);
  EXPECT_EQ(lines[1].words, (Words{std::string(96, 'a'), "b"}));
  EXPECT_EQ(lines[2].words, Words{exact});
  EXPECT_EQ(lines[3].words, Words{"next"});
}

TEST(ReadWords, TwentyWordsAtMost) {
  std::string line;
  for (int i = 1; i <= 25; ++i) line += "w" + std::to_string(i) + ",";
  auto lines = read_all_words(line + "\nnext\n");
  ASSERT_EQ(lines.size(), 3u);
  ASSERT_EQ(lines[0].words.size(), 20u);
  EXPECT_EQ(lines[0].words[19], "w20");
  // The five words over the limit are gone; the next call starts at the next line.
  EXPECT_EQ(lines[1].words, Words{"next"});
}

TEST(ReadWords, CrLfLineEndsGiveTheSameWords) {
  auto lines = read_all_words("league Mid\r\n\r\nteam\r\n");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].result, 10);
  // The CR is not among the separators, so if it stayed in the line this word would end with it.
  EXPECT_EQ(lines[0].words, (Words{"league", "Mid"}));
  EXPECT_TRUE(lines[1].words.empty());
  EXPECT_EQ(lines[2].words, Words{"team"});
}

TEST(ReadWords, NulByteEndsTheTextOfTheLine) {
  auto lines = read_all_words(std::string("bo\0gus x\n\0team\nz\n", 17));
  ASSERT_EQ(lines.size(), 4u);
  // The length covers the NUL and what follows it, but splitting stops at the NUL. The second line
  // begins with one, so it has length 5 and no words.
  EXPECT_EQ(lines[0].result, 8);
  EXPECT_EQ(lines[0].words, Words{"bo"});
  EXPECT_EQ(lines[1].result, 5);
  EXPECT_TRUE(lines[1].words.empty());
  EXPECT_EQ(lines[2].words, Words{"z"});
}

TEST(ReadWords, QuotesAndBackslashesWithinOneBuffer) {
  auto lines = read_all_words("add \"\" '' R\\ J \"Mid Atlantic\"\n");
  ASSERT_EQ(lines.size(), 2u);
  // Both empty words survive, and the blank after the backslash stays in `R J`, while the quoted
  // blank still splits.
  EXPECT_EQ(lines[0].words, (Words{"add", "", "", "R J", "Mid", "Atlantic\""}));
}

// Splitting in place (the block-wise path for plain text) and splitting one byte down (the
// byte-wise path) must give the same words for any text, quotes and backslashes included.
TEST(SplitWords, InPlaceAndShiftedSplitsAgreeOnRandomTexts) {
  // Three of the 13 characters are quotes or backslashes and four are separators, so short texts
  // already mix the rules.
  const std::string alphabet = std::string("ab9. \t,:\"'\\") + "\xe9\xff";
  // The fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937 random(11);
  for (int round = 0; round < 20000; ++round) {
    std::size_t length = random() % 300;
    bool plain = random() % 2 == 0;
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
      char c = alphabet[random() % alphabet.size()];
      // Without this, nearly every long text would hold a quote or a backslash, and long plain
      // text would hardly be tried.
      if (plain && (c == '"' || c == '\'' || c == '\\')) c = 'x';
      text += c;
    }
    // From 1 to 60, so that many splits stop at the limit in the middle of a text.
    auto max_words = static_cast<int16_t>(1 + random() % 60);
    const char* separators = random() % 2 == 0 ? " \t," : " \t,:";

    std::vector<char> in_place(text.begin(), text.end());
    in_place.push_back('\0');
    std::vector<char*> first(static_cast<std::size_t>(max_words));
    // Text and output start at the same byte here, where the split below writes one byte before
    // the text it reads.
    int16_t first_count =
        split_words(in_place.data(), in_place.data(), first.data(), max_words, separators);

    std::vector<char> shifted(text.size() + 2, '\0');
    std::memcpy(shifted.data() + 1, text.c_str(), text.size() + 1);
    std::vector<char*> second(static_cast<std::size_t>(max_words));
    int16_t second_count =
        split_words(shifted.data() + 1, shifted.data(), second.data(), max_words, separators);

    // The counts must agree before the words are compared: pointers past a count are still null,
    // and a string cannot be made from them.
    ASSERT_EQ(first_count, second_count) << text;
    for (int16_t i = 0; i < first_count; ++i) {
      auto k = static_cast<std::size_t>(i);
      ASSERT_EQ(std::string(first[k]), std::string(second[k])) << text << " word " << i;
    }
  }
}
