// The paths a new site must never replace, as both programs that write a site name them.
#pragma once

#include <string>
#include <vector>

#include "site/publish/site_target.h"

namespace site {

/// Each of `files` (labelled by its name, then `about`: "LEAGUE.DAT, a file this run reads"),
/// then the home folder when HOME names one, then the current folder.
std::vector<KeptPath> kept_paths(const std::vector<std::string>& files, const std::string& about);

}  // namespace site
