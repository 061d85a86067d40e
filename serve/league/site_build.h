// The site of a reading of the league, written as diamax-site writes it, into the server's folder.
#pragma once

#include <string>

#include "serve/league/loaded_league.h"

namespace serve {

/// Writes the site of `league` to `folder` (replaced whole, under diamax-site's rules); false
/// with the reason in *error. True with a note in *error when the new site is in place but the
/// old one could not be removed whole.
bool build_site(const LoadedLeague& league, const std::string& folder, std::string* error);

}  // namespace serve
