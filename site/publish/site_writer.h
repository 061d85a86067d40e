// Writes the league's web site from a SiteModel into a folder that the caller made and holds open.
#pragma once

#include <functional>
#include <string>

#include "base/file_system.h"
#include "site/model/site_model.h"
#include "site/pages/site_files.h"

/// Writes the files of site_files(model) into the empty folder open on `folder` (`shown` names it
/// in messages): each is created there, never through a link or over a name already taken, and
/// synced once written; the team folder is made with mode 0700. Nothing is written outside it.
/// Between files it asks `interrupted` (when given) and stops when that returns true. On failure
/// returns false, with the reason in *error.
bool write_site(const SiteModel& model, int folder, const std::string& shown, FileSystem& fs,
                std::string* error, const std::function<bool()>& interrupted = {});
