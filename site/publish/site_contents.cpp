#include "site/publish/site_contents.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "base/descriptor.h"
#include "site/pages/file_names.h"
#include "site/pages/player_data.h"
#include "site/pages/site_files.h"
#include "site/publish/work_in_progress.h"

namespace site {

namespace {

int open_folder(int at, const char* name) {
  return ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool is_regular(int at, const std::string& name) {
  struct stat info;
  return ::fstatat(at, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
}

bool is_site_file(std::string_view name) {
  const std::vector<std::string_view> names = site_file_names();
  return std::find(names.begin(), names.end(), name) != names.end() || is_week_page_name(name) ||
         is_player_data_name(name);
}

bool is_team_page(std::string_view name) {
  constexpr std::string_view kSuffix = ".html";
  return name.ends_with(kSuffix) &&
         could_be_team_file_name(name.substr(0, name.size() - kSuffix.size()));
}

bool marker_in(int at) {
  const int fd = ::openat(at, std::string(kMarkerName).c_str(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  Descriptor file(fd);
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  std::string start(kMarkerLine.size() + 1, '\0');
  size_t got = 0;
  while (got < start.size()) {
    const ssize_t n = ::read(fd, start.data() + got, start.size() - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  return got == start.size() && start.starts_with(kMarkerLine) && start.back() == '\n';
}

// The files the marker in the folder open on `at` lists after its first line; none (nullopt)
// when it lists none.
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
  size_t start = text.find('\n');
  while (start != std::string::npos && start + 1 < text.size()) {
    const size_t end = text.find('\n', start + 1);
    if (end == std::string::npos) break;  // a line cut short names nothing
    if (end > start + 1) names.emplace(text, start + 1, end - start - 1);
    start = end;
  }
  if (names.empty()) return std::nullopt;
  return names;
}

// True when `path` (a name in the site's folder, or teams/ and a name) is a file of the site: the
// marker lists it. A marker that lists nothing covers nothing.
bool listed(const std::optional<std::set<std::string>>& list, const std::string& path) {
  return list && list->contains(path);
}

// True when the file open on `fd` is marked immutable or append-only, which stops even root
// from removing it or, for a folder, what it holds.
bool locked(int fd) {
  int flags = 0;
  return ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
         (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
}

// Why the entry `name` of the folder open on `at` cannot be removed, or "" when it can.
std::string unremovable(int at, const std::string& name) {
  if (::faccessat(at, ".", W_OK | X_OK, AT_EACCESS) != 0) return std::strerror(errno);
  if (locked(at)) return std::strerror(EPERM);
  // A file mounted over one of the site's is busy.
  if (is_mount_root(at, name)) return std::strerror(EBUSY);
  Descriptor entry(
      ::openat(at, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (entry.valid() && locked(entry.get())) return std::strerror(EPERM);
  return "";
}

std::string foreign(const std::string& name) {
  return "holds " + name + ", which diamax-site does not write";
}

std::string stuck(const std::string& name, const std::string& reason) {
  return "holds " + name + ", which cannot be removed: " + reason;
}

std::string team_folder_obstacle(int at, const std::optional<std::set<std::string>>& list) {
  const std::string folder(kTeamFolder);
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

// Removes from the folder open on `dir` the files of the shapes write_site writes that `covered`
// accepts (a name, or teams/ and a name), the team folder once empty, then the marker and the
// work file. *foreign tells whether anything else is left in the team folder. False with the
// reason in *error when a removal fails.
bool remove_files(int dir, const std::function<bool(const std::string&)>& covered, FileSystem& fs,
                  bool* foreign, std::string* error) {
  const auto failed = [&](const std::string& name) {
    *error = "cannot remove " + name + ": " + std::strerror(errno);
    return false;
  };
  std::vector<std::string> names;
  if (!entries_of(dir, &names)) return failed("it");
  bool marked = false;
  for (const std::string& name : names) {
    if (name == kTeamFolder) {
      Descriptor teams(open_folder(dir, name.c_str()));
      std::vector<std::string> pages;
      if (!teams.valid() || !entries_of(teams.get(), &pages)) return failed(name);
      for (const std::string& page : pages) {
        if (is_team_page(page) && is_regular(teams.get(), page) && covered(name + "/" + page) &&
            fs.remove_at(teams.get(), page.c_str(), 0) != 0) {
          return failed(name + "/" + page);
        }
      }
      // A file of another's in the team folder keeps that folder; the rest still goes.
      if (fs.remove_at(dir, name.c_str(), AT_REMOVEDIR) != 0) {
        if (errno != ENOTEMPTY && errno != EEXIST) return failed(name);
        *foreign = true;
      }
    } else if (name == kMarkerName) {
      marked = true;
    } else if (name != kWorkName && is_site_file(name) && is_regular(dir, name) && covered(name) &&
               fs.remove_at(dir, name.c_str(), 0) != 0) {
      return failed(name);
    }
  }
  // The marker, then the work file, go last: a folder this leaves half removed is still known,
  // a site by its marker, a run's folder by its work file.
  if (marked && is_regular(dir, std::string(kMarkerName)) &&
      fs.remove_at(dir, std::string(kMarkerName).c_str(), 0) != 0) {
    return failed(std::string(kMarkerName));
  }
  if (is_regular(dir, std::string(kWorkName)) &&
      fs.remove_at(dir, std::string(kWorkName).c_str(), 0) != 0) {
    return failed(std::string(kWorkName));
  }
  return true;
}

// Removes the folder `name` of the folder open on `parent` when it is still the folder open on
// `folder` and empty; false with errno set otherwise.
bool remove_folder(int parent, const std::string& name, int folder, FileSystem& fs) {
  struct stat named;
  struct stat held;
  if (::fstatat(parent, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
      ::fstat(folder, &held) != 0) {
    return false;
  }
  if (named.st_dev != held.st_dev || named.st_ino != held.st_ino) {
    errno = ENOENT;
    return false;
  }
  return fs.remove_at(parent, name.c_str(), AT_REMOVEDIR) == 0;
}

}  // namespace

bool entries_of(int fd, std::vector<std::string>* names) {
  const int copy = ::dup(fd);
  if (copy < 0) return false;
  DIR* dir = ::fdopendir(copy);
  if (dir == nullptr) {
    ::close(copy);
    return false;
  }
  // The copy shares its position with `fd`, which an earlier listing left at the end.
  ::rewinddir(dir);
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names->emplace_back(name);
  }
  const bool read = errno == 0;
  ::closedir(dir);
  std::sort(names->begin(), names->end());
  return read;
}

bool is_mount_root(int at, const std::string& name) {
  struct statx info;
  if (::statx(at, name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &info) == 0 &&
      (info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0) {
    return (info.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
  }
  // Without that attribute, a mount shows as a change of device from the folder above.
  struct stat inside;
  struct stat outside;
  const std::string above = name + "/..";
  return ::fstatat(at, name.c_str(), &inside, AT_SYMLINK_NOFOLLOW) == 0 &&
         ::fstatat(at, above.c_str(), &outside, 0) == 0 && inside.st_dev != outside.st_dev;
}

bool write_marker(int folder, FileSystem& fs, std::string* error) {
  const auto failed = [&](const std::string& what) {
    *error = what + ": " + std::strerror(errno);
    return false;
  };
  std::vector<std::string> names;
  if (!entries_of(folder, &names)) return failed("cannot read the new site");
  std::string text = std::string(kMarkerLine) + "\n";
  for (const std::string& name : names) {
    if (name == kMarkerName || name == kWorkName) continue;
    if (name != kTeamFolder) {
      text += name + "\n";
      continue;
    }
    Descriptor teams(open_folder(folder, name.c_str()));
    std::vector<std::string> pages;
    if (!teams.valid() || !entries_of(teams.get(), &pages)) {
      return failed("cannot read the new site's " + name);
    }
    for (const std::string& page : pages) text += name + "/" + page + "\n";
  }
  Descriptor marker(fs.open_at(folder, std::string(kMarkerName).c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                               0666));
  if (!marker.valid()) return failed("cannot create the marker of the new site");
  if (!fs.write_all(marker.get(), text.data(), text.size()) || fs.sync(marker.get()) != 0) {
    return failed("cannot write the marker of the new site");
  }
  return true;
}

std::string replace_obstacle(int parent, const std::string& folder) {
  Descriptor dir(open_folder(parent, folder.c_str()));
  std::vector<std::string> names;
  if (!dir.valid() || !entries_of(dir.get(), &names)) {
    return std::string("cannot be read: ") + std::strerror(errno);
  }
  if (names.empty()) return "";
  const bool marked = marker_in(dir.get());
  const std::optional<std::set<std::string>> list =
      marked ? listed_in_marker(dir.get()) : std::nullopt;
  for (const std::string& name : names) {
    if (name == kMarkerName) {
      if (!marked) return foreign(name);
    } else if (name == kTeamFolder) {
      struct stat info;
      if (::fstatat(dir.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
          !S_ISDIR(info.st_mode)) {
        return foreign(name);
      }
      if (!marked) break;
      if (std::string why = team_folder_obstacle(dir.get(), list); !why.empty()) return why;
      continue;
    } else if (!is_site_file(name) || !is_regular(dir.get(), name) ||
               (marked && !listed(list, name))) {
      return foreign(name);
    }
    if (!marked) break;
    if (std::string why = unremovable(dir.get(), name); !why.empty()) return stuck(name, why);
  }
  if (!marked) {
    return "holds " + names.front() + " but no " + std::string(kMarkerName) +
           " file, so it is not a site diamax-site wrote";
  }
  return "";
}

bool remove_site(int parent, const std::string& name, FileSystem& fs, std::string* error) {
  Descriptor dir(open_folder(parent, name.c_str()));
  if (!dir.valid()) {
    *error = std::string("cannot remove it: ") + std::strerror(errno);
    return false;
  }
  const std::optional<std::set<std::string>> list = listed_in_marker(dir.get());
  bool foreign = false;
  if (!remove_files(
          dir.get(), [&](const std::string& path) { return listed(list, path); }, fs, &foreign,
          error)) {
    return false;
  }
  if (foreign || !remove_folder(parent, name, dir.get(), fs)) {
    if (foreign || errno == ENOTEMPTY || errno == EEXIST) {
      *error = "it holds files diamax-site does not write";
      return false;
    }
    *error = std::string("cannot remove it: ") + std::strerror(errno);
    return false;
  }
  return true;
}

void remove_own_folder(int parent, const std::string& name, int folder, FileSystem& fs) {
  bool foreign = false;
  std::string ignored;
  if (remove_files(
          folder, [](const std::string&) { return true; }, fs, &foreign, &ignored) &&
      !foreign) {
    remove_folder(parent, name, folder, fs);
  }
}

}  // namespace site
