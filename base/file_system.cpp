/*
 * Each method hands its arguments to one system call, except write_all, which loops over the
 * virtual write and so meets an override's failures too.
 */
#include "base/file_system.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

int FileSystem::open_at(int folder, const char* name, int flags, mode_t mode) {
  return ::openat(folder, name, flags, mode);
}

ssize_t FileSystem::write(int fd, const void* data, std::size_t size) {
  return ::write(fd, data, size);
}

int FileSystem::sync(int fd) {
  return ::fsync(fd);
}

int FileSystem::change_mode(int fd, mode_t mode) {
  return ::fchmod(fd, mode);
}

int FileSystem::make_folder_at(int folder, const char* name, mode_t mode) {
  return ::mkdirat(folder, name, mode);
}

int FileSystem::rename_at(int from_folder, const char* from, int to_folder, const char* to,
                          unsigned flags) {
  return ::renameat2(from_folder, from, to_folder, to, flags);
}

int FileSystem::remove_at(int folder, const char* name, int flags) {
  return ::unlinkat(folder, name, flags);
}

bool FileSystem::write_all(int fd, const void* data, std::size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, at, size);
    if (n < 0) {
      // Interrupted before any byte was taken: `at` and `size` still hold, so the same write is
      // repeated.
      if (errno == EINTR) continue;
      return false;
    }
    // A return of 0 sets no errno, and retrying it could loop forever.
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    // With 10 bytes asked and 4 taken, the next write gets the 6 from offset 4.
    at += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}
