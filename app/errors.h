// The error-line writer and the fatal paths every command and reader shares.
#pragma once

#include <cstddef>
#include <cstdint>

/// Error location: the file being read and the number of its lines read so far.
extern const char* current_file;
extern int16_t current_line;

/// Writes "!ERROR!File <file>, Line <line>: <message> <argument>\n" to standard error.
void error_line(const char* message, const char* argument);

/// Writes the two usage error lines of command row `current_command` and returns 1.
int16_t usage_error();

/// Writes "<code>: <formatted text>.\n" to standard error and ends the program with status 1.
[[noreturn]] void fatal_error(int code, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

/// Returns a zero-filled block of `size` bytes, or ends the program through fatal_error.
void* must_alloc(const char* who, const char* what, std::size_t size);
