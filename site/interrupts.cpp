#include "site/interrupts.h"

#include <pthread.h>

#include <ctime>

namespace site {

Interrupts::Interrupts() {
  sigemptyset(&signals_);
  sigaddset(&signals_, SIGINT);
  sigaddset(&signals_, SIGTERM);
  sigaddset(&signals_, SIGHUP);
  // The threads started later inherit the mask, so no signal reaches them.
  pthread_sigmask(SIG_BLOCK, &signals_, &before_);
}

Interrupts::~Interrupts() {
  // Raised while still blocked, the signal is delivered as the old mask comes back.
  if (signal_ != 0) raise(signal_);
  pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

bool Interrupts::arrived() {
  return wait(0);
}

bool Interrupts::wait(int milliseconds) {
  if (signal_ != 0) return true;
  const timespec timeout{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  const int taken = sigtimedwait(&signals_, nullptr, &timeout);
  if (taken > 0) signal_ = taken;
  return signal_ != 0;
}

}  // namespace site
