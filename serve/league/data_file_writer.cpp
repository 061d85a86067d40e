#include "serve/league/data_file_writer.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sodium.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <utility>

#include "serve/league/league_files.h"
#include "serve/state/secrets.h"

namespace serve {

namespace {

// Closes a descriptor when it goes, which also gives its lock back.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string reason(const char* what, int error) {
  return std::string(what) + ": " + std::strerror(error);
}

// While it lives, SIGXFSZ is blocked for this thread, so that a write past the file size limit
// fails with EFBIG instead of ending the server; the signal such a write leaves pending is taken
// back before the thread's mask is restored.
class FileSizeSignalHeld {
 public:
  FileSizeSignalHeld() {
    sigemptyset(&signal_);
    sigaddset(&signal_, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &signal_, &before_);
  }
  ~FileSizeSignalHeld() {
    const timespec now{0, 0};
    while (sigtimedwait(&signal_, nullptr, &now) == SIGXFSZ) {
    }
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  FileSizeSignalHeld(const FileSizeSignalHeld&) = delete;
  FileSizeSignalHeld& operator=(const FileSizeSignalHeld&) = delete;

 private:
  sigset_t signal_;
  sigset_t before_;
};

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Cuts the file back to `size` bytes and syncs it; the reason of a failure added to *error.
void cut_back(int fd, off_t size, std::string* error) {
  if (::ftruncate(fd, size) != 0) {
    *error += "; " + reason("cutting the file back failed", errno);
    return;
  }
  if (::fsync(fd) != 0) *error += "; " + reason("syncing the file cut back failed", errno);
}

}  // namespace

std::string append_target_problem(const std::string& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    return path + " is a symbolic link: name the file it leads to, which moves are appended to";
  }
  return "";
}

std::string with_line(const std::string& old_bytes, const std::string& line) {
  std::string bytes = old_bytes;
  if (!bytes.empty() && bytes.back() != '\n') bytes += '\n';
  bytes += line;
  bytes += '\n';
  return bytes;
}

AppendResult append_line(const std::string& path, const std::string& expected_sha,
                         const std::string& line, const AppendHooks& hooks) {
  AppendResult result;
  if (line.find_first_of(std::string("\n\r\0", 3)) != std::string::npos) {
    result.error = "the line holds a line break";
    return result;
  }
  // Read and written through one descriptor, so that what is checked is what is appended to.
  // Opened without blocking (a FIFO at the path must not hold the approval), and refused before
  // anything else unless it is a regular file.
  Descriptor file(::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (file.get() < 0) {
    result.error = reason(path.c_str(), errno);
    return result;
  }
  struct stat info;
  if (::fstat(file.get(), &info) != 0) {
    result.error = reason(path.c_str(), errno);
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.error = path + " is not a regular file";
    return result;
  }
  while (::flock(file.get(), LOCK_EX) != 0) {
    if (errno != EINTR) {
      result.error = reason("locking the data file failed", errno);
      return result;
    }
  }
  std::string old_bytes;
  if (!read_all(file.get(), &old_bytes)) {
    result.error = reason("reading the data file failed", errno);
    return result;
  }
  result.sha_before = sha256_hex(old_bytes);
  if (result.sha_before != expected_sha) {
    result.changed_since = true;
    result.error = "the data file changed since the move was checked";
    return result;
  }

  const std::string expected = with_line(old_bytes, line);
  const std::string added = expected.substr(old_bytes.size());
  const auto old_size = static_cast<off_t>(old_bytes.size());
  // A failure cuts the file written back to its old length, whether or not it is still at the
  // path.
  auto fail = [&](std::string error) {
    result.error = std::move(error);
    cut_back(file.get(), old_size, &result.error);
    return result;
  };
  auto replaced = [&] {
    result.changed_since = true;
    return fail("another file took its place at " + path);
  };
  {
    FileSizeSignalHeld held;
    ssize_t written = ::write(file.get(), added.data(), added.size());
    if (written < 0 || static_cast<std::size_t>(written) != added.size()) {
      return fail(written < 0 ? reason("writing the data file failed", errno)
                              : std::string("writing the data file stopped short"));
    }
  }
  if (::fsync(file.get()) != 0) return fail(reason("syncing the data file failed", errno));
  if (hooks.after_sync) hooks.after_sync();

  // An editor that saves by renaming a new file over the path may have done so since the open,
  // leaving the line in a file no longer at the path. The link itself is looked at, and the
  // file is read back through the path, so that what is reported is what the path holds.
  struct stat written_info;
  if (::fstat(file.get(), &written_info) != 0) {
    return fail(reason("reading the data file back failed", errno));
  }
  struct stat at_path;
  if (::lstat(path.c_str(), &at_path) != 0 || !same_file(at_path, written_info)) return replaced();
  Descriptor again(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (again.get() < 0) {
    if (errno == ENOENT || errno == ELOOP) return replaced();
    return fail(reason("reading the data file back failed", errno));
  }
  if (::fstat(again.get(), &at_path) != 0) {
    return fail(reason("reading the data file back failed", errno));
  }
  if (!same_file(at_path, written_info)) return replaced();
  std::string now;
  if (!read_all(again.get(), &now)) return fail(reason("reading the data file back failed", errno));
  if (now != expected) {
    // Another writer, one that takes no lock, wrote to the file too: what it left is its own,
    // and cutting the file back would lose it.
    result.changed_since = true;
    result.error =
        "another writer wrote to it; it is left as that writer left it, perhaps with "
        "the line";
    return result;
  }
  result.ok = true;
  result.sha_after = sha256_hex(now);
  return result;
}

bool holds_appended(const std::string& bytes, const std::string& sha_before,
                    const std::string& line) {
  unsigned char wanted[crypto_hash_sha256_BYTES];
  std::size_t wanted_size = 0;
  if (sodium_hex2bin(wanted, sizeof wanted, sha_before.data(), sha_before.size(), nullptr,
                     &wanted_size, nullptr) != 0 ||
      wanted_size != sizeof wanted) {
    return false;
  }
  const std::string added = line + '\n';
  // The old file ends at the start, after a line feed, or before the line feed append_line()
  // put after a file that lacked one. The bytes are hashed once, in order; the state is copied
  // and finished only where the line follows such an end.
  crypto_hash_sha256_state state;
  crypto_hash_sha256_init(&state);
  std::size_t hashed = 0;
  for (std::size_t end = 0; end <= bytes.size(); ++end) {
    std::size_t line_at;
    if (end == 0 || bytes[end - 1] == '\n') {
      line_at = end;
    } else if (end < bytes.size() && bytes[end] == '\n') {
      line_at = end + 1;
    } else {
      continue;
    }
    if (bytes.compare(line_at, added.size(), added) != 0) continue;
    crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(bytes.data()) + hashed,
                              end - hashed);
    hashed = end;
    crypto_hash_sha256_state prefix = state;
    unsigned char hash[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&prefix, hash);
    if (std::memcmp(hash, wanted, sizeof hash) == 0) return true;
  }
  return false;
}

std::string current_sha(const std::string& path) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (file.get() < 0) return "";
  struct stat info;
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return "";
  std::string bytes;
  if (!read_all(file.get(), &bytes)) return "";
  return sha256_hex(bytes);
}

}  // namespace serve
