#include "serve/league/site_build.h"

#include <functional>
#include <string>
#include <vector>

#include "base/file_system.h"
#include "site/model/season_model.h"
#include "site/publish/kept_paths.h"
#include "site/publish/site_target.h"
#include "site/publish/site_writer.h"

namespace serve {

bool build_site(const LoadedLeague& league, const std::string& folder, std::string* error) {
  // The league is not changed once loaded, so the model may be made while other threads read it.
  const SiteModel model = season_model(league.season);
  FileSystem fs;
  const site::SiteWrite write = [&model, &fs](int into, const std::string& shown, std::string* why,
                                              const std::function<bool()>& interrupted) {
    return write_site(model, into, shown, fs, why, interrupted);
  };
  // What the site may never replace: the data files, the home folder and the current folder.
  std::vector<std::string> paths;
  for (const DataFile& file : league.files) paths.push_back(file.path);
  const std::vector<site::KeptPath> kept = site::kept_paths(paths, "a data file of the league");
  const site::PlacementResult result = site::place_site(folder, kept, write, stderr, fs);
  if (result.placement == site::Placement::kUnchanged) {
    *error = "cannot write " + folder + ": " + result.message;
    return false;
  }
  if (result.placement == site::Placement::kOldLeft) {
    *error = folder + " is the new site, but " + result.message;
  }
  return true;
}

}  // namespace serve
