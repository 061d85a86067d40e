// The data-file interpreter: the command table and the line loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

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
  /// Reads a data file's text from memory as parse_data reads the file; `file_name` is the name
  /// error lines give, and the text is not noted among the files the run reads. Returns 1 when
  /// the whole text was read, 0 when it cannot be read or a handler stopped the run.
  int16_t parse_text(const char* file_name, const char* bytes, std::size_t size);
  /// Runs `text` as the next line of the file read last (its line number one more than the last
  /// one's), split and dispatched as a line of the file. Returns 0 when its handler stopped the
  /// run, else 1.
  int16_t run_line(const char* text);

 private:
  // Reads every line of `file` (named `file_name`) and closes it; reports the open's failure
  // (errno says why) when `file` is nullptr.
  int16_t parse_stream(const char* file_name, std::FILE* file);
  // Counts the line just split into words_ and runs its command; 0 when its handler stopped.
  int16_t dispatch();

  CommandContext context_;
  int16_t word_count_ = 0;
  char* words_[kMaxWords] = {};  // the words of the current line
};
