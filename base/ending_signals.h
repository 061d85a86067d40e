// The signals that end a program, and how diamax's programs take them: so that each first removes
// what it has half written (diamax its temporary files, diamax-site its temporary folder) and
// then ends by the signal that came, its status showing that signal.
#pragma once

#include <signal.h>

/// The ending signals: those whose default action ends the program and that a program can catch.
/// SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGALRM, SIGTERM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF,
/// SIGXCPU, SIGIO (SIGPOLL), SIGPWR, SIGSTKFLT and the real-time signals SIGRTMIN to SIGRTMAX.
/// Not among them: SIGKILL, which cannot be caught; SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT,
/// SIGTRAP and SIGSYS, which tell of a fault of the program itself, after which nothing it holds
/// can be trusted; SIGXFSZ, which both programs ignore (ignore_file_size_signal).
sigset_t ending_signal_set();

/// The ending signals that are at their default action: those a program takes over. One that is
/// ignored (from the start, as under nohup or in a background job of a script; or SIGPIPE once
/// ignore_write_failure_signals ran) stays ignored, and one that has a handler keeps it.
sigset_t ending_signals_to_take();

/// Ignores SIGXFSZ, so that a write past the file size limit fails (EFBIG) and is reported like
/// any failed write instead of ending the program.
void ignore_file_size_signal();

/// Ignores SIGXFSZ and SIGPIPE, so that a write past the file size limit (EFBIG) or to a pipe
/// whose reader has gone (EPIPE) fails and is reported instead of ending the program.
void ignore_write_failure_signals();

/// Runs `handler` on each ending signal that is at its default action (ending_signals_to_take);
/// while it runs, the other ending signals wait. The handler must be async-signal-safe and end
/// the program, through end_by_signal.
void catch_ending_signals(void (*handler)(int));

/// Ends the program by `signal` with its default action, so that its status shows the signal.
/// Async-signal-safe: for a signal handler.
[[noreturn]] void end_by_signal(int signal);
