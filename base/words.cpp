#include "base/words.h"

#include <sys/types.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Each byte value of a separator set is ordinary, a separator, or one that needs a closer look
// (the end of the text, a backslash, a quote). Bytes 128 to 255 are ordinary unless listed.
enum CharClass : unsigned char { kOrdinary, kSeparator, kSpecial };

struct SeparatorSet {
  CharClass of[256] = {};
  constexpr explicit SeparatorSet(const char* separators) {
    for (const char* s = separators; *s != '\0'; ++s)
      of[static_cast<unsigned char>(*s)] = kSeparator;
    for (unsigned char special : {'\0', '\\', '"', '\''}) of[special] = kSpecial;
  }
  CharClass operator()(char c) const { return of[static_cast<unsigned char>(c)]; }
};

// The two separator sets of the data files and of the weekly files, built when compiling.
constexpr SeparatorSet kCommandSeparators(" \t,:");
constexpr SeparatorSet kWeeklySeparators(" \t,");

// Calls use(set) with the table of a separator set: one of the two above, or one built for the
// call.
template <typename Use>
auto with_separator_set(const char* separators, Use use) {
  if (std::strcmp(separators, " \t,") == 0) return use(kWeeklySeparators);
  if (std::strcmp(separators, " \t,:") == 0) return use(kCommandSeparators);
  const SeparatorSet built(separators);
  return use(built);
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
  // Without a word nothing is written: splitting in place, `out` may then stand past the text.
  if (at_end && p == word_start) return nullptr;
  *out = '\0';
  *end = out;
  return p;
}

}  // namespace

LineReader::LineReader(std::FILE* file, std::size_t block_size)
    : file_(file),
      block_size_(block_size > 0 ? block_size : 1),
      // Left as it is: only what a read fills, and the slack after it, is ever looked at.
      block_(new char[block_size_ + kReadSlack]) {}

bool LineReader::refill() {
  begin_ = 0;
  end_ = std::fread(block_.get(), 1, block_size_, file_);
  std::memset(block_.get() + end_, 0, kReadSlack);
  return end_ > 0;
}

long LineReader::next(char* buffer, int size) {
  const std::size_t room = size > 0 ? static_cast<std::size_t>(size - 1) : 0;
  std::size_t kept = 0;
  std::size_t length = 0;
  char last = '\0';  // the line's last character so far
  bool any = false;
  bool line_feed = false;
  while (begin_ < end_ || refill()) {
    any = true;
    const char* start = block_.get() + begin_;
    std::size_t available = end_ - begin_;
    const char* feed = static_cast<const char*>(std::memchr(start, '\n', available));
    std::size_t taken = feed != nullptr ? static_cast<std::size_t>(feed - start) : available;
    std::size_t copied = std::min(taken, room - kept);
    std::memcpy(buffer + kept, start, copied);
    kept += copied;
    length += taken;
    if (taken > 0) last = start[taken - 1];
    begin_ += taken;
    if (feed != nullptr) {
      ++begin_;
      line_feed = true;
      break;
    }
  }
  if (!any) {
    if (size > 0) buffer[0] = '\0';
    return -1;
  }
  // CR LF ends a line as LF does; a lone CR is an ordinary character.
  if (line_feed && last == '\r') {
    --length;
    kept = std::min(kept, length);
  }
  if (size > 0) buffer[kept] = '\0';
  return static_cast<long>(length);
}

bool LineReader::rest(const char** text, std::size_t* length) {
  if (begin_ >= end_ && !refill()) return false;
  *text = block_.get() + begin_;
  *length = end_ - begin_;
  return true;
}

namespace {

int16_t split_with(const char* text, char* out, char** words, int16_t max_words,
                   const SeparatorSet& class_of) {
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

}  // namespace

int16_t split_words(const char* text, char* out, char** words, int16_t max_words,
                    const char* separators) {
  return with_separator_set(separators, [&](const SeparatorSet& set) {
    return split_with(text, out, words, max_words, set);
  });
}

long read_words(LineReader& reader, char* buffer, int size, int16_t* count, char** words,
                int16_t max_words, const char* separators) {
  long length = reader.next(buffer + 1, size - 1);
  *count = 0;
  if (length < 0) return length;
  *count = split_words(buffer + 1, buffer, words, max_words, separators);
  return length;
}
