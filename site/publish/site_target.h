// The folder a site goes to: found, checked, held against other runs, and replaced in one step.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/file_system.h"

namespace site {

/// Something a new site must never replace: a folder (the current folder, the home folder) or a
/// file the run reads. `label` names it in a message, as in "the home folder".
struct KeptPath {
  std::string path;
  bool folder = false;
  std::string label;
};

/// Writes a site into the existing, empty folder open on `folder` (`shown` names it in messages);
/// false with the reason in *error when it cannot. It stops when `interrupted` returns true.
using SiteWrite = std::function<bool(int folder, const std::string& shown, std::string* error,
                                     const std::function<bool()>& interrupted)>;

enum class Placement {
  kUnchanged,  // nothing changed: an old site is whole where it was
  kPlaced,     // the new site is in place and the old one is gone
  kOldLeft,    // the new site is in place, but the old one could not be removed whole
};

struct PlacementResult {
  Placement placement = Placement::kUnchanged;
  std::string message;  // why, for kUnchanged and kOldLeft
};

/// Puts a new site where `given` (the -o argument) leads. A trailing slash names the same
/// folder; a symbolic link is followed, the site built beside its target and put there. Missing
/// folders above are created. Runs beside the same folder take turns: a run that has to wait
/// says so on `notices`. First, what killed runs left beside it is finished or undone. An
/// existing folder is replaced only when it is empty or a site diamax-site wrote, and never when
/// it is, or holds, one of `kept`. The site is written by `write` into a temporary folder beside
/// the target (mode 0700 until it is complete), synced, then exchanged with the old one, which is
/// removed. The ending signals wait until the temporary folder is removed, then end the program.
/// Every call that writes, renames, syncs or removes goes through `fs`.
PlacementResult place_site(const std::string& given, const std::vector<KeptPath>& kept,
                           const SiteWrite& write, std::FILE* notices, FileSystem& fs);

}  // namespace site
