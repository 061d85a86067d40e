/*
 * Wraps the system services a program uses at its start, while it runs and when a signal ends it.
 * run_program fills descriptors 0 to 2 before the body can open anything, and turns a
 * std::bad_alloc that escapes the body into a fatal error. The signal functions work from
 * kEndingSignals: a handler installed by catch_ending_signals finishes through end_by_signal.
 */
#include "base/platform.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "base/diagnostics.h"
#include "base/file_identity.h"

std::FILE* open_text_file(const char* name, FileRegistry& files) {
  std::FILE* file = std::fopen(name, "r");
  if (file == nullptr) return nullptr;
  // A folder opens on this system but reads as nothing; refuse it like any unreadable file.
  struct stat info;
  if (fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(file);
    errno = EISDIR;
    return nullptr;
  }
  files.note_input(file, name);
  return file;
}

int run_program(int argc, char** argv, int (*body)(int, char**), const char* who,
                const char* what) {
  fill_standard_descriptors();
  try {
    return body(argc, argv);
  } catch (const std::bad_alloc&) {
    fatal_error(2, "%s: Error allocating memory for %s", who, what);
  }
}

void fill_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    // Counting up from 0 makes each open land on fd: with 0 and 2 closed, the first open returns 0
    // and the second returns 2.
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free descriptor is this one.
    int opened = ::open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != fd) ::close(opened);
  }
}

bool file_exists(const char* name) {
  struct stat info;
  return stat(name, &info) == 0;
}

long free_memory_bytes() {
  struct sysinfo info;
  if (sysinfo(&info) != 0) return 0;
  // freeram counts units of mem_unit bytes, not bytes.
  return static_cast<long>(info.freeram * info.mem_unit);
}

sigset_t ending_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kEndingSignals) sigaddset(&set, signal);
  return set;
}

void ignore_file_size_signal() {
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  sigaction(SIGXFSZ, &action, nullptr);
}

void catch_ending_signals(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  // While one ending signal is handled, the others wait: the files are removed once.
  action.sa_mask = ending_signal_set();
  for (int signal : kEndingSignals) {
    struct sigaction before {};
    if (sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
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
  // Inside its own handler the signal is blocked, so raise would only leave it pending and _exit
  // would run instead of the default action.
  sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  raise(signal);
  // Reached only if the signal did not end the process; SIGTERM (15) then gives status 143, as
  // shells report it.
  _exit(128 + signal);
}
