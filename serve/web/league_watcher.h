// The thread that keeps the league current: every second it looks whether a data file changed,
// reads the league again when one did, writes the site anew, and approves the moves a new week
// released when approval is automatic.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace serve {

class App;

class LeagueWatcher {
 public:
  /// `report` gets each failure (a file that cannot be read, a site that cannot be written), a
  /// failure repeated every second once; a file that cannot be read is audited by the league's
  /// reload.
  LeagueWatcher(App& app, std::function<void(const std::string&)> report);
  ~LeagueWatcher();
  LeagueWatcher(const LeagueWatcher&) = delete;
  LeagueWatcher& operator=(const LeagueWatcher&) = delete;

  /// One round of the thread's work, on the caller's thread.
  void check();
  void start();
  /// Ends the thread once its round is done.
  void stop();

 private:
  App& app_;
  std::function<void(const std::string&)> report_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::string last_error_;
  std::thread thread_;
};

}  // namespace serve
