// The arena of the player records: zeroed blocks on cache lines that never overlap, whatever
// their sizes, across its small first chunk and the large ones after it.
#include "base/record_arena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

bool all_zero(const char* block, std::size_t size) {
  return std::all_of(block, block + size, [](char c) { return c == 0; });
}

TEST(RecordArena, BlocksAreZeroAlignedAndApart) {
  RecordArena arena;
  std::vector<std::pair<char*, std::size_t>> blocks;
  // Many records of a 30-week season (past the first chunk), then sizes of a few records, of one
  // of 32767 weeks, and of a block larger than a chunk, in turn.
  std::vector<std::size_t> sizes(3000, 723);
  for (int round = 0; round < 3; ++round) {
    for (std::size_t size : {std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{65},
                             std::size_t{131200}, std::size_t{655400}, std::size_t{5} << 20}) {
      sizes.push_back(size);
    }
  }
  for (std::size_t size : sizes) {
    auto* block = static_cast<char*>(arena.allocate(size));
    ASSERT_NE(block, nullptr) << size;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % RecordArena::kAlignment, 0u);
    ASSERT_TRUE(all_zero(block, size)) << size;
    // Filled, so that a later block overlapping it would not be zero.
    std::memset(block, 0x5A, size);
    blocks.emplace_back(block, size);
  }
  std::sort(blocks.begin(), blocks.end());
  for (std::size_t i = 1; i < blocks.size(); ++i) {
    EXPECT_LE(blocks[i - 1].first + blocks[i - 1].second, blocks[i].first);
  }
}

TEST(RecordArena, ZeroSizeStillGivesADistinctBlock) {
  RecordArena arena;
  void* a = arena.allocate(0);
  void* b = arena.allocate(0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
}

}  // namespace
