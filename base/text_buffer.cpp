#include "base/text_buffer.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <system_error>
#include <utility>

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

void TextBuffer::fixed(double value, int width, int precision) {
  // std::to_chars rounds the exact binary value to the nearest, a tie to even, as printf does in
  // the default rounding mode; printf takes a negative precision as 6.
  if (precision < 0) precision = 6;
  char digits[400];
  auto [end, error] =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, precision);
  if (error == std::errc()) {
    field(digits, static_cast<std::size_t>(end - digits), width);
    return;
  }
  // Too many digits for the room above: printf writes them into the buffer, with room for its
  // closing null.
  int size = std::snprintf(nullptr, 0, "%*.*f", width, precision, value);
  if (size < 0) return;
  auto length = static_cast<std::size_t>(size);
  std::snprintf(room(length + 1), length + 1, "%*.*f", width, precision, value);
  size_ += length;
}

void TextBuffer::pad_from(std::size_t start, std::size_t columns) {
  std::size_t size = size_ - start;
  if (size < columns) spaces(columns - size);
}
