#include "serve/web/current_league.h"

#include <cstdlib>

namespace serve {

CurrentLeague::CurrentLeague(Store& store, LeagueFiles files,
                             std::shared_ptr<const LoadedLeague> league,
                             std::function<Clock()> clock)
    : store_(store),
      files_(std::move(files)),
      clock_(std::move(clock)),
      league_(std::move(league)) {
  week_ = static_cast<int16_t>(std::atoi(store_.value("week").c_str()));
  week_seen_ = std::atoll(store_.value("week_seen").c_str());
  note_week(*league_);
}

std::shared_ptr<const LoadedLeague> CurrentLeague::get() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return league_;
}

bool CurrentLeague::changed_on_disk() const {
  std::shared_ptr<const LoadedLeague> league = get();
  if (league->files.size() != files_.paths.size()) return true;
  for (const DataFile& file : league->files) {
    if (data_file_changed(file)) return true;
  }
  return false;
}

bool CurrentLeague::reload(bool audit_change, std::string* error) {
  std::shared_ptr<const LoadedLeague> fresh = load_league(files_, error);
  if (!fresh) return false;
  std::shared_ptr<const LoadedLeague> old;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    old = league_;
    league_ = fresh;
    site_stale_ = true;
    note_week(*fresh);
  }
  if (audit_change) {
    AuditEvent event;
    event.time = clock_();
    event.event = "file-changed";
    event.line = "the data files were changed outside the server";
    if (!old->files.empty()) event.file_before = old->files.back().sha256;
    if (!fresh->files.empty()) event.file_after = fresh->files.back().sha256;
    store_.audit(event);
  }
  return true;
}

// The deadline counts from the moment the server first saw a week: the week and that moment
// are kept in the store, so a restart does not move it. Called with the lock held, or before
// any other thread sees this object.
void CurrentLeague::note_week(const LoadedLeague& league) {
  int16_t week = league.season.calendar.current_interval;
  if (week != week_ || week_seen_ == 0) {
    if (week > week_) week_raised_ = true;
    week_ = week;
    week_seen_ = clock_();
    store_.set_value("week", std::to_string(week_));
    store_.set_value("week_seen", std::to_string(week_seen_));
  }
}

int16_t CurrentLeague::week() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return week_;
}

Clock CurrentLeague::week_seen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return week_seen_;
}

bool CurrentLeague::take_site_stale() {
  std::lock_guard<std::mutex> lock(mutex_);
  bool stale = site_stale_;
  site_stale_ = false;
  return stale;
}

bool CurrentLeague::take_week_raised() {
  std::lock_guard<std::mutex> lock(mutex_);
  bool raised = week_raised_;
  week_raised_ = false;
  return raised;
}

}  // namespace serve
