// The quick path of weekly-file lines: a line of plain words found and split where it stands in
// a read block, sixteen bytes at a time, and its numbers read eight digits at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/words.h"

/// The words of a line where it stands: word i runs from text + bound[2 * i] to
/// text + bound[2 * i + 1].
struct PlainWords {
  const char* text;
  uint8_t bound[256 + 8];  // the last 8 are room for the scan's whole-word stores
  WordSpan operator[](int i) const {
    const auto at = static_cast<std::size_t>(2 * i);
    return {text + bound[at], static_cast<std::size_t>(bound[at + 1] - bound[at])};
  }
};

/// Looks for a line at the head of `text` (`available` bytes, then kReadSlack readable ones, as a
/// LineReader's block has them): its characters up to a line feed, a CR right before the feed not
/// counted. When the feed lies within `available`, the line has at most `max_length` characters
/// (at most 240) and it splits on blanks, tabs and commas into at most `max_words` words without a
/// quote, an apostrophe, a backslash or a NUL, the words are stored, *consumed gets the bytes
/// through the line feed and the count is returned: the words split_words would give for that
/// line. Otherwise -1.
int scan_plain_words(const char* text, std::size_t available, std::size_t max_length,
                     PlainWords& words, int max_words, std::size_t* consumed);

/// A word of decimal digits as a 16-bit count: its value's low 16 bits, as a loop of
/// v = v * 10 + digit in 16 bits gives it. False when the word holds any other byte. The word
/// must be followed by at least 8 readable bytes (a word scan_plain_words found is).
inline bool plain_count(const WordSpan& word, uint16_t* value) {
  std::size_t length = word.length;
  if (length == 1) {
    // Most counts of a week's file are a single digit.
    auto digit = static_cast<unsigned>(static_cast<unsigned char>(word.text[0]) - '0');
    *value = static_cast<uint16_t>(digit);
    return digit <= 9;
  }
  if (length == 0 || length > 8) {
    uint16_t v = 0;
    for (std::size_t i = 0; i < length; ++i) {
      auto digit = static_cast<unsigned>(static_cast<unsigned char>(word.text[i]) - '0');
      if (digit > 9) return false;
      v = static_cast<uint16_t>(v * 10 + digit);
    }
    *value = v;
    return true;
  }
  if (length <= 4) {
    // Little-endian: the word's first byte is the lowest. Each digit becomes 0-9; a byte above 9
    // sets its top bit once 0x76 is added (or has it set already).
    uint32_t bytes;
    std::memcpy(&bytes, word.text, sizeof bytes);
    const auto keep = static_cast<uint32_t>((uint64_t{1} << (8 * length)) - 1);
    uint32_t digits = (bytes ^ 0x30303030u) & keep;
    if ((((digits + 0x76767676u) | digits) & 0x80808080u & keep) != 0) return false;
    // Shifted up, the missing leading digits are zeros; then pairs and the whole are summed.
    digits <<= 8 * (4 - length);
    digits = digits * 10 + (digits >> 8);
    *value = static_cast<uint16_t>((digits & 0xFF) * 100 + ((digits >> 16) & 0xFF));
    return true;
  }
  uint64_t bytes;
  std::memcpy(&bytes, word.text, sizeof bytes);
  const uint64_t keep = length == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * length)) - 1;
  uint64_t digits = (bytes ^ 0x3030303030303030ull) & keep;
  if ((((digits + 0x7676767676767676ull) | digits) & 0x8080808080808080ull & keep) != 0) {
    return false;
  }
  digits <<= 8 * (8 - length);
  digits = digits * 10 + (digits >> 8);
  digits = (((digits & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
            (((digits >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
           32;
  *value = static_cast<uint16_t>(digits);
  return true;
}
