// Line reading and word splitting for data, statistics and position files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

/// Bytes past the end of a LineReader's block that may be read: the quick line scanner reads
/// sixteen at a time and never uses them.
constexpr std::size_t kReadSlack = 64;

/// Reads the lines of a stream in blocks. The stream is read ahead, so only the reader may read it.
class LineReader {
 public:
  explicit LineReader(std::FILE* file, std::size_t block_size = 1 << 16);
  /// Reads one line into `buffer` (at most size - 1 characters and a NUL; the rest of the line is
  /// dropped). A CR right before the LF is not part of the line. Returns the number of characters
  /// the line had, or -1 at end of input.
  long next(char* buffer, int size);
  /// The unread rest of the block (a block is read first when none is left), followed by
  /// kReadSlack readable bytes that are not part of it. False at the end of input.
  bool rest(const char** text, std::size_t* length);
  /// Moves past `count` bytes of the rest.
  void consume(std::size_t count) { begin_ += count; }

 private:
  bool refill();
  std::FILE* file_;
  std::size_t block_size_;
  std::unique_ptr<char[]> block_;  // block_size_ bytes, then kReadSlack zeros past what was read
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

/// A word of a line: where it starts and how many characters it has.
struct WordSpan {
  const char* text;
  std::size_t length;
};

/// Splits `text` into at most `max_words` words written one after another into `out` (which may
/// be `text` itself or start one byte before it in the same storage) and points `words` at them;
/// returns the count. Quotes open and close words, a backslash protects the next character.
int16_t split_words(const char* text, char* out, char** words, int16_t max_words,
                    const char* separators);

/// Reads one line with reader.next into buffer + 1 and splits it into buffer; the word count goes
/// to `count`. Returns what reader.next returned.
long read_words(LineReader& reader, char* buffer, int size, int16_t* count, char** words,
                int16_t max_words, const char* separators);
