// The line loop shared by the statistics and position file readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/diagnostics.h"
#include "base/line_scan.h"
#include "base/words.h"

constexpr int kWeeklyLineSize = 200;  // 199 characters of a line are used
constexpr int kWeeklyMaxTokens = 50;

/// The words of a line the general splitter took apart, as the line scanner's words are given:
/// word i as a span.
struct SplitWords {
  char* const* tokens;
  WordSpan operator[](int i) const { return {tokens[i], std::strlen(tokens[i])}; }
};

/// Reads a weekly file line by line, the error location's line numbering the lines from 1. While
/// in_data() is true, a line with words is a data line and goes to data(n, words), its words each
/// followed by at least 16 readable bytes: PlainWords where the line scanner takes the line where
/// it stands in the read block (with `quick_lines`, for a line of at most 199 characters and 50
/// plain words), else SplitWords of the general splitter. Every other line is split into at most
/// 50 tokens separated by blanks, tabs and commas and goes to take(n, tokens).
template <typename InData, typename Data, typename Take>
void read_weekly_lines(std::FILE* file, Diagnostics& diag, bool quick_lines, InData in_data,
                       Data data, Take take) {
  // Past the line, room for what the scanner's word reading may look at.
  char line[kWeeklyLineSize + kReadSlack] = {};
  char* tokens[kWeeklyMaxTokens];
  PlainWords words;
  diag.line = 1;
  LineReader reader(file);
  for (;;) {
    const char* text;
    std::size_t available;
    if (quick_lines && in_data() && reader.rest(&text, &available)) {
      std::size_t consumed;
      int n = scan_plain_words(text, available, kWeeklyLineSize - 1, words, kWeeklyMaxTokens,
                               &consumed);
      if (n > 0) {
        data(n, static_cast<const PlainWords&>(words));
        reader.consume(consumed);
        ++diag.line;
        continue;
      }
    }
    if (reader.next(line, kWeeklyLineSize) < 0) break;
    int16_t n = split_words(line, line, tokens, kWeeklyMaxTokens, " \t,");
    if (n > 0 && in_data()) {
      data(n, SplitWords{tokens});
    } else {
      take(n, tokens);
    }
    ++diag.line;
  }
}
