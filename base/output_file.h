// Output files that are either written completely or left as they were.
#pragma once

#include <cerrno>
#include <cstdio>
#include <string>

#include "base/file_identity.h"
#include "base/file_system.h"
#include "base/temporary_files.h"

/// An output file. A regular file, or a name not taken yet, is written into a new temporary file
/// in the same folder, which replaces it only once it is complete; a symbolic link keeps pointing
/// where it pointed. Anything else (a device, a FIFO, a terminal) is written in place. A regular
/// file is never written in place: when no temporary file can be made beside it, it is left alone.
class OutputFile {
 public:
  enum class Opening {
    kOpened,
    kNotOpened,    // the name cannot be written (no such folder, no permission)
    kNoTemporary,  // a file is there, but no temporary file can be made beside it
  };

  /// The temporary file is kept in `temporaries` while it exists; a finished file is synced
  /// through `fs` (the system's own when none is given) before it is put in place.
  explicit OutputFile(TemporaryFiles& temporaries) : temporaries_(temporaries), fs_(system_) {}
  OutputFile(TemporaryFiles& temporaries, FileSystem& fs) : temporaries_(temporaries), fs_(fs) {}
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  /// Removes the temporary file of an output that was not committed.
  ~OutputFile();

  /// Opens the output; when it is not opened, errno tells why.
  Opening open(const char* name);
  std::FILE* stream() const { return file_; }
  /// Finishes the output: closes it and puts it in place. False when any write failed; the file
  /// that was there before is then left as it was.
  bool commit();

 private:
  TemporaryFiles& temporaries_;
  FileSystem system_;
  FileSystem& fs_;
  std::FILE* file_ = nullptr;
  TemporaryFiles::File temporary_;  // not held when writing in place
  std::string target_name_;         // the name of the file it replaces, in the same folder
};

/// Writes the line that says why an output was refused.
void report_output_clash(std::FILE* err, const char* who, const char* name, const char* why);

/// Writes the line that says an existing file was kept since no temporary file could be made
/// beside it; `reason` is the errno of the attempt.
void report_no_temporary(std::FILE* err, const char* who, const char* name, int reason);

/// Writes an output file through `write(stream)` unless the name clashes with a file of this run.
/// A file that cannot be opened (or clashes) is reported on `err` with `cannot_open` and true is
/// returned: the run goes on. A file that is kept since no temporary file can be made beside it,
/// and a failed write, are reported (the second with `cannot_write`) and false is returned. Both
/// messages are printf formats taking the file name.
template <typename Write>
bool write_output_file(FileRegistry& files, TemporaryFiles& temporaries, std::FILE* err,
                       const char* name, const char* who, const char* cannot_open,
                       const char* cannot_write, Write write) {
  if (const char* why = files.output_clash(name)) {
    std::fprintf(err, cannot_open, name);
    report_output_clash(err, who, name, why);
    return true;
  }
  OutputFile file(temporaries);
  switch (file.open(name)) {
    case OutputFile::Opening::kOpened:
      break;
    case OutputFile::Opening::kNotOpened:
      std::fprintf(err, cannot_open, name);
      return true;
    case OutputFile::Opening::kNoTemporary: {
      int reason = errno;
      std::fprintf(err, cannot_open, name);
      report_no_temporary(err, who, name, reason);
      return false;
    }
  }
  write(file.stream());
  if (!file.commit()) {
    std::fprintf(err, cannot_write, name);
    return false;
  }
  files.note_output(name);
  return true;
}
