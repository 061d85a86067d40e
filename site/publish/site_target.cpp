#include "site/publish/site_target.h"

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

#include "base/descriptor.h"
#include "base/file_identity.h"
#include "base/held_signals.h"
#include "site/pages/site_files.h"
#include "site/publish/site_contents.h"
#include "site/publish/work_in_progress.h"

namespace site {

namespace {

namespace fs = std::filesystem;

// Where the site goes: `name` in the folder `folder` (absolute, symbolic links resolved).
struct Place {
  std::string folder;
  std::string name;
  std::string path() const { return in_folder(name); }
  // The path of `entry` in the same folder.
  std::string in_folder(const std::string& entry) const {
    return (folder == "/" ? "" : folder) + "/" + entry;
  }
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

// Creates the folder `above` and those above it that are missing, adding each it made to *made
// (the outermost first); false when one cannot be made.
bool make_folders(const fs::path& above, std::vector<std::string>* made) {
  std::vector<fs::path> missing;
  struct stat info;
  for (fs::path folder = above; !folder.empty() && ::stat(folder.c_str(), &info) != 0;
       folder = folder.parent_path()) {
    if (errno != ENOENT) return false;
    missing.push_back(folder);
    if (folder == folder.parent_path()) break;
  }
  for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
    if (::mkdir(folder->c_str(), 0777) != 0) return errno == EEXIST;
    made->push_back(folder->string());
  }
  return true;
}

// Finds the place of `given`, creating the folders above a new one (each it made is added to
// *made); false with the reason.
bool locate(const std::string& given, Place* place, std::vector<std::string>* made,
            std::string* error) {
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
  const bool made_all = make_folders(above, made);
  const int reason = errno;
  std::string real;
  if (!real_path(above.string(), &real)) {
    *error = std::strerror(made_all ? ENOENT : reason);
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

// True when `name` in the folder open on `parent` is the folder of `device` and `inode`.
bool is_folder(int parent, const std::string& name, dev_t device, ino_t inode) {
  struct stat info;
  return ::fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISDIR(info.st_mode) && info.st_dev == device && info.st_ino == inode;
}

// True when `name` in the folder open on `parent` is still the folder `checked` described.
bool same_folder(int parent, const std::string& name, const struct stat& checked) {
  return is_folder(parent, name, checked.st_dev, checked.st_ino);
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
  // Syncs the folder, where it could be opened for reading; false with the reason in *error.
  bool sync(FileSystem& fs, std::string* error) const {
    if (fs.sync(fd_.get()) == 0 || errno == EBADF || errno == EINVAL) return true;
    *error = std::string("cannot sync the folder above it: ") + std::strerror(errno);
    return false;
  }

 private:
  Descriptor fd_;
  bool locked_ = false;
};

// The folders a run made above a new site, removed again (when still empty) unless it is kept.
class MadeFolders {
 public:
  MadeFolders() = default;
  MadeFolders(const MadeFolders&) = delete;
  MadeFolders& operator=(const MadeFolders&) = delete;
  ~MadeFolders() {
    if (kept_) return;
    for (auto folder = made_.rbegin(); folder != made_.rend(); ++folder) ::rmdir(folder->c_str());
  }
  std::vector<std::string>* list() { return &made_; }
  void keep() { kept_ = true; }

 private:
  std::vector<std::string> made_;
  bool kept_ = false;
};

// True when the folder open on `folder` holds nothing.
bool is_empty(int folder) {
  std::vector<std::string> names;
  return entries_of(folder, &names) && names.empty();
}

// A temporary folder beside the site, mode 0700 until it is in place, holding a work file that
// proves it is this run's work in progress, and locked while the run lives. Removed when it goes
// out of scope, unless released: only what write_site writes is taken out of it.
class TemporaryFolder {
 public:
  TemporaryFolder(int parent, const Place& place, FileSystem& fs)
      : parent_(parent), place_(place), fs_(fs) {}
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder() {
    if (!name_.empty() && !released_) {
      if (fd_.valid()) {
        remove_own_folder(parent_, name_, fd_.get(), fs_);
      } else {
        fs_.remove_at(parent_, name_.c_str(), AT_REMOVEDIR);
      }
    }
  }

  bool make(std::string* error) {
    const std::string prefix = temporary_prefix(place_.name);
    for (int attempt = 0; attempt < 100 && name_.empty(); ++attempt) {
      suffix_ = random_suffix();
      if (fs_.make_folder_at(parent_, (prefix + suffix_).c_str(), 0700) == 0) {
        name_ = prefix + suffix_;
      } else if (errno != EEXIST) {
        return failed(error);
      }
    }
    if (name_.empty()) return failed(error);
    fd_ = Descriptor(
        fs_.open_at(parent_, name_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0));
    if (!fd_.valid()) return failed(error);
    // The folder must be the one just made: someone who may write the folder above could have
    // put another there meanwhile, even one of this user's. Such a folder is left as it is.
    struct stat info;
    if (::fstat(fd_.get(), &info) != 0 || info.st_uid != ::geteuid() || !is_empty(fd_.get()) ||
        ((info.st_mode & 07777) != 0700 && fs_.change_mode(fd_.get(), 0700) != 0)) {
      fd_.reset();
      name_.clear();
      *error = "its temporary folder was replaced as it was made";
      return false;
    }
    // Where the file system has no such locks, the work file alone proves the folder a run's.
    ::flock(fd_.get(), LOCK_EX | LOCK_NB);
    return start_work(fd_.get(), suffix_, place_.name, fs_, error);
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
  std::string shown() const { return place_.in_folder(name_); }
  // True when the temporary name still leads to this folder.
  bool named() const {
    struct stat held;
    return ::fstat(fd_.get(), &held) == 0 && same_folder(parent_, name_, held);
  }
  // The folder is no longer this run's to remove: it is in place, or kept on purpose.
  void release() { released_ = true; }

 private:
  static bool failed(std::string* error) {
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
  const Descriptor here(::openat(parent, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  std::vector<std::string> names;
  if (!here.valid() || !entries_of(here.get(), &names)) return {};
  const std::string prefix = temporary_prefix(place.name);
  std::erase_if(names, [&](const std::string& name) {
    return name.size() != prefix.size() + kSuffixSize || !name.starts_with(prefix);
  });
  return names;
}

// A folder of this process's user, open, and locked by no run: a run that made it has ended.
Descriptor unlocked_own_folder(int parent, const std::string& name) {
  Descriptor fd(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat info;
  if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || info.st_uid != ::geteuid() ||
      ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    return Descriptor();
  }
  return fd;
}

// The work of a killed run for the site `place` found at `name`, with the folder open in *fd:
// a work file of ours names that very folder and this site.
std::optional<WorkRecord> killed_run_work(int parent, const Place& place, const std::string& name,
                                          Descriptor* fd) {
  *fd = unlocked_own_folder(parent, name);
  if (!fd->valid()) return std::nullopt;
  std::optional<WorkRecord> record = read_work(fd->get());
  if (!record || record->target != place.name) return std::nullopt;
  return record;
}

// Finishes what killed runs left beside the site, before anything else. A new site already in
// place loses the old site it replaced, then its work file; an old site moved aside for a new one
// that never came goes back; then the killed runs' temporary folders are removed. A folder is
// touched only when a work file of ours proves it a killed run's, for this site, at the name the
// run gave it, so copies and other sites of that shape stay, whatever they hold.
void finish_killed_runs(int parent, const Place& place, mode_t mode, FileSystem& fs,
                        std::FILE* notices) {
  const std::string prefix = temporary_prefix(place.name);
  Descriptor fd;
  if (std::optional<WorkRecord> placed = killed_run_work(parent, place, place.name, &fd)) {
    std::string error;
    const std::string old = prefix + placed->old_suffix.value_or("");
    if (placed->old_suffix && is_folder(parent, old, placed->old_device, placed->old_inode) &&
        !remove_site(parent, old, fs, &error)) {
      std::fprintf(notices, "diamax-site: the site replaced by an earlier run is left in %s: %s\n",
                   place.in_folder(old).c_str(), error.c_str());
    }
    if (!finish_work(fd.get(), mode, fs, &error)) {
      std::fprintf(notices, "diamax-site: the site an earlier run put in %s is not finished: %s\n",
                   place.path().c_str(), error.c_str());
    }
  }
  for (const std::string& name : temporary_folders(parent, place)) {
    std::optional<WorkRecord> left = killed_run_work(parent, place, name, &fd);
    if (!left) {
      // A run killed as it began: its folder (mode 0700, ours, locked by no run) holds nothing,
      // or a work file cut short. Nothing of value is lost, whoever made it.
      struct stat info;
      if (fd.valid() && ::fstat(fd.get(), &info) == 0 && (info.st_mode & 07777) == 0700 &&
          (is_empty(fd.get()) || holds_work_begun(fd.get()))) {
        remove_own_folder(parent, name, fd.get(), fs);
      }
      continue;
    }
    // Only at the name the run gave it: a folder moved there (a site set aside) is not its.
    if (name != prefix + left->suffix) continue;
    const std::string old = prefix + left->old_suffix.value_or("");
    struct stat info;
    if (left->old_suffix &&
        ::fstatat(parent, place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT &&
        is_folder(parent, old, left->old_device, left->old_inode)) {
      // The old site was moved aside and the new one did not follow: it goes back. Until it
      // does, the work file that says where it is stays too.
      if (fs.rename_at(parent, old.c_str(), parent, place.name.c_str(), RENAME_NOREPLACE) != 0) {
        std::fprintf(notices,
                     "diamax-site: the old site an earlier run moved to %s cannot go back: %s\n",
                     place.in_folder(old).c_str(), std::strerror(errno));
        continue;
      }
    }
    remove_own_folder(parent, name, fd.get(), fs);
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
enum class Exchange { kDone, kNotDone, kReplacedMeanwhile, kNeitherInPlace };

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
  // What stepped aside must be the folder checked; another put in its place goes back.
  if (!same_folder(parent, aside, old)) {
    if (rename_to_free(fs, parent, aside, place.name) != 0) {
      *error = "it was replaced while the new site was written, and that folder is left in " +
               place.in_folder(aside);
      return Exchange::kNeitherInPlace;
    }
    return Exchange::kReplacedMeanwhile;
  }
  if (rename_to_free(fs, parent, built.name(), place.name) != 0) {
    *error = std::strerror(errno);
    if (rename_to_free(fs, parent, aside, place.name) != 0) {
      // The old site cannot come back: both stay, and the next run puts the old one back.
      *error += "; the old site is left in " + place.in_folder(aside) + " and the new one in " +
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

// The umask, read once before any thread starts: reading it means setting it for a moment.
mode_t folder_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0777 & ~mask);
}

}  // namespace

PlacementResult place_site(const std::string& given, const std::vector<KeptPath>& kept,
                           const SiteWrite& write, std::FILE* notices, FileSystem& fs) {
  // Declared first, so it ends last: a signal ends the program only once all below is undone.
  HeldSignals interrupts;
  const mode_t mode = folder_mode();
  const std::string replaced = "it was replaced while the new site was written";
  std::string error;
  Place place;
  MadeFolders made;
  if (!locate(given, &place, made.list(), &error)) return unchanged(error);
  Parent parent;
  if (!parent.open(place.folder, &error)) return unchanged(error);
  if (!parent.lock(given, interrupts, notices)) return unchanged("interrupted");
  // Without the lock, a temporary folder beside the site may be another run's.
  if (parent.locked()) finish_killed_runs(parent.get(), place, mode, fs, notices);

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
  // Someone who may write the folder above could have put a folder of his own at the temporary
  // name: only this run's folder is put in place.
  if (!built.named()) return unchanged("its temporary folder was replaced while it was written");
  if (!exists) {
    if (rename_to_free(fs, parent.get(), built.name(), place.name) != 0) {
      return unchanged(std::strerror(errno));
    }
    built.release();
    made.keep();
    if (!finish_work(built.fd(), mode, fs, &error) || !parent.sync(fs, &error)) {
      return PlacementResult{Placement::kOldLeft, "it could not be finished: " + error};
    }
    return PlacementResult{Placement::kPlaced, ""};
  }
  // The folder checked at the start must be the one replaced: another program may have put a
  // folder of its own there while the site was written.
  if (!same_folder(parent.get(), place.name, info)) return unchanged(replaced);
  std::string old_name;
  switch (replace_old(parent.get(), place, built, info, fs, &old_name, &error)) {
    case Exchange::kNotDone:
    case Exchange::kNeitherInPlace:
      return unchanged(error);
    case Exchange::kReplacedMeanwhile:
      return unchanged(replaced);
    case Exchange::kDone:
      break;
  }
  const std::string old_path = place.in_folder(old_name);
  // What was at the target must be the folder checked, else it goes back.
  if (!same_folder(parent.get(), old_name, info)) {
    if (fs.rename_at(parent.get(), old_name.c_str(), parent.get(), place.name.c_str(),
                     RENAME_EXCHANGE) == 0) {
      remove_own_folder(parent.get(), old_name, built.fd(), fs);
      return unchanged(replaced);
    }
    finish_work(built.fd(), mode, fs, &error);
    parent.sync(fs, &error);
    return PlacementResult{Placement::kOldLeft,
                           "the folder found there at the end is left in " + old_path};
  }
  // The old site goes first, while the work file still says where it is: a run killed now
  // leaves the next one to finish the removal.
  std::string left;
  if (!remove_site(parent.get(), old_name, fs, &error)) {
    left = "the old one is left in " + old_path + ": " + error;
  }
  if (!finish_work(built.fd(), mode, fs, &error) || !parent.sync(fs, &error)) {
    return PlacementResult{Placement::kOldLeft, (left.empty() ? "" : left + "; ") +
                                                    "it could not be finished: " + error};
  }
  if (!left.empty()) return PlacementResult{Placement::kOldLeft, left};
  return PlacementResult{Placement::kPlaced, ""};
}

}  // namespace site
