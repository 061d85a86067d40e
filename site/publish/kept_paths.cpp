/*
 * Builds labelled entries for files and folders, which the flag tells apart.
 */
#include "site/publish/kept_paths.h"

#include <cstdlib>

namespace site {

std::vector<KeptPath> kept_paths(const std::vector<std::string>& files, const std::string& about) {
  std::vector<KeptPath> kept;
  for (const std::string& name : files) kept.push_back({name, false, name + ", " + about});
  // An empty HOME counts as unset, so it adds no empty path.
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    kept.push_back({home, true, "the home folder"});
  }
  kept.push_back({".", true, "the current folder"});
  return kept;
}

}  // namespace site
