// Text built in memory from printf's %d, %f and %s fields, byte for byte as printf writes them,
// for the report of many short lines (the free-agent list): a line costs a few stores instead of
// a printf call, which saves a few milliseconds on a large league.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

class TextBuffer {
 public:
  /// Appends `text` as it is.
  void text(const char* text, std::size_t size) {
    std::memcpy(room(size), text, size);
    size_ += size;
  }
  void text(const char* text) { this->text(text, std::strlen(text)); }
  void text(char c) {
    *room(1) = c;
    ++size_;
  }
  /// Appends `text` as printf's "%*s" does with `width`: right-aligned in `width` columns, or
  /// left-aligned in -`width` columns when `width` is negative.
  void text(const char* text, int width) { field(text, std::strlen(text), width); }
  /// Appends `value` as printf's "%*d" does with `width`; a longer number takes its room.
  void number(int value, int width = 0) {
    uint32_t magnitude = magnitude_of(value);
    std::size_t digits = digits_of(magnitude);
    std::size_t size = digits + (value < 0 ? 1 : 0);
    std::size_t pad = padding(size, width);
    char* at = room(size + pad);
    if (width > 0) at = put_spaces(at, pad);
    if (value < 0) *at++ = '-';
    put_digit_pairs(at, magnitude, digits);
    if (width < 0) put_spaces(at + digits, pad);
    size_ += size + pad;
  }
  /// Appends `value` as printf's "%*.*f" does with `width` and `precision`, in the default
  /// rounding mode: rounding, negative zero, infinities and NaN included.
  void fixed(double value, int width, int precision);
  /// Appends spaces until the text from `start` on fills `columns` bytes: "%-*s" for a text that
  /// was appended in pieces.
  void pad_from(std::size_t start, std::size_t columns);

  /// Writes the text to `out` in one call.
  void write(std::FILE* out) const {
    if (size_ != 0) std::fwrite(bytes_.get(), 1, size_, out);
  }

  std::size_t size() const { return size_; }
  std::string_view view() const { return {bytes_.get(), size_}; }
  /// Empties the buffer and keeps its room.
  void clear() { size_ = 0; }

 private:
  // Bytes of room kept beyond what a field asks for, so that short runs of spaces are written
  // in one store.
  static constexpr std::size_t kSlack = 16;

  // Where the next `size` bytes go, grown to take them and kSlack more.
  char* room(std::size_t size) {
    if (capacity_ - size_ < size + kSlack) grow(size + kSlack);
    return bytes_.get() + size_;
  }
  void grow(std::size_t size);
  // Writes `count` spaces at `at`, which has room for them and kSlack more; returns their end. A
  // short run is one store of kSlack spaces, the room beyond the field taking the rest.
  static char* put_spaces(char* at, std::size_t count) {
    if (count <= kSlack) {
      std::memcpy(at, "                ", kSlack);
    } else {
      std::memset(at, ' ', count);
    }
    return at + count;
  }
  void spaces(std::size_t count);
  // The columns a printf width asks for, beyond the `size` bytes of the field itself.
  static std::size_t padding(std::size_t size, int width) {
    std::size_t columns =
        width < 0 ? 0U - static_cast<unsigned>(width) : static_cast<unsigned>(width);
    return columns > size ? columns - size : 0;
  }
  // The `size` bytes of `text` in a field of `width` columns, as "%*s" pads it.
  void field(const char* text, std::size_t size, int width) {
    std::size_t pad = padding(size, width);
    char* at = room(size + pad);
    if (width > 0) at = put_spaces(at, pad);
    std::memcpy(at, text, size);
    if (width < 0) put_spaces(at + size, pad);
    size_ += size + pad;
  }

  // number() and the padded texts are the commonest fields of the free-agent list: they and what
  // they use are written here, to be compiled where the widths the callers give are known.
  // |value| without overflow, INT_MIN included.
  static uint32_t magnitude_of(int value) {
    auto magnitude = static_cast<uint32_t>(value);
    return value < 0 ? 0U - magnitude : magnitude;
  }
  // The decimal digits of `value`.
  static std::size_t digits_of(uint32_t value) {
    std::size_t count = 1;
    for (uint32_t bound = 10; count < 10 && value >= bound; bound *= 10) ++count;
    return count;
  }
  // Writes the `count` digits of `value` (which has no more) from `at` on, two at a time.
  static void put_digit_pairs(char* at, uint32_t value, std::size_t count) {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char* p = at + count;
    for (; p - at >= 2; value /= 100) {
      p -= 2;
      std::memcpy(p, &kPairs[2 * (value % 100)], 2);
    }
    if (p != at) *at = static_cast<char>('0' + value);  // the one digit left
  }
  std::unique_ptr<char[]> bytes_;  // room not written yet is left as it came
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
};
