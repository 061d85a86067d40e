// The ending signals held back while a program does work it must undo before it ends, so that a
// signal that comes meanwhile ends it only once that work is undone.
#pragma once

#include <signal.h>

/// While it lives, the ending signals that are at their default action (ending_signals_to_take)
/// are blocked for the calling thread and for the threads it starts later: they wait until the
/// owner asks for them at a point where it can clean up. A signal that is ignored when it is made
/// (under nohup, in a background job of a script, SIGPIPE once ignored on purpose) stays ignored.
/// When it ends, a signal that was taken ends the program by that signal; so destroy it only
/// after everything it protects is cleaned up.
class HeldSignals {
 public:
  HeldSignals();
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;
  ~HeldSignals();

  /// True when one of the held signals has come, now or at an earlier call.
  bool arrived();
  /// Waits up to `milliseconds` for one of the held signals; true when one has come.
  bool wait(int milliseconds);

 private:
  sigset_t signals_;
  sigset_t before_;
  int signal_ = 0;
};
