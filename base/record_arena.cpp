#include "base/record_arena.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace {

// Chunks double from 64 KiB, so that a small league takes little memory and few pages; from 2 MiB
// on they are huge pages where the system offers them, so that records spread over many megabytes
// need few page faults and few TLB entries. (A fresh huge page costs as much to clear as it
// would for a league that needs only a little of it.) On a 20,000-player season a bump arena of
// ordinary 4 KiB heap pages ran about a tenth longer, mostly in page faults.
constexpr std::size_t kFirstChunk = std::size_t{64} << 10;
constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t round_up(std::size_t size, std::size_t unit) {
  return (size + unit - 1) / unit * unit;
}

// `size` bytes of fresh zero pages, or nullptr.
void* map_pages(std::size_t size) {
  void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return mapped == MAP_FAILED ? nullptr : mapped;
}

// The same aligned to `alignment` (a multiple of the page size).
void* map_aligned(std::size_t size, std::size_t alignment) {
  std::size_t span = size + alignment;
  void* mapped = map_pages(span);
  if (mapped == nullptr) return nullptr;
  auto start = reinterpret_cast<std::uintptr_t>(mapped);
  std::size_t head = round_up(start, alignment) - start;
  char* aligned = static_cast<char*>(mapped) + head;
  if (head > 0) munmap(mapped, head);
  std::size_t tail = span - head - size;
  if (tail > 0) munmap(aligned + size, tail);
  return aligned;
}

}  // namespace

RecordArena::~RecordArena() {
  for (const Chunk& chunk : chunks_) munmap(chunk.base, chunk.size);
}

bool RecordArena::add_chunk(std::size_t at_least) {
  std::size_t size = chunks_.empty() ? kFirstChunk : 2 * chunks_.back().size;
  if (size > kHugePage) size = kHugePage;
  bool huge = size >= kHugePage || at_least > size;
  if (huge) size = round_up(at_least > size ? at_least : size, kHugePage);
  void* base = huge ? map_aligned(size, kHugePage) : map_pages(size);
  if (base == nullptr) return false;
  try {
    chunks_.push_back({base, size});
  } catch (const std::bad_alloc&) {
    munmap(base, size);
    return false;
  }
#if defined(MADV_HUGEPAGE)
  if (huge) madvise(base, size, MADV_HUGEPAGE);
#endif
  next_ = static_cast<char*>(base);
  end_ = next_ + size;
  return true;
}

void* RecordArena::allocate(std::size_t size) {
  size = round_up(size == 0 ? 1 : size, kAlignment);
  if (static_cast<std::size_t>(end_ - next_) < size && !add_chunk(size)) return nullptr;
  void* block = next_;
  next_ += size;
  return block;
}
