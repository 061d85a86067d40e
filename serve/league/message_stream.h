// The engine's messages kept in memory: a stream to hand a Diagnostics, read back as text.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace serve {

class MessageStream {
 public:
  /// Opens the stream; stream() is nullptr when no memory was left for it.
  MessageStream();
  ~MessageStream();
  MessageStream(const MessageStream&) = delete;
  MessageStream& operator=(const MessageStream&) = delete;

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

}  // namespace serve
