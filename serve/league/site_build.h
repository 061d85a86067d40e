// The site of a reading of the league, written as diamax-site writes it, into the server's folder.
#pragma once

#include <string>

#include "serve/league/loaded_league.h"

namespace serve {

/// Writes the site of `league` to `folder` (replaced whole, under diamax-site's rules); false
/// with the reason in *error.
bool build_site(const LoadedLeague& league, const std::string& folder, std::string* error);

}  // namespace serve
