#include "app/platform.h"

#include <sys/stat.h>
#include <sys/sysinfo.h>

#include <cerrno>

std::FILE* open_text_file(const char* name) {
  std::FILE* file = std::fopen(name, "r");
  if (file == nullptr) return nullptr;
  // A folder opens on this system but reads as nothing; refuse it like any unreadable file.
  struct stat info;
  if (fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(file);
    errno = EISDIR;
    return nullptr;
  }
  return file;
}

namespace {

// One large stream buffer for the weekly files, which run to megabytes and are read one at a time.
char weekly_buffer[1 << 18];
std::FILE* weekly_owner = nullptr;

}  // namespace

std::FILE* open_weekly_file(const char* name) {
  std::FILE* file = open_text_file(name);
  if (file != nullptr && weekly_owner == nullptr &&
      std::setvbuf(file, weekly_buffer, _IOFBF, sizeof weekly_buffer) == 0) {
    weekly_owner = file;
  }
  return file;
}

void close_weekly_file(std::FILE* file) {
  std::fclose(file);
  if (file == weekly_owner) weekly_owner = nullptr;
}

bool file_exists(const char* name) {
  struct stat info;
  return stat(name, &info) == 0;
}

long free_memory_bytes() {
  struct sysinfo info;
  if (sysinfo(&info) != 0) return 0;
  return static_cast<long>(info.freeram * info.mem_unit);
}
