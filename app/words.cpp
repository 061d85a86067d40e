#include "app/words.h"

#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Each byte value of a separator set is ordinary, a separator, or one that needs a closer look
// (the end of the text, a backslash, a quote). Bytes 128 to 255 are ordinary unless listed.
enum CharClass : unsigned char { kOrdinary, kSeparator, kSpecial };

struct SeparatorSet {
  CharClass of[256] = {};
  explicit SeparatorSet(const char* separators) {
    for (const unsigned char* s = reinterpret_cast<const unsigned char*>(separators); *s; ++s) {
      of[*s] = kSeparator;
    }
    of[0] = of[static_cast<unsigned char>('\\')] = kSpecial;
    of[static_cast<unsigned char>('"')] = of[static_cast<unsigned char>('\'')] = kSpecial;
  }
  CharClass operator()(char c) const { return of[static_cast<unsigned char>(c)]; }
};

// The table of the separator set used last; the readers split every line with the same set.
const SeparatorSet& separator_set(const char* separators) {
  static const char* cached_pointer = nullptr;
  static std::string cached_for;
  static SeparatorSet cached("");
  if (separators == cached_pointer) return cached;
  cached_pointer = separators;
  if (cached_for != separators) {
    cached = SeparatorSet(separators);
    cached_for = separators;
  }
  return cached;
}

// Takes one word of `p` into `out`. Returns the position after the word, or nullptr when there is
// none; `end` gets the position of the word's terminating NUL in `out`.
inline __attribute__((always_inline)) const char* take_word(const char* p, char* out,
                                                            const SeparatorSet& class_of,
                                                            char** end) {
  while (class_of(*p) == kSeparator) ++p;
  char quote = '\0';
  if (*p == '"' || *p == '\'') quote = *p++;
  const char* word_start = p;
  bool at_end = false;
  for (;;) {
    if (out == p) {
      // Splitting in place with nothing dropped yet: ordinary characters stay where they are.
      const char* run = p;
      while (class_of(*p) == kOrdinary) ++p;
      out += p - run;
    } else {
      while (class_of(*p) == kOrdinary) *out++ = *p++;
    }
    char c = *p;
    CharClass kind = class_of(c);
    if (kind == kSeparator) {
      ++p;
      break;
    }
    if (c == '\0') {
      at_end = true;
      break;
    }
    if (c == '\\' && p[1] != '\0') {
      *out++ = p[1];
      p += 2;
    } else if (c == quote) {
      ++p;
      break;
    } else {
      *out++ = c;  // a quote that does not close this word, or a backslash at the very end
      ++p;
    }
  }
  *out = '\0';
  *end = out;
  if (at_end && p == word_start) return nullptr;
  return p;
}

}  // namespace

long read_text_line(std::FILE* file, char* buffer, int size) {
  if (size < 2) {
    // No room for a character: the whole line is dropped.
    long length = 0;
    int prev = 0;
    int c = getc_unlocked(file);
    if (c == EOF) return -1;
    for (; c != EOF && c != '\n'; c = getc_unlocked(file)) {
      ++length;
      prev = c;
    }
    if (c == '\n' && prev == '\r') --length;
    if (size == 1) buffer[0] = '\0';
    return length;
  }
  // The buffer is filled with line feeds first, so that after fgets the first line feed tells
  // where the line ended, NUL bytes inside the line included: a line feed read from the file is
  // followed by fgets's NUL; one of the filling follows the NUL that ends a shorter last line.
  auto capacity = static_cast<std::size_t>(size);
  std::memset(buffer, '\n', capacity);
  if (std::fgets(buffer, size, file) == nullptr) {
    buffer[0] = '\0';
    return -1;
  }
  // Most lines hold no NUL and end in a line feed.
  std::size_t text_length = std::strlen(buffer);
  if (text_length > 0 && buffer[text_length - 1] == '\n') {
    std::size_t at = text_length - 1;
    if (at > 0 && buffer[at - 1] == '\r') --at;
    buffer[at] = '\0';
    return static_cast<long>(at);
  }
  const char* feed = static_cast<const char*>(std::memchr(buffer, '\n', capacity));
  if (feed != nullptr) {
    auto at = static_cast<std::size_t>(feed - buffer);
    if (at + 1 < capacity && buffer[at + 1] == '\0') {
      // CR LF ends a line as LF does.
      if (at > 0 && buffer[at - 1] == '\r') --at;
      buffer[at] = '\0';
      return static_cast<long>(at);
    }
    return static_cast<long>(at - 1);  // the last line, without a line feed
  }
  // The line is longer than the buffer: read the rest and drop it, counting it.
  long length = size - 1;
  int prev = static_cast<unsigned char>(buffer[size - 2]);
  int c;
  while ((c = getc_unlocked(file)) != EOF && c != '\n') {
    ++length;
    prev = c;
  }
  if (c == '\n' && prev == '\r') {
    if (length == size - 1) buffer[size - 2] = '\0';  // the CR was the last character kept
    --length;
  }
  return length;
}

const char* next_word(const char* text, char* out, const char* separators) {
  char* end;
  return take_word(text, out, separator_set(separators), &end);
}

int16_t split_words(const char* text, char* out, char** words, int16_t max_words,
                    const char* separators) {
  const SeparatorSet& class_of = separator_set(separators);
  int16_t count = 0;
  const char* p = text;
  while (count < max_words) {
    if (out == p) {
      // In place, a word of ordinary characters ends at a separator or at the end of the text and
      // needs only its terminating NUL.
      const char* start = p;
      while (class_of(*start) == kSeparator) ++start;
      const char* stop = start;
      while (class_of(*stop) == kOrdinary) ++stop;
      if (stop > start && (*stop == '\0' || class_of(*stop) == kSeparator)) {
        bool at_end = *stop == '\0';
        char* word = out + (start - p);
        word[stop - start] = '\0';
        words[count++] = word;
        if (at_end) break;
        p = stop + 1;
        out = word + (stop - start) + 1;
        continue;
      }
      out += start - p;
      p = start;
    }
    char* end;
    p = take_word(p, out, class_of, &end);
    if (p == nullptr) break;
    words[count++] = out;
    out = end + 1;
  }
  return count;
}

long read_words(std::FILE* file, char* buffer, int size, int16_t* count, char** words,
                int16_t max_words, const char* separators) {
  long length = read_text_line(file, buffer + 1, size - 1);
  *count = 0;
  if (length < 0) return length;
  *count = split_words(buffer + 1, buffer, words, max_words, separators);
  return length;
}
