// The league's data files as the server reads them: their bytes, and what tells a change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace serve {

struct DataFile {
  std::string path;
  std::string bytes;  // the whole file as read
  std::string sha256;
  int64_t size = 0;
  int64_t mtime_ns = 0;
};

struct LeagueFiles {
  std::vector<std::string> paths;  // as named on the command line; the last is appended to
  int16_t weeks = 30;
};

/// Everything the descriptor's file holds, read from its start (pread: the descriptor's offset
/// stays); false with errno set.
bool read_all(int fd, std::string* out);
/// Reads every data file; false with the reason in *error.
bool read_data_files(const LeagueFiles& files, std::vector<DataFile>* out, std::string* error);
/// True when a file's size, time or (when those agree) SHA-256 differs from `known`.
bool data_file_changed(const DataFile& known);

}  // namespace serve
