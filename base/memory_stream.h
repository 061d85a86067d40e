// Text written through a std::FILE* that is kept in memory, read back as a string: messages a
// Diagnostics writes, caught without a file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class MemoryStream {
 public:
  /// Opens the stream; stream() is nullptr when no memory was left for it.
  MemoryStream();
  ~MemoryStream();
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;

  std::FILE* stream() const { return stream_; }
  /// The number of bytes written so far.
  std::size_t size();
  /// What was written from byte `from` on.
  std::string text(std::size_t from = 0);

 private:
  std::FILE* stream_ = nullptr;
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
};
