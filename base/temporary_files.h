// Temporary files beside the outputs they will replace, kept in a fixed table that a signal
// handler can walk to remove them before the program ends.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

/// The temporary files a program holds. Each gets a short name of its own (".dmx" and six random
/// letters or digits), whatever the name of the file it will replace, so that it can be made in
/// any folder where that file can be. Entries are added and dropped with the ending signals
/// (ending_signal_set) held, so that a handler sees each one whole or not at all.
class TemporaryFiles {
 public:
  static constexpr std::size_t kNameSize = 11;  // ".dmx", six characters and the NUL
  static constexpr std::size_t kSlots = 8;

  /// One temporary file: the folder it is in, held open while the file exists, and its name there.
  struct File {
    int folder = -1;
    char name[kNameSize] = {};
    int slot = -1;  // its entry in the table; -1 when the table was full
    bool held() const { return folder >= 0; }
  };

  TemporaryFiles() = default;
  TemporaryFiles(const TemporaryFiles&) = delete;
  TemporaryFiles& operator=(const TemporaryFiles&) = delete;

  /// Makes a new empty file, readable and writable by its owner alone, in `folder` and returns a
  /// descriptor open for writing on it; -1 with errno set when none can be made there.
  int create(const std::string& folder, File& file);
  /// Renames the file over `name` in the same folder and forgets it. False with errno set when it
  /// cannot; the file is then still held.
  bool put_in_place(File& file, const char* name);
  /// Removes the file and forgets it.
  void remove(File& file);
  /// Removes every file still in the table. Async-signal-safe: for a handler of an ending signal.
  void remove_all();

 private:
  struct Slot {
    std::atomic<int> folder{-1};  // -1 while the slot is free
    char name[kNameSize] = {};
  };
  static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads the slots");
  void forget(File& file);

  std::array<Slot, kSlots> slots_;
  std::uint64_t draws_ = 0;
};
