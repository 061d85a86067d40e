#include "serve/league/league_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "serve/state/secrets.h"

namespace serve {

bool read_all(int fd, std::string* out) {
  out->clear();
  char block[1 << 16];
  for (off_t at = 0;;) {
    ssize_t got = ::pread(fd, block, sizeof block, at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    out->append(block, static_cast<std::size_t>(got));
    at += got;
  }
}

namespace {

int64_t mtime_ns_of(const struct stat& info) {
  return static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

// The whole of the file at `path`, with its size and time as fstat gives them on the descriptor
// it was read through; false with the reason in *error. Opened without blocking, so that a FIFO
// put at the path is refused at once instead of holding the caller until a writer comes.
bool read_file(const std::string& path, DataFile* out, std::string* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  struct stat info;
  if (fstat(fd, &info) != 0) {
    *error = path + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    *error = path + " is not a regular file";
    ::close(fd);
    return false;
  }
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  if (!read_all(fd, &bytes)) {
    *error = path + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  ::close(fd);
  out->path = path;
  out->size = static_cast<int64_t>(bytes.size());
  out->mtime_ns = mtime_ns_of(info);
  out->sha256 = sha256_hex(bytes);
  out->bytes = std::move(bytes);
  return true;
}

}  // namespace

bool read_data_files(const LeagueFiles& files, std::vector<DataFile>* out, std::string* error) {
  std::vector<DataFile> read(files.paths.size());
  for (std::size_t i = 0; i < files.paths.size(); ++i) {
    if (!read_file(files.paths[i], &read[i], error)) return false;
  }
  *out = std::move(read);
  return true;
}

bool data_file_changed(const DataFile& known) {
  struct stat info;
  if (::stat(known.path.c_str(), &info) != 0) return true;
  if (static_cast<int64_t>(info.st_size) != known.size || mtime_ns_of(info) != known.mtime_ns) {
    return true;
  }
  DataFile now;
  std::string error;
  if (!read_file(known.path, &now, &error)) return true;
  return now.sha256 != known.sha256;
}

}  // namespace serve
