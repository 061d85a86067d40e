/*
 * Creates files under drawn names, then renames them over their final name or unlinks them, always
 * relative to an open folder descriptor. create() enters a file in the slot table and forget()
 * drops it, both with the ending signals blocked in the calling thread. A slot is in use while its
 * folder is not negative, which is what remove_all() goes by.
 */
#include "base/temporary_files.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "base/ending_signals.h"

namespace {

// Holds the ending signals for as long as it lives; they are delivered once it ends.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    const sigset_t ending = ending_signal_set();
    pthread_sigmask(SIG_BLOCK, &ending, &before_);
  }
  ~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t before_;
};

// Six letters or digits drawn from the clock, the process and the number of earlier draws.
void random_name(std::uint64_t draw, char* name) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::uint64_t x = static_cast<std::uint64_t>(now.tv_nsec) ^
                    (static_cast<std::uint64_t>(now.tv_sec) << 30) ^
                    (static_cast<std::uint64_t>(getpid()) << 40) ^ (draw * 0x9E3779B97F4A7C15u);
  // These shifts and multiplications mix the bits, so that successive draws give unlike names even
  // within one clock tick.
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
  x ^= x >> 31;
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  const char prefix[] = ".dmx";
  std::size_t i = 0;
  for (; prefix[i] != '\0'; ++i) name[i] = prefix[i];
  for (; i < TemporaryFiles::kNameSize - 1; ++i) {
    // Each step takes one base-62 digit of x, the array's closing NUL not being counted.
    name[i] = kLetters[x % (sizeof kLetters - 1)];
    x /= sizeof kLetters - 1;
  }
  name[i] = '\0';
}

}  // namespace

int TemporaryFiles::create(const std::string& folder, File& file) {
  // O_PATH: a folder that may be written and searched but not listed still takes the file.
  int dir = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return -1;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[kNameSize];
    random_name(draws_++, name);
    EndingSignalsHeld held;
    // O_EXCL makes a name already taken fail with EEXIST, which leads to another draw; any other
    // error ends the attempts.
    int fd = openat(dir, name, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      break;
    }
    file.folder = dir;
    for (std::size_t i = 0; i < kNameSize; ++i) file.name[i] = name[i];
    file.slot = -1;
    // With all slots taken the file is still made, but its slot stays -1 and remove_all() does not
    // reach it.
    for (std::size_t s = 0; s < kSlots; ++s) {
      if (slots_[s].folder.load() >= 0) continue;
      for (std::size_t i = 0; i < kNameSize; ++i) slots_[s].name[i] = name[i];
      // Stored after the name, since a non-negative folder marks the slot as filled.
      slots_[s].folder.store(dir);
      file.slot = static_cast<int>(s);
      break;
    }
    return fd;
  }
  int reason = errno;
  ::close(dir);
  errno = reason;
  return -1;
}

bool TemporaryFiles::put_in_place(File& file, const char* name) {
  EndingSignalsHeld held;
  if (renameat(file.folder, file.name, file.folder, name) != 0) return false;
  forget(file);
  return true;
}

void TemporaryFiles::remove(File& file) {
  if (!file.held()) return;
  EndingSignalsHeld held;
  unlinkat(file.folder, file.name, 0);
  forget(file);
}

void TemporaryFiles::remove_all() {
  for (Slot& slot : slots_) {
    int dir = slot.folder.load();
    if (dir >= 0) unlinkat(dir, slot.name, 0);
  }
}

void TemporaryFiles::forget(File& file) {
  // The slot is freed before the descriptor is closed, so the table never holds a closed folder
  // number.
  if (file.slot >= 0) slots_[static_cast<std::size_t>(file.slot)].folder.store(-1);
  int reason = errno;
  ::close(file.folder);
  errno = reason;
  // Back to folder -1, so a second remove() returns at once.
  file = File();
}
