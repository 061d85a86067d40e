// The proof that a temporary folder is a run's work in progress, and the record of the old site a
// run moves aside, so that the next run can finish or undo what a killed run left.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "base/file_system.h"

namespace site {

/// The work file in a site being written, and its first line.
inline constexpr std::string_view kWorkName = ".diamax-site-work";
inline constexpr std::string_view kWorkLine =
    "This folder is a site diamax-site is writing; its next run beside it finishes or removes it.";

/// What a work file records: the folder it was made in, and once the run replaces an old site,
/// where that site was moved (the six characters after the temporary folders' prefix) and which
/// folder it is.
struct WorkRecord {
  dev_t device = 0;
  ino_t inode = 0;
  std::optional<std::string> old_suffix;
  dev_t old_device = 0;
  ino_t old_inode = 0;
};

/// Creates the work file in the empty folder open on `folder`, naming that folder; synced. False
/// with the reason in *error.
bool start_work(int folder, FileSystem& fs, std::string* error);

/// Records in the work file of the folder open on `folder` that the old site, the folder `old`
/// describes, moves to the temporary name ending in `suffix`; synced before it returns.
bool note_old_site(int folder, std::string_view suffix, dev_t device, ino_t inode, FileSystem& fs,
                   std::string* error);

/// The record of the work file in the folder open on `folder`, when it is a regular file with
/// kWorkLine first and names this very folder: a copy made elsewhere names another.
std::optional<WorkRecord> read_work(int folder);

/// Removes the work file from the folder open on `folder` and syncs the folder: the site there
/// is finished.
bool finish_work(int folder, FileSystem& fs, std::string* error);

}  // namespace site
