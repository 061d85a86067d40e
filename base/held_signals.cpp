/*
 * Blocks the ending signals, takes one with sigtimedwait when asked, and on destruction ends the
 * program by it or restores the earlier mask.
 */
#include "base/held_signals.h"

#include <pthread.h>

#include <ctime>

#include "base/ending_signals.h"

HeldSignals::HeldSignals() : signals_(ending_signals_to_take()) {
  // The threads started later inherit the mask, so no held signal reaches them.
  pthread_sigmask(SIG_BLOCK, &signals_, &before_);
}

HeldSignals::~HeldSignals() {
  if (signal_ != 0) end_by_signal(signal_);
  pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

bool HeldSignals::arrived() {
  return wait(0);
}

bool HeldSignals::wait(int milliseconds) {
  if (signal_ != 0) return true;
  // 1500 ms gives 1 s and 500000000 ns; tv_nsec must stay below 1000000000.
  const timespec timeout{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  const int taken = sigtimedwait(&signals_, nullptr, &timeout);
  if (taken > 0) signal_ = taken;
  return signal_ != 0;
}
