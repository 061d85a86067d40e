// SIGINT, SIGTERM and SIGHUP held back while a site is written, so that a run they end first
// removes what it has written.
#pragma once

#include <signal.h>

namespace site {

/// While it lives, the three signals are blocked: they wait until the owner asks for them at a
/// point where it can clean up. When it ends, a signal that came ends the program by that
/// signal's default action; so destroy it only after everything it protects is cleaned up.
class Interrupts {
 public:
  Interrupts();
  Interrupts(const Interrupts&) = delete;
  Interrupts& operator=(const Interrupts&) = delete;
  ~Interrupts();

  /// True when one of the signals has come, now or at an earlier call.
  bool arrived();
  /// Waits up to `milliseconds` for one of the signals; true when one has come.
  bool wait(int milliseconds);

 private:
  sigset_t signals_;
  sigset_t before_;
  int signal_ = 0;
};

}  // namespace site
