#include "app/words.h"

#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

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

// Takes one word of `p` into `out`. Returns the position after the word, or nullptr when there is
// none; `end` gets the position of the word's terminating NUL in `out`.
const char* take_word(const char* p, char* out, const SeparatorSet& class_of, char** end) {
  while (class_of(*p) == kSeparator) ++p;
  char quote = '\0';
  if (*p == '"' || *p == '\'') quote = *p++;
  const char* word_start = p;
  bool at_end = false;
  for (;;) {
    char c = *p;
    CharClass kind = class_of(c);
    if (kind == kOrdinary) {
      *out++ = c;
      ++p;
      continue;
    }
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
  // The line is taken whole from the stream's own buffer; only the part that fits is kept.
  static char* line = nullptr;
  static std::size_t capacity = 0;
  ssize_t got = getline(&line, &capacity, file);
  if (got < 0) {
    if (size > 0) buffer[0] = '\0';
    return -1;
  }
  auto length = static_cast<std::size_t>(got);
  if (length > 0 && line[length - 1] == '\n') {
    --length;
    // CR LF ends a line as LF does; a lone CR is an ordinary character.
    if (length > 0 && line[length - 1] == '\r') --length;
  }
  if (size > 0) {
    std::size_t kept = std::min(length, static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, line, kept);
    buffer[kept] = '\0';
  }
  return static_cast<long>(length);
}

const char* next_word(const char* text, char* out, const char* separators) {
  char* end;
  return take_word(text, out, SeparatorSet(separators), &end);
}

int16_t split_words(const char* text, char* out, char** words, int16_t max_words,
                    const char* separators) {
  SeparatorSet class_of(separators);
  int16_t count = 0;
  const char* p = text;
  while (count < max_words) {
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
