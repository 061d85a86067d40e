#include "base/text_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

namespace {

// 10^0 to 10^9: the scales of the decimals written by hand.
constexpr int kMostExactDigits = 9;
constexpr uint32_t kPowersOfTen[kMostExactDigits + 1] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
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

}  // namespace

void TextBuffer::grow(std::size_t size) {
  // Only the bytes written are ever read: the new room is not cleared.
  std::size_t capacity = std::max(2 * capacity_, size_ + size + 256);
  auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
  if (size_ != 0) std::memcpy(bytes.get(), bytes_.get(), size_);
  bytes_ = std::move(bytes);
  capacity_ = capacity;
}

void TextBuffer::spaces(std::size_t count) {
  put_spaces(room(count), count);
  size_ += count;
}

void TextBuffer::text(const char* text, int width, int precision) {
  field(text, precision < 0 ? std::strlen(text) : strnlen(text, static_cast<unsigned>(precision)),
        width);
}

void TextBuffer::zero_padded(int value, int width) {
  put_number(width, value < 0, magnitude_of(value), 0, 0, true);
}

void TextBuffer::fixed(double value, int width, int precision) {
  uint64_t units;
  if (scaled_units(value, precision, &units)) {
    // Both parts fit 32 bits: the units are at most 10^9.
    uint32_t scale = kPowersOfTen[precision];
    auto scaled = static_cast<uint32_t>(units);
    put_number(width, std::signbit(value), scaled / scale, scaled % scale,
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

inline void TextBuffer::put_number(int width, bool negative, uint32_t whole, uint32_t fraction,
                                   std::size_t decimals, bool zeros) {
  std::size_t whole_digits = digits_of(whole);
  std::size_t size = (negative ? 1 : 0) + whole_digits + (decimals > 0 ? 1 + decimals : 0);
  std::size_t pad = padding(size, width);
  char* at = room(size + pad);
  if (width > 0 && !zeros) at = put_spaces(at, pad);
  if (negative) *at++ = '-';
  if (width > 0 && zeros) {
    std::memset(at, '0', pad);
    at += pad;
  }
  put_digit_pairs(at, whole, whole_digits);
  at += whole_digits;
  if (decimals > 0) {
    *at++ = '.';
    put_digit_pairs(at, fraction, decimals);
    at += decimals;
  }
  if (width < 0) put_spaces(at, pad);
  size_ += size + pad;
}

void TextBuffer::pad_from(std::size_t start, std::size_t columns) {
  std::size_t size = size_ - start;
  if (size < columns) spaces(columns - size);
}
