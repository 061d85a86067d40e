// Case-blind comparison and the atol-style 16-bit number reader.
#include "base/text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// One pair of texts and the exact result for a against b. The reversed call is checked too, so a
// pair is listed once and its mirror image needs no row.
struct CompareCase {
  const char* a;
  const char* b;
  int expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CompareCase.
void PrintTo(const CompareCase& c, std::ostream* os) {
  *os << '"' << c.a << "\" \"" << c.b << '"';
}

class CompareNocaseCases : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareNocaseCases, GivesTheSignOfTheFirstDifference) {
  const CompareCase& c = GetParam();
  // Equality with -1, 0 or 1 is demanded, not just the right sign: a result such as 'a' - 'z' =
  // -25 would fail.
  EXPECT_EQ(compare_nocase(c.a, c.b), c.expected) << '"' << c.a << "\" vs \"" << c.b << '"';
  EXPECT_EQ(compare_nocase(c.b, c.a), -c.expected) << '"' << c.b << "\" vs \"" << c.a << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CompareNocaseCases,
    ::testing::Values(CompareCase{"", "", 0}, CompareCase{"abc", "ABC", 0},
                      CompareCase{"McRae", "MCRAE", 0}, CompareCase{"abc", "abd", -1},
                      CompareCase{"a", "z", -1},  // the sign, not the distance
                      CompareCase{"B", "a", 1}, CompareCase{"ab", "abc", -1},
                      CompareCase{"", "a", -1},
                      // Only a-z fold: these punctuation marks lie between the capitals and
                      // the small letters, so folding changes which side they fall on.
                      CompareCase{"_", "a", 1}, CompareCase{"[", "b", 1}, CompareCase{"^", "z", 1},
                      CompareCase{"`", "A", 1},
                      // Folding by clearing a bit would make these pairs equal.
                      CompareCase{"`", "@", 1}, CompareCase{"{", "[", 1},
                      // Bytes are compared as unsigned values and are never folded.
                      CompareCase{"\xe9", "a", 1}, CompareCase{"\xe9", "\xc9", 1},
                      CompareCase{"x\x80", "X", 1}, CompareCase{"\xff", "\x7f", 1}));

TEST(CompareNocase, OrdersPlayerNamesAlphabetically) {
  EXPECT_LT(compare_nocase("SMITH", "smithers"), 0);
  // The first letters fold to the same O, so the apostrophe against N decides, although "o'neil"
  // is the longer text.
  EXPECT_LT(compare_nocase("o'neil", "ONE"), 0);  // ' is below every letter
  EXPECT_GT(compare_nocase("Smith", "SMIT"), 0);
}

struct NumberCase {
  const char* text;
  int16_t expected;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class Atol16Cases : public ::testing::TestWithParam<NumberCase> {};

TEST_P(Atol16Cases, ReadsLikeAtolAndKeepsTheLow16Bits) {
  // The text is streamed as well because a bare number mismatch would not tell which input was
  // read.
  EXPECT_EQ(atol16(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

// Values outside 16 bits wrap modulo 65536: 70000 - 65536 = 4464, -32769 + 65536 = 32767 and
// 1000000 - 15 * 65536 = 16960. Reading is decimal only, so "015" is 15 and "0x1A" stops at the x
// with 0.
INSTANTIATE_TEST_SUITE_P(
    Numbers, Atol16Cases,
    ::testing::Values(NumberCase{"26", 26}, NumberCase{"0", 0}, NumberCase{"-3", -3},
                      NumberCase{"+7", 7}, NumberCase{"  \t\n\v\f\r42", 42},
                      NumberCase{" -12", -12}, NumberCase{"12abc", 12}, NumberCase{"1.5", 1},
                      NumberCase{"015", 15}, NumberCase{"0x1A", 0}, NumberCase{"abc", 0},
                      NumberCase{"", 0}, NumberCase{"-", 0}, NumberCase{"- 5", 0},
                      NumberCase{"+-5", 0}, NumberCase{"5 6", 5}, NumberCase{"32767", 32767},
                      NumberCase{"32768", -32768}, NumberCase{"65535", -1}, NumberCase{"65536", 0},
                      NumberCase{"70000", 4464}, NumberCase{"-32769", 32767},
                      NumberCase{"-65537", -1}, NumberCase{"1000000", 16960}));

}  // namespace

// atol16 must read exactly as the C library's atol (strtol base 10) does, out-of-range values
// included, before keeping the low 16 bits.
TEST(Atol16, AgreesWithTheLibraryOnEdgesAndRandomTexts) {
  // The long texts straddle the limits of a 64-bit long. strtol clamps there: 9223372036854775808
  // becomes LONG_MAX, whose low 16 bits read as -1, while plain wrapping would give 0.
  std::vector<std::string> texts = {"",
                                    "-",
                                    "+ 3",
                                    "--3",
                                    "\v\f\r\n 7",
                                    "9223372036854775807",
                                    "9223372036854775808",
                                    "-9223372036854775808",
                                    "-9223372036854775809",
                                    "123456789012345678901234567890",
                                    "-65536",
                                    "32768x"};
  // The fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int i = 0; i < 20000; ++i) {
    std::string text = random() % 3 == 0 ? "-" : "";
    // Zero to 23 digits: none leaves "" or a lone "-", and the longest go beyond what a 64-bit
    // long holds.
    for (auto k = static_cast<unsigned>(random() % 24); k > 0; --k)
      text += static_cast<char>('0' + random() % 10);
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    // The cast to uint16_t reduces modulo 65536, and the second cast reads those 16 bits as
    // signed: 65535 becomes -1.
    auto expected =
        static_cast<int16_t>(static_cast<uint16_t>(std::strtol(text.c_str(), nullptr, 10)));
    EXPECT_EQ(atol16(text.c_str()), expected) << text;
  }
}
