#include "base/field_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// The columns a printf width asks for; a negative width is the '-' flag.
std::size_t columns_of(int width) {
  return width < 0 ? 0U - static_cast<unsigned>(width) : static_cast<unsigned>(width);
}

void append_field(std::string& out, const char* text, std::size_t size, int width) {
  std::size_t columns = columns_of(width);
  std::size_t pad = columns > size ? columns - size : 0;
  if (width > 0) out.append(pad, ' ');
  out.append(text, size);
  if (width < 0) out.append(pad, ' ');
}

// Writes the decimal digits of `value` so that they end at `end`; returns where they begin.
char* digits_before(char* end, uint64_t value) {
  do {
    *--end = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  return end;
}

constexpr int kMostExactDigits = 9;
constexpr double kPowersOfTen[kMostExactDigits + 1] = {1e0, 1e1, 1e2, 1e3, 1e4,
                                                       1e5, 1e6, 1e7, 1e8, 1e9};
// Below this the product value * 10^precision is off by less than 2^-53 of it, about 1e-7, so a
// product further than kTieMargin from a half rounds to the integer the exact value rounds to.
constexpr double kMostScaled = 1e9;
constexpr double kTieMargin = 1e-6;

// The fixed-point text of `value` ending at `end`, or null when printf must decide the rounding.
char* fixed_before(char* end, double value, int precision) {
  if (precision < 0 || precision > kMostExactDigits || !std::isfinite(value)) return nullptr;
  double scaled = std::fabs(value) * kPowersOfTen[precision];
  if (!(scaled < kMostScaled)) return nullptr;
  auto units = static_cast<uint64_t>(scaled);
  double fraction = scaled - static_cast<double>(units);  // exact
  if (std::fabs(fraction - 0.5) <= kTieMargin) return nullptr;
  if (fraction > 0.5) ++units;
  char* begin = end;
  for (int i = 0; i < precision; ++i) {
    *--begin = static_cast<char>('0' + units % 10);
    units /= 10;
  }
  if (precision > 0) *--begin = '.';
  begin = digits_before(begin, units);
  if (std::signbit(value)) *--begin = '-';
  return begin;
}

}  // namespace

void append_int(std::string& out, int value, int width) {
  char text[16];
  char* end = text + sizeof text;
  auto magnitude = static_cast<unsigned>(value);
  if (value < 0) magnitude = 0U - magnitude;
  char* begin = digits_before(end, magnitude);
  if (value < 0) *--begin = '-';
  append_field(out, begin, static_cast<std::size_t>(end - begin), width);
}

void append_fixed(std::string& out, double value, int width, int precision) {
  char text[32];
  char* end = text + sizeof text;
  if (char* begin = fixed_before(end, value, precision)) {
    append_field(out, begin, static_cast<std::size_t>(end - begin), width);
    return;
  }
  int size = std::snprintf(text, sizeof text, "%*.*f", width, precision, value);
  if (size < 0) return;
  if (static_cast<std::size_t>(size) < sizeof text) {
    out.append(text, static_cast<std::size_t>(size));
    return;
  }
  // A large value: printed again into the string itself.
  std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(size) + 1);
  std::snprintf(&out[start], static_cast<std::size_t>(size) + 1, "%*.*f", width, precision, value);
  out.resize(start + static_cast<std::size_t>(size));
}

void append_text(std::string& out, const char* text, int width) {
  append_field(out, text, std::strlen(text), width);
}

void pad_from(std::string& out, std::size_t start, std::size_t columns) {
  std::size_t size = out.size() - start;
  if (size < columns) out.append(columns - size, ' ');
}
