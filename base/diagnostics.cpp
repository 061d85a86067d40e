/*
 * Formats error lines with the current file and line, and ends the program on fatal errors;
 * allocation_failed goes through fatal_error, so both exit with status 1.
 */
#include "base/diagnostics.h"

#include <cstdarg>
#include <cstdlib>

void Diagnostics::error_line(const char* message, const char* argument) const {
  // One call: an unbuffered stream then takes the whole line in one write.
  std::fprintf(err, "!ERROR!File %s, Line %d: %s %s\n", file, line, message, argument);
}

int16_t Diagnostics::usage_error(const char* name, const char* help) const {
  // The message ends in a line feed, so the command's name goes on the next output line.
  error_line("Not enough paramters.  Usage:\n", name);
  error_line(" ", help);
  return 1;
}

void fatal_error(int code, const char* format, ...) {
  // Longer text is cut to 255 characters.
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::fprintf(stderr, "%d: %s.\n", code, text);
  std::fflush(stdout);
  std::exit(1);
}

void allocation_failed(const char* who, const char* what, std::size_t size) {
  fatal_error(2, "%s: Error allocating %d bytes for %s", who, static_cast<int>(size), what);
}
