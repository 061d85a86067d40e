// The line loop shared by the statistics and position file readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "base/diagnostics.h"
#include "base/plain_line.h"
#include "base/words.h"

constexpr int kWeeklyLineSize = 200;  // 199 characters of a line are used
constexpr int kWeeklyMaxTokens = 50;

/// Reads a weekly file line by line, the error location's line numbering the lines from 1. Each
/// line is offered first to fast(n, words) where it stands in the read block, when it is a line of
/// plain words as scan_plain_words finds them (at most 199 characters, at most 50 words). When
/// fast returns false, having changed nothing, or the line does not lie whole in a read block, it
/// is split into at most 50 tokens separated by blanks, tabs and commas and goes to
/// take(n, tokens). The token list has room for one more token, which a data line without a first
/// name needs.
template <typename Fast, typename Take>
void read_weekly_lines(std::FILE* file, Diagnostics& diag, Fast fast, Take take) {
  char line[kWeeklyLineSize];
  char* tokens[kWeeklyMaxTokens + 1];
  PlainWords words;
  diag.line = 1;
  LineReader reader(file);
  for (;;) {
    const char* text;
    std::size_t available;
    if (reader.rest(&text, &available)) {
      std::size_t consumed;
      int n = scan_plain_words(text, available, kWeeklyLineSize - 1, words, kWeeklyMaxTokens,
                               &consumed);
      if (n >= 0 && fast(n, static_cast<const PlainWords&>(words))) {
        reader.consume(consumed);
        ++diag.line;
        continue;
      }
    }
    if (reader.next(line, kWeeklyLineSize) < 0) break;
    take(split_words(line, line, tokens, kWeeklyMaxTokens, " \t,"), tokens);
    ++diag.line;
  }
}
