#include "base/ending_signals.h"

#include <unistd.h>

namespace {

// The ending signals with a fixed number; the real-time ones follow from SIGRTMIN and SIGRTMAX,
// which the C library tells at run time (it keeps the first few for itself).
constexpr int kFixedEndingSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGPIPE,   SIGALRM, SIGTERM,
    SIGUSR1,   SIGUSR2, SIGIO,   SIGVTALRM, SIGPROF, SIGXCPU,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

void ignore(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

}  // namespace

sigset_t ending_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kFixedEndingSignals) sigaddset(&set, signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&set, signal);
  return set;
}

sigset_t ending_signals_to_take() {
  const sigset_t ending = ending_signal_set();
  sigset_t set;
  sigemptyset(&set);
  for (int signal = 1; signal < NSIG; ++signal) {
    if (sigismember(&ending, signal) != 1) continue;
    struct sigaction now {};
    if (sigaction(signal, nullptr, &now) == 0 && (now.sa_flags & SA_SIGINFO) == 0 &&
        now.sa_handler == SIG_DFL) {
      sigaddset(&set, signal);
    }
  }
  return set;
}

void ignore_file_size_signal() {
  ignore(SIGXFSZ);
}

void ignore_write_failure_signals() {
  ignore(SIGXFSZ);
  ignore(SIGPIPE);
}

void catch_ending_signals(void (*handler)(int)) {
  const sigset_t taken = ending_signals_to_take();
  struct sigaction action {};
  action.sa_handler = handler;
  // While one ending signal is handled, the others wait: the files are removed once.
  action.sa_mask = ending_signal_set();
  for (int signal = 1; signal < NSIG; ++signal) {
    if (sigismember(&taken, signal) == 1) sigaction(signal, &action, nullptr);
  }
}

void end_by_signal(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal);
  sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  raise(signal);
  _exit(128 + signal);
}
