// The proof that a folder is a run's work in progress, and the record of the old site a run moves
// aside, so that the next run can finish or undo what a killed run left.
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

/// What a work file records: the folder it was made in, under which temporary name (the six
/// characters after the temporary folders' prefix) and for which site (its name in the folder
/// above); once the run replaces an old site, where that site was moved and which folder it is.
struct WorkRecord {
  dev_t device = 0;
  ino_t inode = 0;
  std::string suffix;
  std::string target;
  std::optional<std::string> old_suffix;
  dev_t old_device = 0;
  ino_t old_inode = 0;
};

/// Creates the work file in the empty folder open on `folder`, made as the temporary folder
/// ending in `suffix` for the site `target`; synced. False with the reason in *error.
bool start_work(int folder, std::string_view suffix, std::string_view target, FileSystem& fs,
                std::string* error);

/// Records in the work file of the folder open on `folder` that the old site, the folder of
/// `device` and `inode`, moves to the temporary name ending in `suffix`; synced before it
/// returns. The last such record counts.
bool note_old_site(int folder, std::string_view suffix, dev_t device, ino_t inode, FileSystem& fs,
                   std::string* error);

/// The record of the work file in the folder open on `folder`, when it is a regular file of this
/// process's user, with one link, kWorkLine first, and names this very folder: a copy made
/// elsewhere names another, and no other user can have made it.
std::optional<WorkRecord> read_work(int folder);

/// True when the folder open on `folder` holds nothing but a work file of this process's user
/// that was cut short as it was being made: a run killed as it began.
bool holds_work_begun(int folder);

/// Gives the site in the folder open on `folder`, now in place, the mode `mode` (and its team
/// folder too), removes its work file and syncs the folder: the site there is finished.
bool finish_work(int folder, mode_t mode, FileSystem& fs, std::string* error);

}  // namespace site
