// Memory for many records that all live as long as their owner: carved from large chunks, each
// record starting on a cache line, and given back all at once.
#pragma once

#include <cstddef>
#include <vector>

class RecordArena {
 public:
  RecordArena() = default;
  RecordArena(const RecordArena&) = delete;
  RecordArena& operator=(const RecordArena&) = delete;
  ~RecordArena();

  /// `size` zero bytes starting on a 64-byte boundary, or nullptr when memory runs out.
  void* allocate(std::size_t size);

  static constexpr std::size_t kAlignment = 64;

 private:
  bool add_chunk(std::size_t at_least);

  struct Chunk {
    void* base;
    std::size_t size;
  };
  std::vector<Chunk> chunks_;
  char* next_ = nullptr;
  char* end_ = nullptr;
};
