// The league as the server last read it, swapped whole when the data files change, and the
// week it is in with the time the server first saw that week.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "serve/league/league_files.h"
#include "serve/league/loaded_league.h"
#include "serve/state/store.h"

namespace serve {

class CurrentLeague {
 public:
  /// Starts from `league`, a reading of `files`; notes its week in `store`.
  CurrentLeague(Store& store, LeagueFiles files, std::shared_ptr<const LoadedLeague> league,
                std::function<Clock()> clock);

  /// The reading in use; stays valid for its holder while another replaces it.
  std::shared_ptr<const LoadedLeague> get() const;
  const LeagueFiles& files() const { return files_; }

  /// True when a data file differs from the reading in use.
  bool changed_on_disk() const;
  /// Reads the files again and puts the new reading in use. When `audit_change`, the change is
  /// audited ("file-changed", the last file's SHA-256 before and after) as one made outside the
  /// server. False with the reason in *error; the old reading stays, and when `audit_change` the
  /// failure is audited ("file-unreadable", with the reason) once for each state of the files.
  bool reload(bool audit_change, std::string* error);

  /// The current week, and when the server first saw it.
  int16_t week() const;
  Clock week_seen() const;

  /// True once after each reload and at the start: the site must be written again.
  bool take_site_stale();
  /// True once after a reload that raised the week: held moves may now be approved.
  bool take_week_raised();

 private:
  void note_week(const LoadedLeague& league);
  void audit_unreadable(const std::string& error);

  Store& store_;
  LeagueFiles files_;
  std::function<Clock()> clock_;
  mutable std::mutex mutex_;
  std::shared_ptr<const LoadedLeague> league_;
  int16_t week_ = 0;
  Clock week_seen_ = 0;
  bool site_stale_ = true;
  bool week_raised_ = false;
  std::string unreadable_seen_;  // the failure last audited and the files it was seen on
};

}  // namespace serve
