// Output files that are either written completely or left as they were.
#pragma once

#include <cstdio>
#include <string>

#include "base/file_identity.h"

/// An output file. A regular file, or a name not taken yet, is written into a new temporary file
/// in the same folder, which replaces it only once it is complete; a symbolic link keeps pointing
/// where it pointed. Anything else (a device, a FIFO, a terminal) is written in place.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  /// Removes the temporary file of an output that was not committed.
  ~OutputFile();

  /// Opens the output; false, with errno set, when it cannot be opened for writing.
  bool open(const char* name);
  std::FILE* stream() const { return file_; }
  /// Finishes the output: closes it and puts it in place. False when any write failed; the file
  /// that was there before is then left as it was.
  bool commit();

 private:
  std::FILE* file_ = nullptr;
  std::string target_;     // the file the name resolves to
  std::string temporary_;  // empty when writing in place
};

/// Writes the line that says why an output was refused.
void report_output_clash(std::FILE* err, const char* who, const char* name, const char* why);

/// Writes an output file through `write(stream)` unless the name clashes with a file of this run.
/// A file that cannot be opened (or clashes) is reported on `err` with `cannot_open` and true is
/// returned: the run goes on. A failed write is reported with `cannot_write` and false is
/// returned. Both messages are printf formats taking the file name.
template <typename Write>
bool write_output_file(FileRegistry& files, std::FILE* err, const char* name, const char* who,
                       const char* cannot_open, const char* cannot_write, Write write) {
  if (const char* why = files.output_clash(name)) {
    std::fprintf(err, cannot_open, name);
    report_output_clash(err, who, name, why);
    return true;
  }
  OutputFile file;
  if (!file.open(name)) {
    std::fprintf(err, cannot_open, name);
    return true;
  }
  write(file.stream());
  if (!file.commit()) {
    std::fprintf(err, cannot_write, name);
    return false;
  }
  files.note_output(name);
  return true;
}
