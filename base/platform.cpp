/*
 * Thin wrappers over stdio and POSIX calls that report failure through their return value;
 * run_program instead turns std::bad_alloc into a fatal error.
 */
#include "base/platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "base/diagnostics.h"
#include "base/file_identity.h"

std::FILE* open_text_file(const char* name, FileRegistry& files) {
  std::FILE* file = std::fopen(name, "r");
  if (file == nullptr) return nullptr;
  // A folder opens on this system but reads as nothing; refuse it like any unreadable file.
  struct stat info;
  if (fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(file);
    // Set after fclose, which may itself change errno.
    errno = EISDIR;
    return nullptr;
  }
  files.note_input(file, name);
  return file;
}

int run_program(int argc, char** argv, int (*body)(int, char**), const char* who,
                const char* what) {
  fill_standard_descriptors();
  try {
    return body(argc, argv);
  } catch (const std::bad_alloc&) {
    fatal_error(2, "%s: Error allocating memory for %s", who, what);
  }
}

void fill_standard_descriptors() {
  // Ascending order matters: with 0 and 1 both closed, the first open lands on 0 and the next on
  // 1.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free descriptor is this one.
    int opened = ::open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != fd) ::close(opened);
  }
}

bool file_exists(const char* name) {
  struct stat info;
  return stat(name, &info) == 0;
}

long free_memory_bytes() {
  struct sysinfo info;
  if (sysinfo(&info) != 0) return 0;
  // freeram counts units of mem_unit bytes, hence the product; a result of 0 can also mean that
  // sysinfo failed.
  return static_cast<long>(info.freeram * info.mem_unit);
}
