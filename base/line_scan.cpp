#include "base/line_scan.h"

#include "base/text.h"

namespace {

// Lines up to 256 bytes, a bit a byte in four words.
constexpr std::size_t kMaxScan = 256;
constexpr std::size_t kBitWords = kMaxScan / 64;

// The marks of one line: separators (blank, tab, comma) and bytes the quick path cannot take
// (quote, apostrophe, backslash, NUL), a bit a byte; `feed` is the line feed's offset.
struct LineMarks {
  uint64_t separator[kBitWords] = {};
  uint64_t special[kBitWords] = {};
  std::size_t feed = kMaxScan;
};

#if defined(DIAMAX_LINE_SCAN_SSE2)
// The marks of 16 bytes, a bit a byte: line feeds, separators and bytes the quick path cannot take.
struct Marks16 {
  unsigned feed;
  unsigned separator;
  unsigned special;
};

inline Marks16 mark16(const char* text) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
  auto is = [&](char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
  auto bits = [](__m128i mask) { return static_cast<unsigned>(_mm_movemask_epi8(mask)); };
  return {bits(is('\n')), bits(_mm_or_si128(_mm_or_si128(is(' '), is('\t')), is(','))),
          bits(_mm_or_si128(_mm_or_si128(is('"'), is('\'')), _mm_or_si128(is('\\'), is('\0'))))};
}

// Marks the bytes of `text` up to the first line feed among its first `limit` bytes.
void mark_line(const char* text, std::size_t limit, LineMarks& marks) {
  for (std::size_t at = 0; at < limit; at += 16) {
    const Marks16 found = mark16(text + at);
    unsigned feeds = found.feed;
    if (limit - at < 16) feeds &= (1u << (limit - at)) - 1;
    marks.separator[at / 64] |= static_cast<uint64_t>(found.separator) << (at % 64);
    marks.special[at / 64] |= static_cast<uint64_t>(found.special) << (at % 64);
    if (feeds != 0) {
      marks.feed = at + static_cast<std::size_t>(__builtin_ctz(feeds));
      return;
    }
  }
}
#else
void mark_line(const char* text, std::size_t limit, LineMarks& marks) {
  for (std::size_t at = 0; at < limit; ++at) {
    char c = text[at];
    if (c == '\n') {
      marks.feed = at;
      return;
    }
    uint64_t bit = uint64_t{1} << (at % 64);
    if (c == ' ' || c == '\t' || c == ',') marks.separator[at / 64] |= bit;
    if (c == '"' || c == '\'' || c == '\\' || c == '\0') marks.special[at / 64] |= bit;
  }
}
#endif

// For each byte of marks: the offsets of its set bits, lowest first, a byte each, and their count.
struct ChangeTable {
  uint64_t offsets[256] = {};
  uint8_t counts[256] = {};
  constexpr ChangeTable() {
    for (unsigned mark = 0; mark < 256; ++mark) {
      unsigned count = 0;
      for (unsigned bit = 0; bit < 8; ++bit) {
        if ((mark >> bit) & 1) offsets[mark] |= static_cast<uint64_t>(bit) << (8 * count++);
      }
      counts[mark] = static_cast<uint8_t>(count);
    }
  }
};
constexpr ChangeTable kChangeTable;

// Appends to `changes` the offsets of the set bits among the first `bytes` bytes of `bits`, whose
// first bit stands for offset `base`; returns the new count.
inline std::size_t add_changes(uint64_t bits, std::size_t base, std::size_t bytes, uint8_t* changes,
                               std::size_t count) {
  for (std::size_t k = 0; k < bytes; ++k) {
    auto mark = static_cast<unsigned>((bits >> (8 * k)) & 0xFF);
    uint64_t offsets = kChangeTable.offsets[mark] + (base + k * 8) * 0x0101010101010101ull;
    std::memcpy(changes + count, &offsets, sizeof offsets);
    count += kChangeTable.counts[mark];
  }
  return count;
}

#if defined(DIAMAX_LINE_SCAN_SSE2)
// The marks of the 64 bytes at `text`, a bit a byte.
struct ShortMarks {
  uint64_t feed;
  uint64_t separator;
  uint64_t special;
};

inline ShortMarks mark_short(const char* text) {
  ShortMarks marks{0, 0, 0};
  for (unsigned at = 0; at < 64; at += 16) {
    const Marks16 found = mark16(text + at);
    marks.feed |= static_cast<uint64_t>(found.feed) << at;
    marks.separator |= static_cast<uint64_t>(found.separator) << at;
    marks.special |= static_cast<uint64_t>(found.special) << at;
  }
  return marks;
}
#endif

}  // namespace

int scan_plain_words(const char* text, std::size_t available, std::size_t max_length,
                     PlainWords& words, int max_words, std::size_t* consumed) {
  if (max_length > kMaxScan - 16) max_length = kMaxScan - 16;
#if defined(DIAMAX_LINE_SCAN_SSE2)
  {
    // Most lines end within 64 bytes: their marks are one word each, and no loop looks for the
    // feed. The 64 bytes are readable: the slack follows `available`.
    ShortMarks marks = mark_short(text);
    if (available < 64) marks.feed &= (uint64_t{1} << available) - 1;
    if (marks.feed != 0) {
      const auto feed = static_cast<std::size_t>(__builtin_ctzll(marks.feed));
      std::size_t length = feed;
      if (length > 0 && text[length - 1] == '\r') --length;
      if (length > max_length) return -1;
      const uint64_t inside = (uint64_t{1} << length) - 1;  // length <= 63
      if ((marks.special & inside) != 0) return -1;
      const uint64_t separator = marks.separator | ~inside;
      const std::size_t count =
          add_changes(separator ^ ((separator << 1) | 1), 0, length / 8 + 1, words.bound, 0);
      const auto word_count = static_cast<int>(count / 2);
      if (word_count > max_words) return -1;
      words.text = text;
      *consumed = feed + 1;
      return word_count;
    }
  }
#endif
  LineMarks marks;
  // Room for the line, a CR and the feed.
  mark_line(text, available < max_length + 2 ? available : max_length + 2, marks);
  if (marks.feed == kMaxScan) return -1;
  std::size_t length = marks.feed;
  if (length > 0 && text[length - 1] == '\r') --length;
  if (length > max_length) return -1;

  // Only the line's own bytes count: from its end on, everything is a separator.
  const std::size_t last_word = length / 64;
  const uint64_t past_end = ~uint64_t{0} << (length % 64);
  if ((marks.special[last_word] & ~past_end) != 0) return -1;
  for (std::size_t i = 0; i < last_word; ++i) {
    if (marks.special[i] != 0) return -1;
  }
  marks.separator[last_word] |= past_end;

  // A word starts at a byte after a separator and ends at the next separator; the line begins
  // after one. The changes between the two, in order, are a start, an end, a start...; the
  // separators from the line's end on give the last word its end.
  uint8_t* changes = words.bound;
  std::size_t change_count = 0;
  uint64_t carry = 1;
  for (std::size_t i = 0; i <= last_word; ++i) {
    uint64_t separator = marks.separator[i];
    uint64_t bits = separator ^ ((separator << 1) | carry);
    carry = separator >> 63;
    // A byte of marks at a time: its changes' offsets from the table, moved to their place.
    const std::size_t bytes = i < last_word ? 8 : length % 64 / 8 + 1;
    change_count = add_changes(bits, i * 64, bytes, changes, change_count);
  }
  const auto word_count = static_cast<int>(change_count / 2);
  if (word_count > max_words) return -1;
  words.text = text;
  *consumed = marks.feed + 1;
  return word_count;
}

FoldedName fold_names(const char* last, std::size_t last_length, const char* first,
                      std::size_t first_length) {
  FoldedName name{};
  if (last_length > sizeof name.last - 1) last_length = sizeof name.last - 1;
  if (first_length > sizeof name.first - 1) first_length = sizeof name.first - 1;
  for (std::size_t i = 0; i < last_length; ++i)
    name.last[i] = static_cast<char>(fold_ascii(last[i]));
  for (std::size_t i = 0; i < first_length; ++i) {
    name.first[i] = static_cast<char>(fold_ascii(first[i]));
  }
  return name;
}
