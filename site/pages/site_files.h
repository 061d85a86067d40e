// The files a site holds, in the order they are written, and how each one's content is made.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "site/model/site_model.h"

/// Why `model` cannot be written, or "" when it can: every week needs its standings, with one row
/// per team in each scope (and in its figures within reach, if it has any), every team a first week
/// of 1 or later, and every move and stint a team that exists.
std::string validate_model(const SiteModel& model);

/// The names of the files at the top of a site, whatever the model.
std::vector<std::string_view> site_file_names();

/// The folder of the team pages, one CODE.html per team (names from site::team_file_names).
inline constexpr std::string_view kTeamFolder = "teams";

/// One file of a site: its name relative to the site's folder ("index.html", "teams/AB.html")
/// and what makes its content. A large file may also come in parts, made apart (on other
/// threads) and written one after the other: their contents together are make()'s.
struct SiteFile {
  std::string path;
  std::function<std::string()> make;
  std::vector<std::function<std::string()>> parts = {};  // none: make() makes it whole
};

/// Every file of the site of `model`: the team pages, the standings of every week on a page of
/// its own, the files of site_file_names(), then the data files of player.html. The makers read
/// `model`, which must outlive them. REQUIRES: validate_model(model) is "".
std::vector<SiteFile> site_files(const SiteModel& model);

/// The positions in site_files(model) of the largest files, whose contents are best made first.
std::vector<size_t> largest_site_files(const SiteModel& model);
