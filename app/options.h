// Command-line option scanning.
#pragma once

#include <cstdint>

constexpr int kOptionsEnd = -1;

extern int opt_index;          // next argument to look at; starts at 1
extern const char* opt_value;  // value text of the last value option, or nullptr

/// Returns the next option letter, '?' after writing an error message, or kOptionsEnd.
int next_option(int argc, char** argv);

/// Writes the usage text to standard error.
void usage();
