// What a folder diamax-site wrote holds, so that a run replaces such a folder and nothing else.
#pragma once

#include <string>
#include <string_view>

namespace site {

/// The file that marks a folder as a site diamax-site wrote, and the line it holds.
inline constexpr std::string_view kMarkerName = ".diamax-site";
inline constexpr std::string_view kMarkerLine =
    "This folder is a web site written by diamax-site, which replaces it whole on its next run.";

/// Writes the marker into the existing `folder`. On failure returns false, with the reason in
/// *error.
bool write_marker(const std::string& folder, std::string* error);

/// True when `folder` holds the marker, a regular file whose first line is kMarkerLine.
bool has_marker(const std::string& folder);

/// Adds to the marker of the finished site in `folder` the name of every file it holds, one a
/// line ("teams/" before a team page's), so that a later run replaces and removes those files
/// alone. On failure returns false, with the reason in *error.
bool list_in_marker(const std::string& folder, std::string* error);

/// What keeps the existing folder `folder` from being replaced by a new site, as the end of a
/// sentence beginning "it ..." (e.g. "holds notes.txt, which diamax-site does not write"); ""
/// when nothing does: the folder is empty, or holds the marker and nothing but files and folders
/// write_site writes (those its marker lists, where it lists them), each of which can be
/// removed. Entries are taken in name order, so the first foreign one is named.
std::string replace_obstacle(const std::string& folder);

/// True when the folder `name` (relative to the folder open on `at`, or to the current folder
/// when `at` is AT_FDCWD) is where a file system is mounted.
bool is_mount_root(int at, const std::string& name);

/// Removes what write_site writes from `folder` (what its marker lists, where it lists files),
/// then the marker and the folder itself. Anything else is left, and so is the folder then
/// (without its marker). On failure returns false, with
/// the reason in *error.
bool remove_site(const std::string& folder, std::string* error);

}  // namespace site
