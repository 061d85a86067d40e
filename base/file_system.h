// The calls through which outputs and sites are written, renamed, synced and removed, so that
// tests can make any one of them fail, or stop the program at it, as a real system may.
#pragma once

#include <sys/types.h>

#include <cstddef>

/// The file system, one call per method, each as the system call of that name: -1 with errno
/// set on failure. Names are relative to the folder open on `folder` (AT_FDCWD for the current
/// folder). It holds no state: the system's own is a plain FileSystem, and a test derives from it
/// and overrides the calls it wants to fail.
class FileSystem {
 public:
  FileSystem() = default;
  FileSystem(const FileSystem&) = delete;
  FileSystem& operator=(const FileSystem&) = delete;
  virtual ~FileSystem() = default;

  /// openat(2).
  virtual int open_at(int folder, const char* name, int flags, mode_t mode);
  /// write(2).
  virtual ssize_t write(int fd, const void* data, std::size_t size);
  /// fsync(2).
  virtual int sync(int fd);
  /// fchmod(2).
  virtual int change_mode(int fd, mode_t mode);
  /// mkdirat(2).
  virtual int make_folder_at(int folder, const char* name, mode_t mode);
  /// renameat2(2): `flags` 0, RENAME_NOREPLACE or RENAME_EXCHANGE.
  virtual int rename_at(int from_folder, const char* from, int to_folder, const char* to,
                        unsigned flags);
  /// unlinkat(2): `flags` 0 or AT_REMOVEDIR.
  virtual int remove_at(int folder, const char* name, int flags);

  /// Writes all of `size` bytes, going on after a short write; false with errno set (ENOSPC for
  /// a write that took nothing) when it cannot.
  bool write_all(int fd, const void* data, std::size_t size);
};
