#include "site/site_target.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "base/descriptor.h"
#include "base/file_identity.h"
#include "base/held_signals.h"
#include "site/site_contents.h"
#include "site/site_files.h"
#include "site/work_in_progress.h"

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

// The length of the random part of a temporary folder's name.
constexpr size_t kSuffixSize = 6;

// Six random letters or digits.
std::string random_suffix() {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[kSuffixSize] = {};
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    // Without the system's random numbers, the clock and the process still make names that
    // differ; a name already taken is drawn again.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    unsigned long long x = static_cast<unsigned long long>(now.tv_nsec) ^
                           (static_cast<unsigned long long>(::getpid()) << 32);
    for (unsigned char& byte : bytes) {
      x = x * 6364136223846793005ULL + 1442695040888963407ULL;
      byte = static_cast<unsigned char>(x >> 56);
    }
  }
  std::string suffix;
  for (unsigned char byte : bytes) suffix += kLetters[byte % (sizeof kLetters - 1)];
  return suffix;
}

bool same_identity(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when `name` in the folder open on `parent` is still the folder `checked` described.
bool same_folder(int parent, const std::string& name, const struct stat& checked) {
  struct stat now;
  return ::fstatat(parent, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(now.st_mode) &&
         same_identity(now, checked);
}

// The folder that holds the site, open for the calls relative to it. Runs beside one folder take
// turns: each holds an exclusive lock on that folder, so no lock file is left behind.
class Parent {
 public:
  // False with the reason in *error when the folder cannot be opened.
  bool open(const std::string& folder, std::string* error) {
    fd_ = Descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder that may be written but not read still takes the site, without the lock.
    if (!fd_.valid()) fd_ = Descriptor(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!fd_.valid()) *error = std::strerror(errno);
    return fd_.valid();
  }

  // False when a signal came while waiting. Where the file system has no such locks, the run
  // goes on without one: locked() tells.
  bool lock(const std::string& given, HeldSignals& interrupts, std::FILE* notices) {
    bool told = false;
    while (::flock(fd_.get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) return true;
      if (!told) {
        std::fprintf(notices, "diamax-site: waiting for another run writing a site beside %s\n",
                     given.c_str());
        told = true;
      }
      if (interrupts.wait(50)) return false;
    }
    locked_ = true;
    return true;
  }

  int get() const { return fd_.get(); }
  bool locked() const { return locked_; }
  // Syncs the folder, where it could be opened for reading.
  bool sync(FileSystem& fs) const {
    return fs.sync(fd_.get()) == 0 || errno == EBADF || errno == EINVAL;
  }

 private:
  Descriptor fd_;
  bool locked_ = false;
};

// A temporary folder beside the site, mode 0700 until it is complete, holding a work file that
// proves it is this run's work in progress, and locked while the run lives. Removed when it goes
// out of scope, unless released: only what write_site writes is taken out of it.
class TemporaryFolder {
 public:
  TemporaryFolder(int parent, const Place& place, FileSystem& fs)
      : parent_(parent), place_(place), fs_(fs) {}
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder() {
    if (fd_.valid() && !released_) remove_own_folder(parent_, name_, fd_.get(), fs_);
  }

  bool make(std::string* error) {
    const std::string prefix = temporary_prefix(place_.name);
    for (int attempt = 0; attempt < 100; ++attempt) {
      suffix_ = random_suffix();
      name_ = prefix + suffix_;
      if (fs_.make_folder_at(parent_, name_.c_str(), 0700) == 0) break;
      if (errno != EEXIST) return failed(error);
      name_.clear();
    }
    if (name_.empty()) return failed(error);
    fd_ = Descriptor(
        fs_.open_at(parent_, name_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0));
    struct stat info;
    // The folder must be the one just made: ours, and open to no one else.
    if (!fd_.valid() || ::fstat(fd_.get(), &info) != 0) return failed(error);
    if (info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
      fd_.reset();
      errno = EEXIST;
      return failed(error);
    }
    ::flock(fd_.get(), LOCK_EX | LOCK_NB);
    return start_work(fd_.get(), fs_, error);
  }

  // Writes the marker of the finished site and syncs the folder; it stays open to its owner
  // alone until it is in place.
  bool finish(std::string* error) {
    if (!write_marker(fd_.get(), fs_, error)) return false;
    if (fs_.sync(fd_.get()) != 0) return failed(error);
    return true;
  }

  int fd() const { return fd_.get(); }
  const std::string& name() const { return name_; }
  const std::string& suffix() const { return suffix_; }
  std::string shown() const {
    return place_.folder == "/" ? "/" + name_ : place_.folder + "/" + name_;
  }
  // The folder is no longer this run's to remove: it is in place, or kept on purpose.
  void release() { released_ = true; }

 private:
  bool failed(std::string* error) const {
    *error = std::strerror(errno);
    return false;
  }

  int parent_;
  const Place& place_;
  FileSystem& fs_;
  Descriptor fd_;
  std::string name_;
  std::string suffix_;
  bool released_ = false;
};

// The temporary folders beside the site: its name's prefix and six characters.
std::vector<std::string> temporary_folders(int parent, const Place& place) {
  std::vector<std::string> found;
  const int copy = ::openat(parent, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = copy < 0 ? nullptr : ::fdopendir(copy);
  if (dir == nullptr) {
    if (copy >= 0) ::close(copy);
    return found;
  }
  const std::string prefix = temporary_prefix(place.name);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.size() == prefix.size() + kSuffixSize && name.starts_with(prefix)) {
      found.emplace_back(name);
    }
  }
  ::closedir(dir);
  return found;
}

// A folder beside the site proven to be a killed run's work: named like a temporary folder,
// ours, with a work file that names it, and no run holding its lock.
struct Leftover {
  std::string name;
  Descriptor fd;
  WorkRecord record;
};

// Removes the folder `name` when it holds nothing, or nothing but a work file not yet whole: a
// run killed as it began. Nothing of value is lost, whoever made it.
void remove_if_barely_begun(int parent, const std::string& name, FileSystem& fs) {
  Descriptor fd(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat info;
  if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || info.st_uid != ::geteuid() ||
      ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    return;
  }
  const std::string work(kWorkName);
  struct stat file;
  if (::fstatat(fd.get(), work.c_str(), &file, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(file.st_mode) &&
      file.st_size < static_cast<off_t>(kWorkLine.size() + 2)) {
    // The removal of the folder below fails where it holds anything else.
    fs.remove_at(fd.get(), work.c_str(), 0);
  }
  fs.remove_at(parent, name.c_str(), AT_REMOVEDIR);
}

std::optional<Leftover> killed_run_work(int parent, const std::string& name) {
  Descriptor fd(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat info;
  if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || info.st_uid != ::geteuid()) {
    return std::nullopt;
  }
  std::optional<WorkRecord> record = read_work(fd.get());
  if (!record || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return std::nullopt;
  return Leftover{name, std::move(fd), *record};
}

// Finishes what killed runs left beside the site, before anything else. A new site already in
// place loses its work file and the old site it replaced; an old site moved aside for a new one
// that never came goes back; then the killed runs' temporary folders are removed. A folder is
// touched only when a work file proves it a killed run's, so copies and other sites of that shape
// stay, whatever they hold.
void finish_killed_runs(int parent, const Place& place, FileSystem& fs, std::FILE* notices) {
  const std::string prefix = temporary_prefix(place.name);
  if (std::optional<Leftover> placed = killed_run_work(parent, place.name)) {
    std::string error;
    if (placed->record.old_suffix) {
      const std::string old = prefix + *placed->record.old_suffix;
      struct stat info;
      if (::fstatat(parent, old.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
          info.st_dev == placed->record.old_device && info.st_ino == placed->record.old_inode &&
          !remove_site(parent, old, fs, &error)) {
        std::fprintf(notices,
                     "diamax-site: the site replaced by an earlier run is left in %s: %s\n",
                     (place.folder + "/" + old).c_str(), error.c_str());
      }
    }
    finish_work(placed->fd.get(), fs, &error);
  }
  for (const std::string& name : temporary_folders(parent, place)) {
    std::optional<Leftover> left = killed_run_work(parent, name);
    if (!left) {
      remove_if_barely_begun(parent, name, fs);
      continue;
    }
    if (left->record.old_suffix) {
      // The old site was moved aside and the new one did not follow: it goes back.
      const std::string old = prefix + *left->record.old_suffix;
      struct stat info;
      if (::fstatat(parent, place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 &&
          errno == ENOENT && ::fstatat(parent, old.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
          info.st_dev == left->record.old_device && info.st_ino == left->record.old_inode) {
        fs.rename_at(parent, old.c_str(), parent, place.name.c_str(), RENAME_NOREPLACE);
      }
    }
    remove_own_folder(parent, name, left->fd.get(), fs);
  }
  fs.sync(parent);
}

PlacementResult unchanged(std::string message) {
  return PlacementResult{Placement::kUnchanged, std::move(message)};
}

// Renames `from` to the free name `to`, both in the folder open on `parent`. A file system that
// cannot refuse to replace renames plainly.
int rename_to_free(FileSystem& fs, int parent, const std::string& from, const std::string& to) {
  if (fs.rename_at(parent, from.c_str(), parent, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL) return -1;
  return fs.rename_at(parent, from.c_str(), parent, to.c_str(), 0);
}

// How a replacement of the old site ended.
enum class Exchange { kDone, kNotDone, kNeitherInPlace };

// Puts the finished site `built` at the target in place of the old site, which `old` describes,
// and sets *old_name to where the old site is then. The work file of `built` records the old
// site's new name before it moves, so that a run killed at any moment leaves a state the next
// run finishes or undoes. Where a file system cannot exchange two folders, the old site steps
// aside first, and comes back when the new one cannot move in; when it can come back neither,
// both stay where they are and *error names them.
Exchange replace_old(int parent, const Place& place, TemporaryFolder& built, const struct stat& old,
                     FileSystem& fs, std::string* old_name, std::string* error) {
  const std::string prefix = temporary_prefix(place.name);
  if (!note_old_site(built.fd(), built.suffix(), old.st_dev, old.st_ino, fs, error)) {
    return Exchange::kNotDone;
  }
  if (fs.rename_at(parent, built.name().c_str(), parent, place.name.c_str(), RENAME_EXCHANGE) ==
      0) {
    built.release();
    *old_name = built.name();
    return Exchange::kDone;
  }
  if (errno != EINVAL) {
    *error = std::strerror(errno);
    return Exchange::kNotDone;
  }
  std::string suffix;
  struct stat taken;
  do {
    suffix = random_suffix();
  } while (::fstatat(parent, (prefix + suffix).c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0);
  const std::string aside = prefix + suffix;
  if (!note_old_site(built.fd(), suffix, old.st_dev, old.st_ino, fs, error)) {
    return Exchange::kNotDone;
  }
  if (rename_to_free(fs, parent, place.name, aside) != 0) {
    *error = std::strerror(errno);
    return Exchange::kNotDone;
  }
  if (rename_to_free(fs, parent, built.name(), place.name) != 0) {
    *error = std::strerror(errno);
    if (rename_to_free(fs, parent, aside, place.name) != 0) {
      // The old site cannot come back: both stay, and the next run puts the old one back.
      *error += "; the old site is left in " + place.folder + "/" + aside + " and the new one in " +
                built.shown();
      built.release();
      return Exchange::kNeitherInPlace;
    }
    return Exchange::kNotDone;
  }
  built.release();
  *old_name = aside;
  return Exchange::kDone;
}

}  // namespace

PlacementResult place_site(const std::string& given, const std::vector<KeptPath>& kept,
                           const SiteWrite& write, std::FILE* notices, FileSystem& fs) {
  // Declared first, so it ends last: a signal ends the program only once all below is undone.
  HeldSignals interrupts;
  std::string error;
  Place place;
  if (!locate(given, &place, &error)) return unchanged(error);
  Parent parent;
  if (!parent.open(place.folder, &error)) return unchanged(error);
  if (!parent.lock(given, interrupts, notices)) return unchanged("interrupted");
  // Without the lock, a temporary folder beside the site may be another run's.
  if (parent.locked()) finish_killed_runs(parent.get(), place, fs, notices);

  const std::string target = place.path();
  struct stat info;
  const bool exists = ::fstatat(parent.get(), place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
  if (exists) {
    if (!S_ISDIR(info.st_mode)) return unchanged("it exists and is not a folder");
    if (is_mount_root(parent.get(), place.name)) return unchanged("it is a mount point");
    if (std::string why = kept_inside(target, kept); !why.empty()) return unchanged("it " + why);
    if (std::string why = replace_obstacle(parent.get(), place.name); !why.empty()) {
      return unchanged("it " + why);
    }
  } else if (errno != ENOENT) {
    return unchanged(std::strerror(errno));
  }

  TemporaryFolder built(parent.get(), place, fs);
  if (interrupts.arrived() || !built.make(&error) ||
      !write(built.fd(), built.shown(), &error, [&] { return interrupts.arrived(); }) ||
      interrupts.arrived() || !built.finish(&error)) {
    return unchanged(interrupts.arrived() ? "interrupted" : error);
  }
  if (!exists) {
    if (rename_to_free(fs, parent.get(), built.name(), place.name) != 0) {
      return unchanged(std::strerror(errno));
    }
    built.release();
    finish_work(built.fd(), fs, &error);
    parent.sync(fs);
    return PlacementResult{Placement::kPlaced, ""};
  }
  // The folder checked at the start must be the one replaced: another program may have put a
  // folder of its own there while the site was written.
  if (!same_folder(parent.get(), place.name, info)) {
    return unchanged("it was replaced while the new site was written");
  }
  std::string old_name;
  switch (replace_old(parent.get(), place, built, info, fs, &old_name, &error)) {
    case Exchange::kNotDone:
    case Exchange::kNeitherInPlace:
      return unchanged(error);
    case Exchange::kDone:
      break;
  }
  const std::string old_path = place.folder + "/" + old_name;
  // What was at the target must be the folder checked, else it goes back.
  if (!same_folder(parent.get(), old_name, info)) {
    if (fs.rename_at(parent.get(), old_name.c_str(), parent.get(), place.name.c_str(),
                     RENAME_EXCHANGE) == 0) {
      remove_own_folder(parent.get(), old_name, built.fd(), fs);
      return unchanged("it was replaced while the new site was written");
    }
    finish_work(built.fd(), fs, &error);
    parent.sync(fs);
    return PlacementResult{Placement::kOldLeft,
                           "the folder found there at the end is left in " + old_path};
  }
  if (!finish_work(built.fd(), fs, &error) || !parent.sync(fs)) {
    return PlacementResult{Placement::kOldLeft,
                           "the old one is left in " + old_path + ": " + error};
  }
  if (!remove_site(parent.get(), old_name, fs, &error)) {
    return PlacementResult{Placement::kOldLeft,
                           "the old one is left in " + old_path + ": " + error};
  }
  parent.sync(fs);
  return PlacementResult{Placement::kPlaced, ""};
}

}  // namespace site
