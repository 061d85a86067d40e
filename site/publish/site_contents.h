// What a folder diamax-site wrote holds, so that a run replaces such a folder and nothing else.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/file_system.h"

namespace site {

/// The file that marks a folder as a site diamax-site wrote, and the line it begins with. The
/// lines after it list every file of the site, one a line ("teams/" before a team page's).
inline constexpr std::string_view kMarkerName = ".diamax-site";
inline constexpr std::string_view kMarkerLine =
    "This folder is a web site written by diamax-site, which replaces it whole on its next run.";

/// Writes the marker of the finished site in the folder open on `folder`, listing every file the
/// folder and its team folder hold but the work file; synced. On failure returns false, with the
/// reason in *error.
bool write_marker(int folder, FileSystem& fs, std::string* error);

/// What keeps the existing folder `name` in the folder open on `parent` from being replaced by a
/// new site, as the end of a sentence beginning "it ..." (e.g. "holds notes.txt, which
/// diamax-site does not write"); "" when nothing does: the folder is empty, or holds the marker
/// and nothing but the files its marker lists, each of which can be removed. A marker that lists
/// nothing covers nothing. Entries are taken in name order, so the first foreign one is named.
std::string replace_obstacle(int parent, const std::string& name);

/// The names in the folder open on `fd`, without "." and "..", in byte order; false when the
/// folder cannot be read.
bool entries_of(int fd, std::vector<std::string>* names);

/// True when the folder `name` (relative to the folder open on `at`, or to the current folder
/// when `at` is AT_FDCWD) is where a file system is mounted.
bool is_mount_root(int at, const std::string& name);

/// Removes the site `name` in the folder open on `parent`: the files its marker lists, then the
/// marker and the folder itself. Anything else is left, and so is the folder then (without its
/// marker). On failure returns false, with the reason in *error.
bool remove_site(int parent, const std::string& name, FileSystem& fs, std::string* error);

/// Removes the folder `name` in the folder open on `parent`, a run's own temporary folder, which
/// is open on `folder`: every file of the shapes write_site writes, the marker and the work file,
/// then the folder, when `name` still is that folder. Anything else is left.
void remove_own_folder(int parent, const std::string& name, int folder, FileSystem& fs);

}  // namespace site
