// Where messages go: the error location (the file being read and its line), the verbosity of the
// traces and the stream they are written to; and the fatal paths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

class Diagnostics {
 public:
  explicit Diagnostics(std::FILE* stream = stderr) : err(stream) {}

  /// Writes "!ERROR!File <file>, Line <line>: <message> <argument>\n".
  void error_line(const char* message, const char* argument) const;
  /// Writes the two usage error lines of a command and returns 1 (go on).
  int16_t usage_error(const char* name, const char* help) const;
  /// True when traces of this level are written.
  bool traces(int level) const { return verbosity >= level; }

  const char* file = "";  // the file whose lines are being read
  int16_t line = 0;       // lines of it read so far
  int16_t verbosity = 0;  // -v level
  std::FILE* err;         // error lines, warnings and traces
};

/// Makes another file the error location for as long as it lives, then gives the old one back.
class LocationScope {
 public:
  LocationScope(Diagnostics& diag, const char* file)
      : diag_(diag), saved_file_(diag.file), saved_line_(diag.line) {
    diag.file = file;
  }
  LocationScope(const LocationScope&) = delete;
  LocationScope& operator=(const LocationScope&) = delete;
  ~LocationScope() {
    diag_.file = saved_file_;
    diag_.line = saved_line_;
  }

 private:
  Diagnostics& diag_;
  const char* saved_file_;
  int16_t saved_line_;
};

/// Writes "<code>: <formatted text>.\n" to standard error and ends the program with status 1.
[[noreturn]] void fatal_error(int code, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

/// Ends the program through fatal_error: `who` could not get `size` bytes for `what`.
[[noreturn]] void allocation_failed(const char* who, const char* what, std::size_t size);
