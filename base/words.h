// Line reading and word splitting for data, statistics and position files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

/// Reads the lines of a stream in blocks. The stream is read ahead, so only the reader may read it.
class LineReader {
 public:
  explicit LineReader(std::FILE* file, std::size_t block_size = 1 << 16);
  /// As read_text_line.
  long next(char* buffer, int size);
  /// The next line where it stands in the block, when a line feed ends it there (a block is read
  /// first when none is left): its characters up to the line feed, a CR before it included. False
  /// when the line runs past the block or the input ends; next() then reads it as always.
  bool peek(const char** text, std::size_t* length);
  /// Moves past the line that the last peek gave.
  void skip_peeked() { begin_ = peeked_end_; }

 private:
  bool refill();
  std::FILE* file_;
  std::vector<char> block_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t peeked_end_ = 0;
};

/// A word of a line: where it starts and how many characters it has.
struct WordSpan {
  const char* text;
  std::size_t length;
};

/// Splits `length` characters (no NUL needed) on blanks, tabs and commas as split_words would
/// with the separators " \t,", when none of the general splitter's rules can apply: -1 when the
/// text holds a quote, an apostrophe, a backslash or a NUL, or more than `max_words` words;
/// otherwise the count.
int split_plain_line(const char* text, std::size_t length, WordSpan* words, int max_words);

/// Reads one line into `buffer` (at most size - 1 characters and a NUL; the rest of the line is
/// dropped). A CR right before the LF is not part of the line. Returns the number of characters
/// the line had, or -1 at end of input.
long read_text_line(std::FILE* file, char* buffer, int size);

/// Takes one word of `text` into `out`; returns the position after it, or nullptr when there is no
/// further word. Quotes open and close words, a backslash protects the next character.
const char* next_word(const char* text, char* out, const char* separators);

/// Splits `text` into at most `max_words` words written one after another into `out` (which may
/// be `text` itself or start one byte before it in the same storage) and points `words` at them;
/// returns the count.
int16_t split_words(const char* text, char* out, char** words, int16_t max_words,
                    const char* separators);

/// Reads one line with read_text_line into buffer + 1 and splits it into buffer; the word count
/// goes to `count`. Returns what read_text_line returned.
long read_words(std::FILE* file, char* buffer, int size, int16_t* count, char** words,
                int16_t max_words, const char* separators);
long read_words(LineReader& reader, char* buffer, int size, int16_t* count, char** words,
                int16_t max_words, const char* separators);
