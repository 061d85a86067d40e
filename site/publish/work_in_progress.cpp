/*
 * Keeps a small text file inside a site's temporary folder that ties the folder to the run writing
 * it. start_work creates it, note_old_site appends to it, read_work parses it back and finish_work
 * takes it away. State passes between these calls, and from one run to the next, through that
 * file, so the lines the writers build and the parser in read_work must change together. Both
 * writers sync before they return true, so a caller that renames folders afterwards has the record
 * on disk first.
 */
#include "site/publish/work_in_progress.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <vector>

#include "base/descriptor.h"
#include "site/pages/site_files.h"
#include "site/publish/site_contents.h"

namespace site {

namespace {

// Far more than a work file holds.
constexpr size_t kMostRead = 4096;

// The system calls need a NUL-terminated name, which a string_view does not promise; one static
// string serves them.
const std::string& work_name() {
  static const std::string name(kWorkName);
  return name;
}

// Reads errno, so it must run before another call can change it. `what` is the start of a
// sentence: "cannot make" becomes "cannot make the work file: ...".
bool failed(const std::string& what, std::string* error) {
  *error = what + " the work file: " + std::strerror(errno);
  return false;
}

// The site's name may hold any byte but '/' and NUL: written as hex, it stays on its line.
std::string hex_of(std::string_view text) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (char c : text) {
    // Where char is signed, a byte from 0x80 up would be negative and index before kHex; unsigned,
    // 0xC3 gives 12 and 3, hence "c3".
    const auto byte = static_cast<unsigned char>(c);
    hex += kHex[byte >> 4];
    hex += kHex[byte & 0x0F];
  }
  return hex;
}

// Undoes hex_of: "4a" gives 4 * 16 + 10 = 74, the letter J. An odd length or any character but 0-9
// and a-f gives nullopt, capitals included, since hex_of writes none.
std::optional<std::string> text_of(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  const auto digit = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  };
  std::string text;
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = digit(hex[i]);
    const int low = digit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    text += static_cast<char>(high * 16 + low);
  }
  return text;
}

// The work file of the folder open on `folder`, opened for reading when it is a regular file of
// this process's user with one link; its size in *size.
Descriptor own_work_file(int folder, off_t* size) {
  // O_NOFOLLOW refuses a symbolic link under this name, and O_NONBLOCK keeps the open from hanging
  // on a FIFO before the check below can turn it down.
  Descriptor file(::openat(folder, work_name().c_str(),
                           O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat info;
  // The checks ask the open descriptor, not the name, so the file examined is the one read later
  // even if the name changes hands.
  if (!file.valid() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_uid != ::geteuid() || info.st_nlink != 1) {
    return Descriptor();
  }
  *size = info.st_size;
  return file;
}

// Loops because read may return fewer bytes than asked. End of file, a read error and a full
// buffer all end it alike, and the caller gets what came so far.
std::string read_some(int fd) {
  std::string text(kMostRead, '\0');
  size_t got = 0;
  for (ssize_t n; got < text.size() && (n = ::read(fd, &text[got], text.size() - got)) > 0;) {
    got += static_cast<size_t>(n);
  }
  text.resize(got);
  return text;
}

}  // namespace

bool start_work(int folder, std::string_view suffix, std::string_view target, FileSystem& fs,
                std::string* error) {
  struct stat info;
  if (::fstat(folder, &info) != 0) return failed("cannot make", error);
  // O_EXCL makes an existing work file a failure, so one run never writes over the record of
  // another.
  Descriptor file(fs.open_at(folder, work_name().c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                             0600));
  if (!file.valid()) return failed("cannot make", error);
  // For the target "site" in folder 131 of device 2049 the second line reads "folder 2049 131
  // aB3xYz 73697465". read_work takes the fields in this order, split at blanks.
  const std::string text = std::string(kWorkLine) + "\nfolder " + std::to_string(info.st_dev) +
                           " " + std::to_string(info.st_ino) + " " + std::string(suffix) + " " +
                           hex_of(target) + "\n";
  if (!fs.write_all(file.get(), text.data(), text.size()) || fs.sync(file.get()) != 0) {
    return failed("cannot write", error);
  }
  return true;
}

bool note_old_site(int folder, std::string_view suffix, dev_t device, ino_t inode, FileSystem& fs,
                   std::string* error) {
  // Without O_CREAT a missing work file is an error; O_APPEND keeps the lines already there.
  Descriptor file(fs.open_at(folder, work_name().c_str(),
                             O_WRONLY | O_APPEND | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0));
  if (!file.valid()) return failed("cannot open", error);
  const std::string text = "old " + std::to_string(device) + " " + std::to_string(inode) + " " +
                           std::string(suffix) + "\n";
  if (!fs.write_all(file.get(), text.data(), text.size()) || fs.sync(file.get()) != 0) {
    return failed("cannot write", error);
  }
  return true;
}

std::optional<WorkRecord> read_work(int folder) {
  struct stat here;
  off_t size = 0;
  const Descriptor file = own_work_file(folder, &size);
  if (::fstat(folder, &here) != 0 || !file.valid()) return std::nullopt;
  std::istringstream lines(read_some(file.get()));
  std::string line;
  if (!std::getline(lines, line) || line != kWorkLine) return std::nullopt;
  WorkRecord record;
  std::string word;
  std::string target;
  unsigned long long device = 0;
  unsigned long long inode = 0;
  // getline reaches the end of the stream only when the line lacks its newline. Such a line was
  // cut short, and its last field could pass for a shorter valid one.
  if (!std::getline(lines, line) || lines.eof()) return std::nullopt;
  std::istringstream first(line);
  if (!(first >> word >> device >> inode >> record.suffix >> target) || word != "folder") {
    return std::nullopt;
  }
  const std::optional<std::string> name = text_of(target);
  if (!name) return std::nullopt;
  record.target = *name;
  record.device = static_cast<dev_t>(device);
  record.inode = static_cast<ino_t>(inode);
  // A copied folder carries the work file along but has another inode, so its record is refused
  // here.
  if (record.device != here.st_dev || record.inode != here.st_ino) return std::nullopt;
  // The last whole line counts: a run that cannot exchange the folders notes a second place for
  // the old site, and a line cut short by a kill records nothing, since nothing moved yet.
  while (std::getline(lines, line) && !lines.eof()) {
    std::istringstream old(line);
    std::string suffix;
    // The record changes only once all four fields are read, so a malformed line leaves the
    // previous one standing.
    if (old >> word >> device >> inode >> suffix && word == "old") {
      record.old_suffix = suffix;
      record.old_device = static_cast<dev_t>(device);
      record.old_inode = static_cast<ino_t>(inode);
    }
  }
  return record;
}

bool holds_work_begun(int folder) {
  std::vector<std::string> names;
  if (!entries_of(folder, &names) || names != std::vector<std::string>{std::string(kWorkName)}) {
    return false;
  }
  off_t size = 0;
  const Descriptor file = own_work_file(folder, &size);
  // A longer file got past the first line's text, so it is not one cut short there. An empty file
  // passes: it begins any line.
  if (!file.valid() || size > static_cast<off_t>(kWorkLine.size())) return false;
  // Cut short before its first line was whole: what it holds begins that line.
  return kWorkLine.starts_with(read_some(file.get()));
}

// The work file goes last: if an earlier step fails or the run is killed, it still marks the
// folder and the work can be taken up again. A missing team folder or work file is no error, so a
// repeated call can succeed.
bool finish_work(int folder, mode_t mode, FileSystem& fs, std::string* error) {
  Descriptor teams(::openat(folder, std::string(kTeamFolder).c_str(),
                            O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!teams.valid() && errno != ENOENT) return failed("cannot open the team folder beside", error);
  if (teams.valid() && (fs.change_mode(teams.get(), mode) != 0 || fs.sync(teams.get()) != 0)) {
    return failed("cannot open up the team folder beside", error);
  }
  if (fs.change_mode(folder, mode) != 0) return failed("cannot open up the folder of", error);
  if (fs.remove_at(folder, work_name().c_str(), 0) != 0 && errno != ENOENT) {
    return failed("cannot remove", error);
  }
  if (fs.sync(folder) != 0) return failed("cannot sync the folder of", error);
  return true;
}

}  // namespace site
