/*
 * Runs check() about once a second on its own thread until stop() is called, which the destructor
 * also does.
 */
#include "serve/web/league_watcher.h"

#include <chrono>

#include "serve/web/app.h"

namespace serve {

LeagueWatcher::LeagueWatcher(App& app, std::function<void(const std::string&)> report)
    : app_(app), report_(std::move(report)) {}

LeagueWatcher::~LeagueWatcher() { stop(); }

void LeagueWatcher::check() {
  std::string error;
  if (app_.league().changed_on_disk() && !app_.league().reload(true, &error)) {
    // The same failure is reported once, not every second.
    if (error != last_error_) report_("the data files could not be read: " + error);
    last_error_ = error;
    return;
  }
  last_error_.clear();
  // Reached only when the league in use is current, so waiting moves are not approved while
  // changed files cannot be read.
  if (app_.league().take_week_raised()) app_.desk().approve_waiting();
  if (!app_.rebuild_site(&error)) report_("the site could not be written: " + error);
}

void LeagueWatcher::start() {
  thread_ = std::thread([this] {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
      // The lock is released during the round, so stop() can set the flag without waiting for it.
      lock.unlock();
      check();
      lock.lock();
      wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stopping_; });
    }
  });
}

void LeagueWatcher::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

}  // namespace serve
