#include "site/site_target.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/file_identity.h"
#include "base/held_signals.h"
#include "site/site_contents.h"

namespace site {

namespace {

namespace fs = std::filesystem;

// Where the site goes: `name` in the folder `folder` (absolute, symbolic links resolved).
struct Place {
  std::string folder;
  std::string name;
  std::string path() const { return (folder == "/" ? "" : folder) + "/" + name; }
};

// The temporary folders of a site: "." and the site's name (cut, so that the whole stays
// within the longest name a file system takes), then "." and six characters.
std::string temporary_prefix(const std::string& name) {
  constexpr size_t kLongest = 200;
  return "." + name.substr(0, kLongest) + ".";
}

bool real_path(const std::string& name, std::string* out) {
  char* real = ::realpath(name.c_str(), nullptr);
  if (real == nullptr) return false;
  *out = real;
  std::free(real);
  return true;
}

Place split(const std::string& real) {
  const size_t slash = real.rfind('/');
  return Place{slash == 0 ? "/" : real.substr(0, slash), real.substr(slash + 1)};
}

// Finds the place of `given`, creating the folders above a new one; false with the reason.
bool locate(const std::string& given, Place* place, std::string* error) {
  std::string name = given;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  struct stat info;
  if (::lstat(name.c_str(), &info) == 0) {
    std::string real;
    if (!real_path(name, &real)) {
      *error =
          S_ISLNK(info.st_mode) ? "it is a symbolic link that leads nowhere" : std::strerror(errno);
      return false;
    }
    if (::stat(real.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
      *error = "it exists and is not a folder";
      return false;
    }
    if (real == "/") {
      *error = "it is a mount point";
      return false;
    }
    *place = split(real);
    return true;
  }
  if (errno != ENOENT) {
    *error = std::strerror(errno);
    return false;
  }
  const fs::path path(name);
  const std::string last = path.filename().string();
  if (last == "." || last == "..") {
    *error = std::strerror(ENOENT);
    return false;
  }
  fs::path above = path.parent_path();
  if (above.empty()) above = ".";
  std::error_code failure;
  fs::create_directories(above, failure);
  std::string real;
  if (!real_path(above.string(), &real)) {
    *error = failure ? failure.message() : std::strerror(ENOENT);
    return false;
  }
  place->folder = real;
  place->name = last;
  return true;
}

// The folders a kept path lies in, each from the innermost up to "/".
std::vector<std::string> folders_around(const KeptPath& kept) {
  std::vector<std::string> starts;
  std::string real;
  if (kept.folder) {
    if (real_path(kept.path, &real)) starts.push_back(real);
  } else {
    // Both the folder that holds the name and the one that holds the file it leads to.
    fs::path above = fs::path(kept.path).parent_path();
    if (above.empty()) above = ".";
    if (real_path(above.string(), &real)) starts.push_back(real);
    if (real_path(kept.path, &real)) starts.push_back(split(real).folder);
  }
  std::vector<std::string> folders;
  for (std::string folder : starts) {
    while (true) {
      folders.push_back(folder);
      if (folder == "/") break;
      folder = split(folder).folder;
    }
  }
  return folders;
}

// "is ..." or "holds ..." when the folder `target` is or holds one of `kept`; "" otherwise.
std::string kept_inside(const std::string& target, const std::vector<KeptPath>& kept) {
  FileIdentity id;
  if (!identity_of(target.c_str(), &id)) return "";
  for (const KeptPath& path : kept) {
    const std::vector<std::string> folders = folders_around(path);
    for (size_t i = 0; i < folders.size(); ++i) {
      FileIdentity folder;
      if (!identity_of(folders[i].c_str(), &folder) || !(folder == id)) continue;
      return (path.folder && i == 0 ? "is " : "holds ") + path.label;
    }
  }
  return "";
}

// Runs beside one folder take turns: each holds an exclusive lock on the folder itself, so no
// lock file is left behind. Released when it goes out of scope.
class FolderLock {
 public:
  FolderLock() = default;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }

  // False when a signal came while waiting. Where the folder cannot be opened or its file system
  // has no such locks, the run goes on without one: held() tells.
  bool take(const std::string& folder, const std::string& given, HeldSignals& interrupts,
            std::FILE* notices) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return true;
    bool told = false;
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) {
        ::close(fd_);
        fd_ = -1;
        return true;
      }
      if (!told) {
        std::fprintf(notices, "diamax-site: waiting for another run writing a site beside %s\n",
                     given.c_str());
        told = true;
      }
      if (interrupts.wait(50)) return false;
    }
    return true;
  }

  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// A temporary folder beside the site, marked as diamax-site's from the start so that a later run
// knows it for a leftover. Removed when it goes out of scope, unless released.
class TemporaryFolder {
 public:
  TemporaryFolder() = default;
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder() {
    std::string ignored;
    if (!path_.empty()) remove_site(path_, &ignored);
  }

  bool make(const Place& place, bool marked, std::string* error) {
    std::string pattern = place.folder + "/" + temporary_prefix(place.name) + "XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      *error = std::strerror(errno);
      return false;
    }
    path_ = pattern;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(path_.c_str(), static_cast<mode_t>(0777 & ~mask));
    return !marked || write_marker(path_, error);
  }
  const std::string& path() const { return path_; }
  void release() { path_.clear(); }

 private:
  std::string path_;
};

// Removes leftovers of runs that were killed: temporary folders of this site that are empty or
// marked. Any run that made them has ended, since this one holds the lock.
void remove_leftovers(const Place& place) {
  DIR* dir = ::opendir(place.folder.c_str());
  if (dir == nullptr) return;
  const std::string prefix = temporary_prefix(place.name);
  std::vector<std::string> leftovers;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) continue;
    const std::string path = place.folder + "/" + std::string(name);
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) leftovers.push_back(path);
  }
  ::closedir(dir);
  for (const std::string& path : leftovers) {
    std::string ignored;
    if (has_marker(path)) {
      remove_site(path, &ignored);
    } else {
      ::rmdir(path.c_str());  // only when empty
    }
  }
}

PlacementResult unchanged(std::string message) {
  return PlacementResult{Placement::kUnchanged, std::move(message)};
}

// Moves the finished folder `built` to the new place `target`, which must not exist.
bool put_new(const std::string& built, const std::string& target, std::string* error) {
  if (::renameat2(AT_FDCWD, built.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno == EINVAL && ::rename(built.c_str(), target.c_str()) == 0) return true;
  *error = std::strerror(errno);
  return false;
}

// How an exchange of the finished folder with the old site ended.
enum class Exchange { kDone, kNotDone, kNewInPlaceOldAside, kNeitherInPlace };

// Exchanges the finished folder `built` with the old site at `target`, so that `built` names the
// old site afterwards. Where a file system cannot exchange, the old site steps aside into a
// folder like `built` first and comes back when the new one cannot move in; when the old site
// can come neither back nor to `built`, *left names where it is. When neither site can be put
// in place, both stay where they are and *error names them.
Exchange exchange(const std::string& built, const std::string& target, const Place& place,
                  std::string* error, std::string* left) {
  if (::renameat2(AT_FDCWD, built.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    return Exchange::kDone;
  }
  if (errno != EINVAL) {
    *error = std::strerror(errno);
    return Exchange::kNotDone;
  }
  TemporaryFolder aside;
  if (!aside.make(place, false, error)) return Exchange::kNotDone;
  if (::rename(target.c_str(), aside.path().c_str()) != 0) {
    *error = std::strerror(errno);
    return Exchange::kNotDone;
  }
  if (::rename(built.c_str(), target.c_str()) != 0) {
    *error = std::strerror(errno);
    if (::rename(aside.path().c_str(), target.c_str()) != 0) {
      // The old site cannot come back: both stay where they are, and the message says so.
      *error += "; the old site is left in " + aside.path() + " and the new one in " + built;
      aside.release();
      return Exchange::kNeitherInPlace;
    }
    return Exchange::kNotDone;
  }
  if (::rename(aside.path().c_str(), built.c_str()) != 0) {
    *error = std::strerror(errno);
    *left = aside.path();
    aside.release();
    return Exchange::kNewInPlaceOldAside;
  }
  aside.release();
  return Exchange::kDone;
}

// True when `path` is still the folder `checked` described.
bool same_folder(const std::string& path, const struct stat& checked) {
  struct stat now;
  return ::lstat(path.c_str(), &now) == 0 && S_ISDIR(now.st_mode) && now.st_dev == checked.st_dev &&
         now.st_ino == checked.st_ino;
}

}  // namespace

PlacementResult place_site(const std::string& given, const std::vector<KeptPath>& kept,
                           const SiteWrite& write, std::FILE* notices) {
  // Declared first, so it ends last: a signal ends the program only once all below is undone.
  HeldSignals interrupts;
  std::string error;
  Place place;
  if (!locate(given, &place, &error)) return unchanged(error);
  FolderLock lock;
  if (!lock.take(place.folder, given, interrupts, notices)) return unchanged("interrupted");

  const std::string target = place.path();
  struct stat info;
  const bool exists = ::lstat(target.c_str(), &info) == 0;
  if (exists) {
    if (!S_ISDIR(info.st_mode)) return unchanged("it exists and is not a folder");
    if (is_mount_root(AT_FDCWD, target)) return unchanged("it is a mount point");
    if (std::string why = kept_inside(target, kept); !why.empty()) return unchanged("it " + why);
    if (std::string why = replace_obstacle(target); !why.empty()) return unchanged("it " + why);
  } else if (errno != ENOENT) {
    return unchanged(std::strerror(errno));
  }
  // Without the lock, a temporary folder beside the site may be another run's.
  if (lock.held()) remove_leftovers(place);

  TemporaryFolder built;
  if (interrupts.arrived() || !built.make(place, true, &error) ||
      !write(built.path(), &error, [&] { return interrupts.arrived(); })) {
    return unchanged(interrupts.arrived() ? "interrupted" : error);
  }
  if (interrupts.arrived()) return unchanged("interrupted");
  if (!list_in_marker(built.path(), &error)) return unchanged(error);
  if (!exists) {
    if (!put_new(built.path(), target, &error)) return unchanged(error);
    built.release();
    return PlacementResult{Placement::kPlaced, ""};
  }
  // The folder checked at the start must be the one replaced: another program may have put a
  // folder of its own there while the site was written.
  if (!same_folder(target, info))
    return unchanged("it was replaced while the new site was written");
  std::string left;
  switch (exchange(built.path(), target, place, &error, &left)) {
    case Exchange::kNotDone:
      return unchanged(error);
    case Exchange::kNeitherInPlace:
      built.release();
      return unchanged(error);
    case Exchange::kNewInPlaceOldAside:
      built.release();
      return PlacementResult{Placement::kOldLeft, "the old one is left in " + left + ": " + error};
    case Exchange::kDone:
      break;
  }
  // `built` now holds what was at the target; it must be the folder checked, else it goes back.
  if (!same_folder(built.path(), info)) {
    if (::renameat2(AT_FDCWD, built.path().c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) ==
        0) {
      return unchanged("it was replaced while the new site was written");
    }
    const std::string other = built.path();
    built.release();
    return PlacementResult{Placement::kOldLeft,
                           "the folder found there at the end is left in " + other};
  }
  if (!remove_site(built.path(), &error)) {
    left = built.path();
    built.release();
    return PlacementResult{Placement::kOldLeft, "the old one is left in " + left + ": " + error};
  }
  built.release();
  return PlacementResult{Placement::kPlaced, ""};
}

}  // namespace site
