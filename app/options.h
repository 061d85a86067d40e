// Command-line option scanning.
#pragma once

#include <cstdio>

constexpr int kOptionsEnd = -1;

/// Takes the options of a command line one argument at a time.
class OptionScanner {
 public:
  OptionScanner(int argc, char** argv) : argc_(argc), argv_(argv) {}

  /// Returns the next option letter, '?' after writing an error message to `err`, or kOptionsEnd.
  int next(std::FILE* err);
  /// Next argument to look at; after the options, the first data file.
  int index() const { return index_; }
  /// Value text of the last value option, or nullptr.
  const char* value() const { return value_; }

 private:
  int argc_;
  char** argv_;
  int index_ = 1;
  const char* value_ = nullptr;
};

/// Writes the usage text.
void usage(std::FILE* err);
