// The line loop shared by the statistics and position file readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "base/diagnostics.h"
#include "base/words.h"

constexpr int kWeeklyLineSize = 200;  // 199 characters of a line are used
constexpr int kWeeklyMaxTokens = 50;

/// Reads a weekly file line by line, splits each line into at most 50 tokens separated by blanks,
/// tabs and commas, and calls take(n, tokens) with the error location's line numbering the lines
/// from 1. The
/// token list has room for one more token, which a data line without a first name needs.
template <typename Take>
void read_weekly_lines(std::FILE* file, Diagnostics& diag, Take take) {
  char line[kWeeklyLineSize];
  char* tokens[kWeeklyMaxTokens + 1];
  diag.line = 1;
  LineReader reader(file);
  while (reader.next(line, kWeeklyLineSize) >= 0) {
    take(split_words(line, line, tokens, kWeeklyMaxTokens, " \t,"), tokens);
    ++diag.line;
  }
}

/// The same, offering each line first to fast(text, length) where it stands in the read block:
/// the line's characters without its end (at most 199) when it lies whole in the block. When fast
/// returns false, having changed nothing, the line goes to take as above.
template <typename Fast, typename Take>
void read_weekly_lines(std::FILE* file, Diagnostics& diag, Fast fast, Take take) {
  char line[kWeeklyLineSize];
  char* tokens[kWeeklyMaxTokens + 1];
  diag.line = 1;
  LineReader reader(file);
  for (;;) {
    const char* text;
    std::size_t length;
    if (reader.peek(&text, &length)) {
      // A CR before the line feed is not part of the line.
      if (length > 0 && text[length - 1] == '\r') --length;
      if (length < kWeeklyLineSize && fast(text, length)) {
        reader.skip_peeked();
        ++diag.line;
        continue;
      }
    }
    if (reader.next(line, kWeeklyLineSize) < 0) break;
    take(split_words(line, line, tokens, kWeeklyMaxTokens, " \t,"), tokens);
    ++diag.line;
  }
}
