// The data-file interpreter: the command table and the line loop.
#pragma once

#include <cstdint>

#include "app/command_context.h"

constexpr int kMaxWords = 20;

/// The 24 commands, in the order of the byte values of their names, then a row of nulls.
extern const CommandEntry commands[];

/// Reads data files into one season, one command per line.
class Interpreter {
 public:
  Interpreter(Season& season, Diagnostics& diag, FileRegistry& files)
      : context_{season, diag, files} {}

  /// Reads a data file and runs each of its lines. Returns 1 when the whole file was read, 0
  /// when it cannot be opened or a handler stopped the run.
  int16_t parse_data(const char* file_name);

 private:
  CommandContext context_;
  int16_t word_count_ = 0;
  char* words_[kMaxWords] = {};  // the words of the current line
};
