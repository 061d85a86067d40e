/*
 * Compares files by device and inode, so two names or links for one file count as the same.
 * FileRegistry collects the identities of inputs and outputs, and output_clash checks a candidate
 * name against both lists and standard output. A file must be noted before that check to be found
 * in a list.
 */
#include "base/file_identity.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

FileIdentity identity_from(const struct stat& info) {
  return FileIdentity{info.st_dev, info.st_ino};
}

template <typename Entry, typename Value>
bool contains(const std::vector<Entry>& list, const Value& value) {
  for (const Entry& entry : list) {
    if (entry == value) return true;
  }
  return false;
}

}  // namespace

bool identity_of(const char* name, FileIdentity* out) {
  struct stat info;
  if (stat(name, &info) != 0) return false;
  *out = identity_from(info);
  return true;
}

bool regular_standard_output(FileIdentity* out) {
  struct stat info;
  // A terminal or pipe gives false, so only output redirected to a regular file can match.
  if (fstat(STDOUT_FILENO, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  *out = identity_from(info);
  return true;
}

void FileRegistry::note_input(std::FILE* stream, const char* name) {
  struct stat info;
  if (fstat(fileno(stream), &info) != 0) return;
  FileIdentity id = identity_from(info);
  if (!contains(inputs_, id)) inputs_.push_back(id);
  // Names are compared as text: one file opened by two names adds one identity but two names.
  if (!contains(input_names_, name)) input_names_.emplace_back(name);
  FileIdentity standard_output;
  if (regular_standard_output(&standard_output) && standard_output == id) {
    std::fprintf(stderr,
                 "\n!ERROR! Standard output is %s, a file this run reads: no report is "
                 "written.\n",
                 name);
    // Leave at once: flushing standard output would append to the file.
    std::_Exit(1);
  }
}

void FileRegistry::note_output(const char* name) {
  FileIdentity id;
  // The file must exist by now, because stat supplies its identity; otherwise nothing is recorded.
  if (identity_of(name, &id) && !contains(outputs_, id)) outputs_.push_back(id);
}

const char* FileRegistry::output_clash(const char* name) const {
  FileIdentity id;
  // When stat fails, as for a file not yet created, no clash is reported.
  if (!identity_of(name, &id)) return nullptr;
  if (contains(inputs_, id)) return "is a file this run reads";
  if (contains(outputs_, id)) return "is the other output of this run";
  FileIdentity standard_output;
  if (regular_standard_output(&standard_output) && standard_output == id) {
    return "is the standard output of this run";
  }
  return nullptr;
}
