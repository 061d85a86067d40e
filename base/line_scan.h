// The line scanner of the weekly files, the one fast path of diamax: a line of plain words found
// and split where it stands in a read block, its counts read eight digits at a time and its names
// folded sixteen bytes at a time. A weekly run reads hundreds of thousands of such lines, and this
// path takes about two fifths of the time of a large one off. Each step that uses SSE2 has its
// plain version here too, as the reference and as the fallback; DIAMAX_SCALAR builds the plain
// versions alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && !defined(DIAMAX_SCALAR)
#define DIAMAX_LINE_SCAN_SSE2 1
#include <emmintrin.h>
#endif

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
/// must be followed by at least 8 readable bytes (a word scan_plain_words found is). Words of
/// more than eight digits take the byte-wise loop, the reference of the others.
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

/// A player's names with a-z raised and the rest of each field zero: two names are equal without
/// regard to case exactly when their folded forms are, and memcmp orders them as compare_nocase
/// does.
struct FoldedName {
  char last[16];  // 15 characters at most
  char first[4];  // 3 characters at most
};

/// Folds `last_length` characters of `last` (at most 15 are kept) and `first_length` of `first`
/// (at most 3), reading only those: the reference of fold_words.
FoldedName fold_names(const char* last, std::size_t last_length, const char* first,
                      std::size_t first_length);

#if defined(DIAMAX_LINE_SCAN_SSE2)
namespace line_scan_detail {

// The first `length` bytes of `text` (16 are read), a-z raised, the rest zero.
inline __m128i fold_bytes(const char* text, std::size_t length) {
  const __m128i iota = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
  bytes = _mm_and_si128(bytes, _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(length)), iota));
  __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('a' - 1)),
                                _mm_cmplt_epi8(bytes, _mm_set1_epi8('z' + 1)));
  return _mm_sub_epi8(bytes, _mm_and_si128(lower, _mm_set1_epi8('a' - 'A')));
}

}  // namespace line_scan_detail
#endif

/// fold_names of two words that are followed by at least 16 readable bytes, as the words of a
/// read block are.
inline FoldedName fold_words(const WordSpan& last, const WordSpan& first) {
#if defined(DIAMAX_LINE_SCAN_SSE2)
  FoldedName name;
  constexpr std::size_t kLast = sizeof name.last - 1;
  constexpr std::size_t kFirst = sizeof name.first - 1;
  using line_scan_detail::fold_bytes;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(name.last),
                   fold_bytes(last.text, last.length < kLast ? last.length : kLast));
  auto first_bytes = static_cast<uint32_t>(
      _mm_cvtsi128_si32(fold_bytes(first.text, first.length < kFirst ? first.length : kFirst)));
  std::memcpy(name.first, &first_bytes, sizeof name.first);
  return name;
#else
  return fold_names(last.text, last.length, first.text, first.length);
#endif
}
