#include "base/memory_stream.h"

#include <cstdlib>

MemoryStream::MemoryStream() : stream_(open_memstream(&buffer_, &size_)) {}

MemoryStream::~MemoryStream() {
  if (stream_ != nullptr) std::fclose(stream_);
  std::free(buffer_);
}

std::size_t MemoryStream::size() {
  // open_memstream brings buffer_ and size_ up to date at each flush.
  if (stream_ != nullptr) std::fflush(stream_);
  return size_;
}

std::string MemoryStream::text(std::size_t from) {
  std::size_t end = size();
  if (buffer_ == nullptr || from >= end) return "";
  return std::string(buffer_ + from, end - from);
}
