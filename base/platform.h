// The few services of the operating system that diamax needs.
#pragma once

#include <array>
#include <csignal>
#include <cstdio>

class FileRegistry;

/// Opens a file for reading as text and remembers it among the files the run reads; a
/// folder cannot be opened (errno EISDIR). nullptr on failure.
std::FILE* open_text_file(const char* name, FileRegistry& files);

/// True when something of that name exists.
bool file_exists(const char* name);

/// Bytes of memory still available for allocation, as the system accounts for it.
long free_memory_bytes();

/// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so that no file the run
/// opens lands on a standard descriptor.
void fill_standard_descriptors();

/// A program's main: fills the standard descriptors, runs `body` and returns its status; memory
/// that runs out ends the program through fatal_error, naming `who` and `what`.
int run_program(int argc, char** argv, int (*body)(int, char**), const char* who, const char* what);

/// The signals that end a program once it has removed its temporary files (SIGPIPE: a closed
/// pipe on standard output or standard error while an output file is written).
inline constexpr std::array<int, 4> kEndingSignals = {SIGHUP, SIGINT, SIGPIPE, SIGTERM};
/// The set of the ending signals, for a signal mask.
sigset_t ending_signal_set();

/// Ignores SIGXFSZ, so that a write past the file size limit fails (EFBIG) and is reported like
/// any failed write instead of ending the program.
void ignore_file_size_signal();

/// Runs `handler` on each ending signal that is not ignored (a signal ignored when the program
/// started, as under nohup, stays ignored). The handler must be async-signal-safe and end the
/// program, through end_by_signal.
void catch_ending_signals(void (*handler)(int));

/// Ends the program by `signal` with its default action, so that its status shows the signal.
/// Async-signal-safe: for a signal handler.
[[noreturn]] void end_by_signal(int signal);
