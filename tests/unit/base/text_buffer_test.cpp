// Text built from printf fields by hand: every byte as snprintf writes it.
#include "base/text_buffer.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace {

std::string printed(int width, int precision, double value) {
  char text[512];
  int size = std::snprintf(text, sizeof text, "%*.*f", width, precision, value);
  return std::string(text, static_cast<std::size_t>(size));
}

// The value to every bit, for the failure messages.
std::string bits_of(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%a", value);
  return text;
}

std::string printed(int width, int value) {
  char text[64];
  int size = std::snprintf(text, sizeof text, "%*d", width, value);
  return std::string(text, static_cast<std::size_t>(size));
}

std::string printed(int width, const char* value) {
  char text[512];
  int size = std::snprintf(text, sizeof text, "%*s", width, value);
  return std::string(text, static_cast<std::size_t>(size));
}

// Checks TextBuffer::fixed against snprintf for `value` at the widths and precisions the reports
// use and a few beyond them. The field goes after text already there, which must stay.
void expect_fixed_as_printf(double value) {
  for (int precision : {0, 1, 2, 3, 6, 9, 12}) {
    for (int width : {0, 5, -7, 12}) {
      TextBuffer out;
      out.text("x");
      out.fixed(value, width, precision);
      ASSERT_EQ(out.view(), "x" + printed(width, precision, value))
          << bits_of(value) << " width " << width << " precision " << precision;
    }
  }
}

TEST(TextBufferNumber, WritesAsPrintfAtEveryWidth) {
  const int values[] = {0, 7, -7, 42, 999, 1000, -1000, 32767, -32768, INT_MAX, INT_MIN};
  for (int value : values) {
    for (int width : {0, 1, 2, 3, -3, 5, -6, 12, -12, 17, -17, 20, -20}) {
      TextBuffer out;
      out.text("ab");
      out.number(value, width);
      EXPECT_EQ(out.view(), "ab" + printed(width, value)) << value << " width " << width;
    }
  }
}

// Fields of every kind one after the other in one growing buffer, each as snprintf writes it;
// the whole text at the end shows that no field disturbed the bytes before it.
TEST(TextBuffer, WritesPseudoRandomFieldsAsPrintf) {
  std::mt19937 random(19930401);
  TextBuffer out;
  std::string expected;
  for (int i = 0; i < 20000; ++i) {
    int width = static_cast<int>(random() % 61) - 30;
    auto value = static_cast<int>(random());
    if (random() % 2 == 0) value %= 2000;  // figures of the size the pages show
    std::size_t start = out.size();
    std::string field;
    switch (i % 3) {
      case 0:
        out.number(value, width);
        field = printed(width, value);
        break;
      case 1: {
        double rate = static_cast<double>(value) / static_cast<double>(random() % 999 + 1);
        int precision = static_cast<int>(random() % 5);
        out.fixed(rate, width, precision);
        field = printed(width, precision, rate);
        break;
      }
      default: {
        std::string text(random() % 45, ' ');
        for (char& c : text) c = static_cast<char>(random() % 255 + 1);
        out.text(text.c_str(), width);
        field = printed(width, text.c_str());
        break;
      }
    }
    ASSERT_EQ(out.view().substr(start), field) << "field " << i << " width " << width;
    expected += field;
  }
  EXPECT_EQ(out.view(), expected);
}

TEST(TextBufferFixed, WritesHardCasesAsPrintf) {
  const double inf = std::numeric_limits<double>::infinity();
  const double values[] = {
      0.0, -0.0, 1.0, -1.0,
      // Ties in decimal that are not ties in binary, and ties that are exact in binary.
      0.0005, 0.0015, 2.675, 1.005, 0.125, 0.375, 2.5, 3.5, -2.5, 0.5, -0.5, 1.0 / 8, 27.0 / 216,
      // The margin around a half, on both sides, one bit away.
      std::nextafter(0.125, 1.0), std::nextafter(0.125, 0.0), std::nextafter(12.5, 0.0),
      // Tiny negatives print as a negative zero.
      -1e-10, -0.0004, -0.00049999, -4e-300,
      // Figures as the lists compute them.
      2.0 / 3, 1.0 / 3, 999.0, 10.8, 27.0 * 4 / 10, 9.0 * 3 / 7, 5.0 / 12,
      // Large values: beyond the digits worked by hand, and beyond any field width.
      999999.9995, 1e9, 1e15 + 0.3, -123456789.987654, 1e22, 1.7976931348623157e308, -1e300,
      // Not numbers.
      inf, -inf, std::nan(""), -std::nan("")};
  for (double value : values) expect_fixed_as_printf(value);
}

TEST(TextBufferFixed, WritesPseudoRandomValuesAsPrintf) {
  std::mt19937_64 random(20250101);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < 20000; ++i) {
    double value;
    switch (i % 4) {
      case 0:  // a ratio of counts, as averages and earned-run averages are
        value =
            static_cast<double>(random() % 70000) * 27 / static_cast<double>(random() % 999 + 1);
        break;
      case 1:  // any magnitude from 1e-12 to 1e12
        value = std::pow(10.0, unit(random) * 24 - 12);
        break;
      case 2: {  // a few ulps from a decimal half, at any magnitude up to 1e13
        double units = static_cast<double>(random() % 10000000000000) + 0.5;
        value = units / std::pow(10.0, static_cast<double>(random() % 10));
        for (auto steps = random() % 5; steps > 0; --steps) {
          value = std::nextafter(value, random() % 2 == 0 ? 0.0 : 1e9);
        }
        break;
      }
      default:  // any bit pattern
        value = std::bit_cast<double>(static_cast<uint64_t>(random()));
        break;
    }
    if (random() % 2 == 0) value = -value;
    expect_fixed_as_printf(value);
    if (HasFatalFailure()) return;
  }
}

TEST(TextBufferText, PadsAsPrintf) {
  struct Case {
    const char* text;
    int width;
    const char* expected;
  };
  const Case cases[] = {{"KC", 3, " KC"},          {"BOS", 3, "BOS"},       {"", 3, "   "},
                        {"Smith", -8, "Smith   "}, {"Longer", 2, "Longer"}, {"a", 0, "a"}};
  for (const Case& c : cases) {
    TextBuffer out;
    out.text('[');
    out.text(c.text, c.width);
    EXPECT_EQ(out.view(), std::string("[") + c.expected) << c.text << " width " << c.width;
  }
}

TEST(TextBufferPadFrom, FillsOnlyTheTextAppendedSinceStart) {
  TextBuffer out;
  out.text("head ");
  std::size_t start = out.size();
  out.text("Cobb");
  out.text(", ");
  out.text("C");
  out.pad_from(start, 15);
  EXPECT_EQ(out.view(), "head Cobb, C        ");
  std::size_t long_start = out.size();
  out.text("Longfellowes, Hen");
  out.pad_from(long_start, 15);
  EXPECT_EQ(out.view(), "head Cobb, C        Longfellowes, Hen");
}

TEST(TextBuffer, KeepsEveryByteAsItGrowsAndAfterClear) {
  TextBuffer out;
  std::string expected;
  for (int i = 0; i < 3000; ++i) {
    out.number(i, 5);
    out.fixed(i / 7.0, -9, 3);
    out.text('\n');
    expected += printed(5, i) + printed(-9, 3, i / 7.0) + "\n";
  }
  EXPECT_EQ(out.view(), expected);
  out.clear();
  out.text("KC", 3);
  EXPECT_EQ(out.view(), " KC");
}

}  // namespace
