/*
 * Marks a folder as a generated site, tells whether such a folder may be replaced, and removes it.
 * The marker file carries both the proof and the inventory: write_marker creates it with its first
 * line, and list_in_marker appends the names present once the pages are written. replace_obstacle
 * and remove_site then test each entry by name pattern, file type and that inventory. Most work
 * goes through descriptors of opened folders, with symbolic links not followed, so that checks and
 * removals concern the same folder even if its path changes meanwhile.
 */
#include "site/site_contents.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <set>
#include <vector>

#include "site/file_names.h"
#include "site/site_writer.h"

namespace site {

namespace {

// A descriptor closed when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  // A copy would close the same descriptor number twice, the second time perhaps after it had been
  // given to another file.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Fails for a symbolic link in the last part of the name as well as for anything that is not a
// folder.
int open_folder(int at, const char* name) {
  return ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The names in the folder open on `fd`, without "." and "..", in byte order; false when the
// folder cannot be read.
bool entries_of(int fd, std::vector<std::string>* names) {
  // closedir also closes the descriptor given to fdopendir, so a duplicate is handed over and the
  // caller's stays open. Both share one read position: a second listing through the same
  // descriptor would start where the first ended.
  const int copy = ::dup(fd);
  if (copy < 0) return false;
  DIR* dir = ::fdopendir(copy);
  if (dir == nullptr) {
    ::close(copy);
    return false;
  }
  // readdir returns null at the end and on an error alike; errno, cleared beforehand, tells them
  // apart.
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names->emplace_back(name);
  }
  // Taken before closedir, which may change errno itself.
  const bool read = errno == 0;
  ::closedir(dir);
  // Folder order is arbitrary; sorting makes the first obstacle reported the same on each run.
  std::sort(names->begin(), names->end());
  return read;
}

// A link to a regular file does not count, since the link itself is examined.
bool is_regular(int at, const std::string& name) {
  struct stat info;
  return ::fstatat(at, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
}

bool is_site_file(std::string_view name) {
  const std::vector<std::string_view> names = site_file_names();
  return std::find(names.begin(), names.end(), name) != names.end() || is_week_page_name(name);
}

bool is_team_page(std::string_view name) {
  constexpr std::string_view kSuffix = ".html";
  return name.ends_with(kSuffix) &&
         could_be_team_file_name(name.substr(0, name.size() - kSuffix.size()));
}

// Opening without blocking keeps a named pipe under the marker's name from halting the program;
// the type check then turns it down.
bool marker_in(int at) {
  const int fd = ::openat(at, std::string(kMarkerName).c_str(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  Descriptor file(fd);
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  // One byte longer than the marker line, to include its newline: a first line that merely begins
  // with the same text does not match.
  std::string start(kMarkerLine.size() + 1, '\0');
  size_t got = 0;
  // A read may deliver less than asked for, so it is repeated until the buffer is full. A file
  // that ends earlier leaves it short and fails the comparison below.
  while (got < start.size()) {
    const ssize_t n = ::read(fd, start.data() + got, start.size() - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  return got == start.size() && start.starts_with(kMarkerLine) && start.back() == '\n';
}

// The files the marker in the folder open on `at` lists after its first line; none (nullopt)
// when it lists none, as in a folder of a run that ended before its site was finished.
std::optional<std::set<std::string>> listed_in_marker(int at) {
  // Far more than the names of the largest site take.
  constexpr size_t kMostRead = size_t{1} << 22;
  Descriptor file(::openat(at, std::string(kMarkerName).c_str(),
                           O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!file.valid()) return std::nullopt;
  std::string text;
  char buffer[4096];
  ssize_t n = 0;
  while (text.size() < kMostRead && (n = ::read(file.get(), buffer, sizeof buffer)) > 0) {
    text.append(buffer, static_cast<size_t>(n));
  }
  std::set<std::string> names;
  // Starts at the newline that ends the marker line, which is thereby left out of the names.
  size_t start = text.find('\n');
  // Each name lies between two newlines. In "M\na.html\nb.ht" the newlines are at 1 and 8, so six
  // characters from 2 give "a.html"; "b.ht" has no newline after it and is dropped.
  while (start != std::string::npos && start + 1 < text.size()) {
    const size_t end = text.find('\n', start + 1);
    if (end == std::string::npos) break;  // a line cut short names nothing
    if (end > start + 1) names.emplace(text, start + 1, end - start - 1);
    start = end;
  }
  if (names.empty()) return std::nullopt;
  return names;
}

// True when `path` (a name in the site's folder, or teams/ and a name) may be taken for a file
// of the site: the marker lists it, or lists nothing.
bool listed(const std::optional<std::set<std::string>>& list, const std::string& path) {
  return !list || list->contains(path);
}

// True when the file open on `fd` is marked immutable or append-only, which stops even root
// from removing it or, for a folder, what it holds.
bool locked(int fd) {
  int flags = 0;
  // On a file system without such flags the call fails, and the file counts as not locked.
  return ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
         (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
}

// Why the entry `name` of the folder open on `at` cannot be removed, or "" when it can.
std::string unremovable(int at, const std::string& name) {
  // Removing an entry takes write and search permission on its folder, not on the entry. The
  // effective user is asked about, as that is who the removal will run as.
  if (::faccessat(at, ".", W_OK | X_OK, AT_EACCESS) != 0) return std::strerror(errno);
  if (locked(at)) return std::strerror(EPERM);
  Descriptor entry(
      ::openat(at, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  // An entry that cannot be opened is passed over here, because removal does not require read
  // permission on it.
  if (entry.valid() && locked(entry.get())) return std::strerror(EPERM);
  return "";
}

std::string foreign(const std::string& name) {
  return "holds " + name + ", which diamax-site does not write";
}

std::string stuck(const std::string& name, const std::string& reason) {
  return "holds " + name + ", which cannot be removed: " + reason;
}

// Returns the first reason against removing the team folder, or "" when there is none. The pages
// are tried before the folder itself, since it can go only once it is empty.
std::string team_folder_obstacle(int at, const std::optional<std::set<std::string>>& list) {
  const std::string folder(kTeamFolder);
  // A mount point cannot be removed with rmdir even when empty, so it is reported before its
  // contents are looked at.
  if (is_mount_root(at, folder)) return stuck(folder, std::strerror(EBUSY));
  Descriptor teams(open_folder(at, folder.c_str()));
  std::vector<std::string> names;
  if (!teams.valid() || !entries_of(teams.get(), &names)) {
    return "holds " + folder + ", which cannot be read: " + std::strerror(errno);
  }
  for (const std::string& name : names) {
    const std::string shown = folder + "/" + name;
    if (!is_team_page(name) || !is_regular(teams.get(), name) || !listed(list, shown)) {
      return foreign(shown);
    }
    if (std::string why = unremovable(teams.get(), name); !why.empty()) return stuck(shown, why);
  }
  if (std::string why = unremovable(at, folder); !why.empty()) return stuck(folder, why);
  return "";
}

}  // namespace

bool is_mount_root(int at, const std::string& name) {
  struct statx info;
  // The mask says whether the attribute is supported at all; without it, a clear bit would not
  // mean "no mount".
  if (::statx(at, name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &info) == 0 &&
      (info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0) {
    return (info.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
  }
  // Without that attribute, a mount shows as a change of device from the folder above.
  struct stat inside;
  struct stat outside;
  // For a mounted folder, ".." leads back to the folder that holds the mount point, so differing
  // device numbers reveal it. An entry that cannot be examined counts as no mount.
  const std::string above = name + "/..";
  return ::fstatat(at, name.c_str(), &inside, AT_SYMLINK_NOFOLLOW) == 0 &&
         ::fstatat(at, above.c_str(), &outside, 0) == 0 && inside.st_dev != outside.st_dev;
}

bool write_marker(const std::string& folder, std::string* error) {
  const std::string path = folder + "/" + std::string(kMarkerName);
  // O_EXCL makes creation fail if anything already has the marker's name, so an existing marker
  // keeps its contents.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    *error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  Descriptor file(fd);
  const std::string text = std::string(kMarkerLine) + "\n";
  if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    *error = "cannot write " + path + ": " + std::strerror(errno == 0 ? ENOSPC : errno);
    return false;
  }
  return true;
}

// A folder that cannot be opened counts as unmarked.
bool has_marker(const std::string& folder) {
  Descriptor dir(open_folder(AT_FDCWD, folder.c_str()));
  return dir.valid() && marker_in(dir.get());
}

// Whatever the folder holds at this moment is recorded as part of the site, without a check of the
// names. It therefore has to run after the last page is written, and after write_marker.
bool list_in_marker(const std::string& folder, std::string* error) {
  // Reports errno, so it has to be called before anything else can change that.
  const auto failed = [&](const std::string& what) {
    *error = what + " " + folder + ": " + std::strerror(errno);
    return false;
  };
  Descriptor dir(open_folder(AT_FDCWD, folder.c_str()));
  std::vector<std::string> names;
  if (!dir.valid() || !entries_of(dir.get(), &names)) return failed("cannot read");
  std::string text;
  for (const std::string& name : names) {
    if (name == kMarkerName) continue;
    if (name != kTeamFolder) {
      text += name + "\n";
      continue;
    }
    Descriptor teams(open_folder(dir.get(), name.c_str()));
    std::vector<std::string> pages;
    if (!teams.valid() || !entries_of(teams.get(), &pages)) return failed("cannot read");
    // Team pages are recorded with their folder, as "teams/x.html", the form in which the later
    // checks look them up.
    for (const std::string& page : pages) text += name + "/" + page + "\n";
  }
  // Without O_CREAT a missing marker is an error, and O_APPEND puts the names after the first line
  // instead of over it.
  Descriptor marker(::openat(dir.get(), std::string(kMarkerName).c_str(),
                             O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
  if (!marker.valid()) return failed("cannot open the marker of");
  errno = 0;
  if (::write(marker.get(), text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    // A write cut short sets no errno; a full disk is then given as the reason.
    if (errno == 0) errno = ENOSPC;
    return failed("cannot write the marker of");
  }
  return true;
}

// Returns a phrase that completes a sentence about the folder, or "" when it may be replaced.
// Nothing is changed here.
std::string replace_obstacle(const std::string& folder) {
  Descriptor dir(open_folder(AT_FDCWD, folder.c_str()));
  std::vector<std::string> names;
  if (!dir.valid() || !entries_of(dir.get(), &names)) {
    return std::string("cannot be read: ") + std::strerror(errno);
  }
  // An empty folder has nothing to lose and needs no marker.
  if (names.empty()) return "";
  const bool marked = marker_in(dir.get());
  const std::optional<std::set<std::string>> list =
      marked ? listed_in_marker(dir.get()) : std::nullopt;
  // An unmarked folder is refused in any case, so its first name alone settles the wording: a name
  // the site does not use is reported as such, and any other leads to the message about the
  // missing marker.
  for (const std::string& name : names) {
    if (name == kMarkerName) {
      if (!marked) return foreign(name);
    } else if (name == kTeamFolder) {
      struct stat info;
      // A plain file or a link under the team folder's name is not the site's.
      if (::fstatat(dir.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
          !S_ISDIR(info.st_mode)) {
        return foreign(name);
      }
      if (!marked) break;
      if (std::string why = team_folder_obstacle(dir.get(), list); !why.empty()) return why;
      continue;
    } else if (!is_site_file(name) || !is_regular(dir.get(), name) || !listed(list, name)) {
      return foreign(name);
    }
    if (!marked) break;
    // A valid marker reaches this test too, as it must be as removable as the pages.
    if (std::string why = unremovable(dir.get(), name); !why.empty()) return stuck(name, why);
  }
  if (!marked) {
    return "holds " + names.front() + " but no " + std::string(kMarkerName) +
           " file, so it is not a site diamax-site wrote";
  }
  return "";
}

// Relies on replace_obstacle having agreed beforehand: the marker supplies the list here, but its
// first line is not compared. Entries that do not pass the tests are left in place, and the folder
// then stays as well.
bool remove_site(const std::string& folder, std::string* error) {
  const auto failed = [&](const std::string& name) {
    *error = "cannot remove " + name + ": " + std::strerror(errno);
    return false;
  };
  Descriptor dir(open_folder(AT_FDCWD, folder.c_str()));
  std::vector<std::string> names;
  if (!dir.valid() || !entries_of(dir.get(), &names)) return failed("it");
  // Read before the first removal; without a list, the name patterns and file types alone decide.
  const std::optional<std::set<std::string>> list = listed_in_marker(dir.get());
  bool marked = false;
  // A file of another's in the team folder keeps that folder; the rest still goes.
  bool foreign = false;
  for (const std::string& name : names) {
    if (name == kTeamFolder) {
      Descriptor teams(open_folder(dir.get(), name.c_str()));
      std::vector<std::string> pages;
      if (!teams.valid() || !entries_of(teams.get(), &pages)) return failed(name);
      for (const std::string& page : pages) {
        // The removal stands last in the condition, so it is tried only on a page that passed the
        // tests, and only its failure leads to the return.
        if (is_team_page(page) && is_regular(teams.get(), page) &&
            listed(list, name + "/" + page) && ::unlinkat(teams.get(), page.c_str(), 0) != 0) {
          return failed(name + "/" + page);
        }
      }
      if (::unlinkat(dir.get(), name.c_str(), AT_REMOVEDIR) != 0) {
        // Either error may stand for a folder that is not empty, which means that a file was left
        // in it above. Other errors end the removal.
        if (errno != ENOTEMPTY && errno != EEXIST) return failed(name);
        foreign = true;
      }
    } else if (name == kMarkerName) {
      marked = true;
    } else if (is_site_file(name) && is_regular(dir.get(), name) && listed(list, name) &&
               ::unlinkat(dir.get(), name.c_str(), 0) != 0) {
      return failed(name);
    }
  }
  // The marker goes last: a folder this leaves half removed is still known as a site.
  if (marked && is_regular(dir.get(), std::string(kMarkerName)) &&
      ::unlinkat(dir.get(), std::string(kMarkerName).c_str(), 0) != 0) {
    return failed(std::string(kMarkerName));
  }
  // A foreign file beside the pages was skipped without a note; it shows here, when rmdir finds
  // the folder not empty.
  if (foreign || ::rmdir(folder.c_str()) != 0) {
    if (foreign || errno == ENOTEMPTY || errno == EEXIST) {
      *error = "it holds files diamax-site does not write";
      return false;
    }
    return failed("it");
  }
  return true;
}

}  // namespace site
