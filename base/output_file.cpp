#include "base/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace {

// Follows symbolic links from `name` to the file they end at, which need not exist yet.
std::string resolve_links(const char* name) {
  std::string path = name;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
    char link[PATH_MAX];
    ssize_t n = readlink(path.c_str(), link, sizeof link - 1);
    if (n < 0) break;
    link[n] = '\0';
    if (link[0] == '/') {
      path = link;
    } else {
      std::string::size_type slash = path.rfind('/');
      path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + link;
    }
  }
  return path;
}

std::string folder_of(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string base_name(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t creation_mode() {
  mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

OutputFile::~OutputFile() {
  if (file_ != nullptr) std::fclose(file_);
  temporaries_.remove(temporary_);
}

OutputFile::Opening OutputFile::open(const char* name) {
  // The system follows the links itself (those of /proc/self/fd included, which lead to pipes
  // and terminals no path names); a regular file is then found again through its links.
  struct stat info;
  bool exists = stat(name, &info) == 0;
  // A name that leads nowhere the system can follow (a loop of links, a folder that cannot be
  // searched) is not a free name: the last link found must not be replaced.
  if (!exists && errno != ENOENT) return Opening::kNotOpened;
  if (exists && !S_ISREG(info.st_mode)) {
    file_ = std::fopen(name, "w");
    return file_ != nullptr ? Opening::kOpened : Opening::kNotOpened;
  }
  std::string target = resolve_links(name);
  mode_t mode = creation_mode();
  if (exists) {
    // A file that could not be opened for writing is not replaced either.
    int probe = ::open(target.c_str(), O_WRONLY | O_NOCTTY);
    if (probe < 0) return Opening::kNotOpened;
    ::close(probe);
    mode = static_cast<mode_t>(info.st_mode & 07777);
  }
  target_name_ = base_name(target);
  if (target_name_.empty() || target_name_ == "." || target_name_ == "..") {
    errno = EISDIR;
    return Opening::kNotOpened;
  }
  int fd = temporaries_.create(folder_of(target), temporary_);
  if (fd < 0) {
    // Where no new file can be made, a name not taken yet could not be written either; a file
    // that is there stays whole rather than being cut and rewritten in place.
    return exists ? Opening::kNoTemporary : Opening::kNotOpened;
  }
  if (fchmod(fd, mode) != 0 || (file_ = fdopen(fd, "w")) == nullptr) {
    int reason = errno;
    ::close(fd);
    temporaries_.remove(temporary_);
    errno = reason;
    return Opening::kNotOpened;
  }
  return Opening::kOpened;
}

bool OutputFile::commit() {
  bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
  if (ok && temporary_.held()) ok = fs_.sync(fileno(file_)) == 0;
  if (std::fclose(file_) != 0) ok = false;
  file_ = nullptr;
  if (!temporary_.held()) return ok;
  if (ok && !temporaries_.put_in_place(temporary_, target_name_.c_str())) ok = false;
  if (!ok) temporaries_.remove(temporary_);
  return ok;
}

void report_output_clash(std::FILE* err, const char* who, const char* name, const char* why) {
  std::fprintf(err, "%s: \"%s\" %s; it is left as it was.\n", who, name, why);
}

void report_no_temporary(std::FILE* err, const char* who, const char* name, int reason) {
  std::fprintf(err, "%s: no temporary file can be made beside \"%s\" (%s); it is left as it was.\n",
               who, name, std::strerror(reason));
}
