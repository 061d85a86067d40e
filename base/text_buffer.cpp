#include "base/text_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// 10^0 to 10^10: the scales of the decimals written by hand, and the bounds of their digits.
constexpr int kMostExactDigits = 9;
constexpr uint64_t kPowersOfTen[kMostExactDigits + 2] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000, 10000000000};
// Below this the product |value| * 10^precision keeps its fraction exact, is off the exact
// product by less than about 1e-7, and has at most ten digits before the point.
constexpr double kMostScaled = 1e9;
// A product this close to a half may lie on either side of it.
constexpr double kTieMargin = 1e-6;

// |value| * 10^precision rounded as printf rounds it, to the nearest and a tie to even, when
// that is certain without printf.
bool scaled_units(double value, int precision, uint64_t* units) {
  if (precision < 0 || precision > kMostExactDigits || !std::isfinite(value)) return false;
  double magnitude = std::fabs(value);
  auto power = static_cast<double>(kPowersOfTen[precision]);
  double scaled = magnitude * power;
  if (!(scaled < kMostScaled)) return false;
  *units = static_cast<uint64_t>(scaled);
  double above_half = scaled - static_cast<double>(*units) - 0.5;  // exact near a half
  if (std::fabs(above_half) <= kTieMargin) {
    // fma gives the error of the product exactly: with it, the sign tells on which side of the
    // half the exact product lies, and zero is a true tie.
    above_half += std::fma(magnitude, power, -scaled);
  }
  if (above_half > 0 || (above_half == 0 && *units % 2 != 0)) ++*units;
  return true;
}

// The digits of a number below 10^10.
std::size_t digit_count(uint64_t value) {
  std::size_t count = 1;
  while (count < kMostExactDigits + 1 && value >= kPowersOfTen[count]) ++count;
  return count;
}

// Writes the `count` last decimal digits of `value` from `at` on; returns their end.
char* put_digits(char* at, uint64_t value, std::size_t count) {
  char* end = at + count;
  for (char* p = end; p != at; value /= 10) *--p = static_cast<char>('0' + value % 10);
  return end;
}

// |value| without overflow, INT_MIN included.
unsigned magnitude_of(int value) {
  auto magnitude = static_cast<unsigned>(value);
  return value < 0 ? 0U - magnitude : magnitude;
}

// The columns a printf width asks for, beyond the `size` bytes of the text itself.
std::size_t padding(std::size_t size, int width) {
  std::size_t columns =
      width < 0 ? 0U - static_cast<unsigned>(width) : static_cast<unsigned>(width);
  return columns > size ? columns - size : 0;
}

}  // namespace

void TextBuffer::grow(std::size_t size) {
  bytes_.resize(std::max(2 * bytes_.size(), size_ + size + 256));
}

char* TextBuffer::put_spaces(char* at, std::size_t count) {
  // A short run is one store of kSlack spaces, the room beyond the field taking the rest.
  static constexpr char kSpaces[kSlack + 1] = "                ";
  if (count <= kSlack) {
    std::memcpy(at, kSpaces, kSlack);
  } else {
    std::memset(at, ' ', count);
  }
  return at + count;
}

void TextBuffer::spaces(std::size_t count) {
  put_spaces(room(count), count);
  size_ += count;
}

void TextBuffer::field(const char* text, std::size_t size, int width) {
  std::size_t pad = padding(size, width);
  char* at = room(size + pad);
  if (width > 0) at = put_spaces(at, pad);
  std::memcpy(at, text, size);
  if (width < 0) put_spaces(at + size, pad);
  size_ += size + pad;
}

void TextBuffer::text(const char* text, int width) {
  field(text, std::strlen(text), width);
}

void TextBuffer::text(const char* text, int width, int precision) {
  field(text, precision < 0 ? std::strlen(text) : strnlen(text, static_cast<unsigned>(precision)),
        width);
}

void TextBuffer::number(int value, int width) {
  put_number(width, value < 0, magnitude_of(value), 0, 0);
}

void TextBuffer::zero_padded(int value, int width) {
  put_number(width, value < 0, magnitude_of(value), 0, 0, true);
}

void TextBuffer::fixed(double value, int width, int precision) {
  uint64_t units;
  if (scaled_units(value, precision, &units)) {
    uint64_t scale = kPowersOfTen[precision];
    put_number(width, std::signbit(value), units / scale, units % scale,
               static_cast<std::size_t>(precision));
    return;
  }
  // printf decides: into the buffer, with room for its closing null.
  int size = std::snprintf(nullptr, 0, "%*.*f", width, precision, value);
  if (size < 0) return;
  auto length = static_cast<std::size_t>(size);
  std::snprintf(room(length + 1), length + 1, "%*.*f", width, precision, value);
  size_ += length;
}

inline void TextBuffer::put_number(int width, bool negative, uint64_t whole, uint64_t fraction,
                                   std::size_t decimals, bool zeros) {
  std::size_t whole_digits = digit_count(whole);
  std::size_t size = (negative ? 1 : 0) + whole_digits + (decimals > 0 ? 1 + decimals : 0);
  std::size_t pad = padding(size, width);
  char* at = room(size + pad);
  if (width > 0 && !zeros) at = put_spaces(at, pad);
  if (negative) *at++ = '-';
  if (width > 0 && zeros) {
    std::memset(at, '0', pad);
    at += pad;
  }
  at = put_digits(at, whole, whole_digits);
  if (decimals > 0) {
    *at++ = '.';
    at = put_digits(at, fraction, decimals);
  }
  if (width < 0) put_spaces(at, pad);
  size_ += size + pad;
}

void TextBuffer::pad_from(std::size_t start, std::size_t columns) {
  std::size_t size = size_ - start;
  if (size < columns) spaces(columns - size);
}
