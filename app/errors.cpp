/*
 * Writes located error lines to standard error and ends the program on failures it cannot go on
 * from. The location comes from two globals, so a line names whatever file and line were stored
 * there last.
 */
#include "app/errors.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "app/interpreter.h"

const char* current_file = "";
int16_t current_line = 0;

void error_line(const char* message, const char* argument) {
  std::fprintf(stderr, "!ERROR!File %s, Line %d: ", current_file, current_line);
  std::fprintf(stderr, "%s %s\n", message, argument);
}

int16_t usage_error() {
  const CommandEntry& row = commands[current_command];
  error_line("Not enough paramters.  Usage:\n", row.name);
  error_line(" ", row.help);
  return 1;
}

void fatal_error(int code, const char* format, ...) {
  // vsnprintf cuts longer text to 255 characters and a closing null.
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::fprintf(stderr, "%d: %s.\n", code, text);
  std::fflush(stdout);
  std::exit(1);
}

void* must_alloc(const char* who, const char* what, std::size_t size) {
  void* block = std::calloc(1, size);
  if (block == nullptr) {
    fatal_error(2, "%s: Error allocating %d bytes for %s", who, static_cast<int>(size), what);
  }
  return block;
}
