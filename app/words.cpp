#include "app/words.h"

#include <cstring>

namespace {

// Membership table of a separator set; every byte value not in the set is an ordinary character.
struct SeparatorSet {
  bool is[256] = {};
  explicit SeparatorSet(const char* separators) {
    for (const unsigned char* s = reinterpret_cast<const unsigned char*>(separators); *s; ++s) {
      is[*s] = true;
    }
  }
  bool operator()(char c) const { return is[static_cast<unsigned char>(c)]; }
};

const char* take_word(const char* p, char* out, const SeparatorSet& is_separator) {
  while (*p != '\0' && is_separator(*p)) ++p;
  char quote = '\0';
  if (*p == '"' || *p == '\'') quote = *p++;
  bool copied = false;
  bool at_end = false;
  for (;;) {
    char c = *p;
    if (c == '\0') {
      at_end = true;
      break;
    }
    if (c == '\\' && p[1] != '\0') {
      *out++ = p[1];
      p += 2;
    } else if (quote != '\0' && c == quote) {
      ++p;
      break;
    } else if (is_separator(c)) {
      ++p;
      break;
    } else {
      *out++ = c;
      ++p;
    }
    copied = true;
  }
  *out = '\0';
  if (!copied && at_end) return nullptr;
  return p;
}

}  // namespace

long read_text_line(std::FILE* file, char* buffer, int size) {
  long length = 0;
  long stored_limit = size > 0 ? size - 1 : 0;
  int c;
  bool any = false;
  while ((c = getc_unlocked(file)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (c == '\r') {
      // CR LF ends a line as LF does; a lone CR is an ordinary character.
      int next = getc_unlocked(file);
      if (next == '\n') break;
      if (next != EOF) ungetc(next, file);
    }
    if (length < stored_limit) buffer[length] = static_cast<char>(c);
    ++length;
  }
  if (size > 0) buffer[length < stored_limit ? length : stored_limit] = '\0';
  if (!any) return -1;
  return length;
}

const char* next_word(const char* text, char* out, const char* separators) {
  return take_word(text, out, SeparatorSet(separators));
}

int16_t split_words(const char* text, char* out, char** words, int16_t max_words,
                    const char* separators) {
  SeparatorSet is_separator(separators);
  int16_t count = 0;
  const char* p = text;
  while (count < max_words) {
    p = take_word(p, out, is_separator);
    if (p == nullptr) break;
    words[count++] = out;
    out += std::strlen(out) + 1;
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
