/*
 * Keeps a small text file in a site's folder for as long as the site is being written. start_work
 * creates it with the folder's device and inode, note_old_site appends where an old site goes,
 * read_work parses it back into a record, and finish_work removes it. The writers sync before they
 * report success, so the caller must wait for that before it takes the step the file speaks of.
 */
#include "site/work_in_progress.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "base/descriptor.h"

namespace site {

namespace {

// Far more than a work file holds.
constexpr size_t kMostRead = 4096;

// The calls below need a zero-terminated name, which a string_view does not promise.
const std::string& work_name() {
  static const std::string name(kWorkName);
  return name;
}

// Reads errno, so it has to come straight after the failed call. It returns false so that callers
// can return its result.
bool failed(const std::string& what, std::string* error) {
  *error = what + " the work file: " + std::strerror(errno);
  return false;
}

}  // namespace

bool start_work(int folder, FileSystem& fs, std::string* error) {
  struct stat info;
  if (::fstat(folder, &info) != 0) return failed("cannot make", error);
  // O_EXCL makes an existing entry of that name an error, a symbolic link included, so an earlier
  // record is not overwritten.
  Descriptor file(fs.open_at(folder, work_name().c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                             0600));
  if (!file.valid()) return failed("cannot make", error);
  const std::string text = std::string(kWorkLine) + "\nfolder " + std::to_string(info.st_dev) +
                           " " + std::to_string(info.st_ino) + "\n";
  if (!fs.write_all(file.get(), text.data(), text.size()) || fs.sync(file.get()) != 0) {
    return failed("cannot write", error);
  }
  return true;
}

bool note_old_site(int folder, std::string_view suffix, dev_t device, ino_t inode, FileSystem& fs,
                   std::string* error) {
  // No O_CREAT: start_work must have made the file. O_APPEND keeps the lines already there.
  Descriptor file(fs.open_at(folder, work_name().c_str(),
                             O_WRONLY | O_APPEND | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0));
  if (!file.valid()) return failed("cannot open", error);
  // For example "old 2049 77 a1B2c3". The line end matters: read_work ignores a last line without
  // it.
  const std::string text = "old " + std::to_string(device) + " " + std::to_string(inode) + " " +
                           std::string(suffix) + "\n";
  if (!fs.write_all(file.get(), text.data(), text.size()) || fs.sync(file.get()) != 0) {
    return failed("cannot write", error);
  }
  return true;
}

std::optional<WorkRecord> read_work(int folder) {
  struct stat here;
  if (::fstat(folder, &here) != 0) return std::nullopt;
  // O_NONBLOCK keeps the open from waiting for a writer when the name is a pipe; the S_ISREG test
  // then turns it away.
  Descriptor file(::openat(folder, work_name().c_str(),
                           O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat info;
  if (!file.valid() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  std::string text(kMostRead, '\0');
  size_t got = 0;
  // read may return less than asked, so it repeats until the end, an error or a full buffer.
  for (ssize_t n; got < text.size() && (n = ::read(file.get(), &text[got], text.size() - got)) > 0;)
    got += static_cast<size_t>(n);
  text.resize(got);
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != kWorkLine) return std::nullopt;
  WorkRecord record;
  std::string word;
  unsigned long long device = 0;
  unsigned long long inode = 0;
  if (!std::getline(lines, line)) return std::nullopt;
  std::istringstream first(line);
  if (!(first >> word >> device >> inode) || word != "folder") return std::nullopt;
  record.device = static_cast<dev_t>(device);
  record.inode = static_cast<ino_t>(inode);
  // Both must match, as an inode number is unique only within its device.
  if (record.device != here.st_dev || record.inode != here.st_ino) return std::nullopt;
  // The last whole line counts: a run that cannot exchange the folders notes a second place for
  // the old site, and a line cut short by a kill records nothing, since nothing moved yet.
  while (std::getline(lines, line) && !lines.eof()) {
    std::istringstream old(line);
    std::string suffix;
    // A line that does not parse is skipped and leaves the record of an earlier one standing.
    if (old >> word >> device >> inode >> suffix && word == "old") {
      record.old_suffix = suffix;
      record.old_device = static_cast<dev_t>(device);
      record.old_inode = static_cast<ino_t>(inode);
    }
  }
  return record;
}

bool finish_work(int folder, FileSystem& fs, std::string* error) {
  // A file already gone counts as removed, so a repeated call still syncs the folder and succeeds.
  if (fs.remove_at(folder, work_name().c_str(), 0) != 0 && errno != ENOENT) {
    return failed("cannot remove", error);
  }
  if (fs.sync(folder) != 0) return failed("cannot sync the folder of", error);
  return true;
}

}  // namespace site
