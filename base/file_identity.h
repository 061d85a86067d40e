// The identity of files (device and inode), so that an output can be kept from replacing a file
// the run reads, the other output, or standard output.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

/// The identity of the file a name leads to (symbolic links followed); false when none exists.
bool identity_of(const char* name, FileIdentity* out);

/// The identity of standard output when it is a regular file; false otherwise.
bool regular_standard_output(FileIdentity* out);

/// The files of one run: those it reads and the outputs it has written.
class FileRegistry {
 public:
  /// Remembers a stream the run reads. When it is the file standard output writes to, writes a
  /// message and ends the run at once with status 1: a report would be appended to its input.
  void note_input(std::FILE* stream, const char* name);
  /// Remembers an output file the run has written completely.
  void note_output(const char* name);
  /// Why an output may not be written to `name`: "is a file this run reads", "is the other output
  /// of this run" or "is the standard output of this run"; nullptr when it may.
  const char* output_clash(const char* name) const;
  /// The names the run's inputs were opened by, each once, in the order they were first read.
  const std::vector<std::string>& input_names() const { return input_names_; }

 private:
  std::vector<FileIdentity> inputs_;
  std::vector<std::string> input_names_;
  std::vector<FileIdentity> outputs_;
};
