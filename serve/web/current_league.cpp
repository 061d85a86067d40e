#include "serve/web/current_league.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "serve/web/form_fields.h"

namespace serve {

namespace {

// The most of a failure's reason the audit log keeps.
constexpr std::size_t kLongestReason = 500;

// What tells one state of the files on disk from another, without reading them: each path's
// file and its size and time, or why there is none.
std::string files_seen(const LeagueFiles& files) {
  std::string seen;
  for (const std::string& path : files.paths) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
      seen += "- " + std::to_string(errno) + "\n";
      continue;
    }
    seen += std::to_string(info.st_dev) + " " + std::to_string(info.st_ino) + " " +
            std::to_string(info.st_mode) + " " + std::to_string(info.st_size) + " " +
            std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + "\n";
  }
  return seen;
}

// A reason kept to about kLongestReason bytes. The engine writes its warnings before the message
// that stopped it, so a long one keeps its first line (which file) and its last lines (why).
std::string kept_reason(const std::string& error) {
  if (error.size() <= kLongestReason) return error;
  const std::string head = cut_text(error.substr(0, error.find('\n')), kLongestReason / 2);
  std::size_t from = error.size() - (kLongestReason - head.size());
  const std::size_t line = error.find('\n', from);
  if (line != std::string::npos && line + 1 < error.size()) from = line + 1;
  while (from < error.size() && (static_cast<unsigned char>(error[from]) & 0xC0) == 0x80) ++from;
  return head + " ... " + error.substr(from);
}

}  // namespace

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
  if (!fresh) {
    if (audit_change) audit_unreadable(*error);
    return false;
  }
  std::shared_ptr<const LoadedLeague> old;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    unreadable_seen_.clear();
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

// The watcher reads the files again every second while they fail: the same failure on the same
// files is audited once, and again only once the files or the reason change.
void CurrentLeague::audit_unreadable(const std::string& error) {
  std::string seen = error + "\n" + files_seen(files_);
  std::string before;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (seen == unreadable_seen_) return;
    unreadable_seen_ = std::move(seen);
    if (!league_->files.empty()) before = league_->files.back().sha256;
  }
  AuditEvent event;
  event.time = clock_();
  event.event = "file-unreadable";
  event.line = "the data files could not be read, the league in use stays: " + kept_reason(error);
  event.file_before = before;
  store_.audit(event);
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
