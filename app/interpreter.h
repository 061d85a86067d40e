// The data-file interpreter: the command table and the line loop.
#pragma once

#include <cstdint>

using CommandHandler = int16_t (*)(int16_t count, char** words);

struct CommandEntry {
  const char* name;
  const char* help;
  CommandHandler handler;
};

constexpr int kMaxWords = 20;

extern const CommandEntry commands[];  // 24 rows, then a row of nulls
extern int16_t current_command;        // row of the handler that is running
extern int16_t word_count;             // words of the current line
extern char* words[kMaxWords];         // the words of the current line

/// Reads a data file and runs each of its lines. Returns 1 when the whole file was read, 0 when it
/// cannot be opened or a handler stopped the run.
int16_t parse_data(const char* file_name);
