// HeldSignals: which signals it holds, and how a signal it took ends the program. A signal that
// ends a process is tested in a child (a death test).
#include "base/held_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

using ::testing::ExitedWithCode;
using ::testing::KilledBySignal;

void set_action(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

void on_signal(int) {}

std::string blocked_signals() {
  sigset_t mask;
  pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  std::string names;
  for (int signal = 1; signal < NSIG; ++signal) {
    if (sigismember(&mask, signal) == 1) names += std::to_string(signal) + " ";
  }
  return names;
}

// Each signal that ends a program by default and can be caught, the real-time ones included, is
// held; the crash signals, those that do not end a program, and those ignored or handled when it
// is made are not. Once it ends, the mask is as before.
TEST(HeldSignalsTest, HoldsTheEndingSignalsAtTheirDefaultAction) {
  EXPECT_EXIT(
      {
        for (int signal = 1; signal < NSIG; ++signal) set_action(signal, SIG_DFL);
        set_action(SIGHUP, SIG_IGN);   // as under nohup
        set_action(SIGPIPE, SIG_IGN);  // as diamax-site does
        set_action(SIGUSR2, on_signal);
        const std::string before = blocked_signals();
        std::string faults;
        {
          HeldSignals held;
          sigset_t mask;
          pthread_sigmask(SIG_BLOCK, nullptr, &mask);
          for (int signal : {SIGINT, SIGQUIT, SIGALRM, SIGTERM, SIGUSR1, SIGVTALRM, SIGPROF,
                             SIGXCPU, SIGIO, SIGPWR, SIGSTKFLT, SIGRTMIN, SIGRTMIN + 1, SIGRTMAX}) {
            if (sigismember(&mask, signal) != 1)
              faults += std::string("not held: ") + strsignal(signal) + "\n";
          }
          for (int signal :
               {SIGHUP, SIGPIPE, SIGUSR2, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS,
                SIGXFSZ, SIGCHLD, SIGWINCH, SIGURG, SIGCONT, SIGTSTP}) {
            if (sigismember(&mask, signal) == 1)
              faults += std::string("held: ") + strsignal(signal) + "\n";
          }
          if (held.wait(10)) faults += "a signal arrived\n";
        }
        if (blocked_signals() != before) faults += "the mask is not restored\n";
        std::fputs(faults.c_str(), stderr);
        _exit(faults.empty() ? 0 : 1);
      },
      ExitedWithCode(0), "^$");
}

// An ignored signal that comes is not taken, and does not end the program when it ends; a signal
// that is not ignored still is.
TEST(HeldSignalsTest, IgnoredSignalsStayIgnored) {
  EXPECT_EXIT(
      {
        set_action(SIGTERM, SIG_DFL);
        set_action(SIGHUP, SIG_IGN);
        set_action(SIGINT, SIG_IGN);
        HeldSignals held;
        raise(SIGHUP);
        raise(SIGINT);
        if (!held.wait(20)) std::fputs("the ignored ones were not taken\n", stderr);
        raise(SIGTERM);
        if (held.arrived()) std::fputs("SIGTERM was taken\n", stderr);
      },
      KilledBySignal(SIGTERM), "^the ignored ones were not taken\nSIGTERM was taken\n$");
}

// In a child: holds the signals, has a thread started later send `signal` to the process, takes
// it, cleans up and ends.
void take_from_a_later_thread(int signal) {
  rlimit no_core{};
  setrlimit(RLIMIT_CORE, &no_core);  // SIGQUIT and SIGXCPU would dump core
  set_action(signal, SIG_DFL);
  HeldSignals held;
  std::thread([signal] { kill(getpid(), signal); }).join();
  if (held.wait(5000)) std::fputs("taken; cleaned up\n", stderr);
}

// A signal sent to the process, here by a thread started after HeldSignals was made, waits until
// asked for, and ends the program by that signal once HeldSignals ends, not before.
TEST(HeldSignalsTest, ATakenSignalEndsTheProgramWhenItEnds) {
  for (int signal :
       {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGALRM, SIGXCPU, SIGRTMIN, SIGRTMAX}) {
    SCOPED_TRACE(strsignal(signal));
    EXPECT_EXIT(take_from_a_later_thread(signal), KilledBySignal(signal), "^taken; cleaned up\n$");
  }
}

}  // namespace
