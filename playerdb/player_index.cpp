/*
 * Maps folded player names plus a batter flag to tree nodes through an open-addressed table. A
 * lookup folds and hashes its key, then probes from the hash's slot until a node matches or an
 * empty slot ends the run. Slots hold borrowed pointers, and both growing and probing rely on the
 * hash stored in each node.
 */
#include "playerdb/player_index.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "playerdb/player_db.h"

uint32_t folded_hash(const FoldedName& name, uint8_t is_batter) {
  uint64_t a;
  uint64_t b;
  uint32_t c;
  // Just 16 bytes of the last name and 4 of the first are hashed, so different players can share a
  // hash and matches must compare names too.
  std::memcpy(&a, name.last, sizeof a);
  std::memcpy(&b, name.last + 8, sizeof b);
  std::memcpy(&c, name.first, sizeof c);
  uint64_t h = (a ^ 0x9E3779B97F4A7C15ull) * 0xBF58476D1CE4E5B9ull;
  h = (h ^ (h >> 31) ^ b) * 0x94D049BB133111EBull;
  h = (h ^ (h >> 29) ^ c ^ (static_cast<uint64_t>(is_batter) << 32)) * 0xBF58476D1CE4E5B9ull;
  return static_cast<uint32_t>(h ^ (h >> 32));
}

bool folded_match(const PlayerStatNode* node, const FoldedKey& key) {
  return node->hash == key.hash && same_folded(node, key);
}

void fold_key(FoldedKey* key, const char* last, const char* first, uint8_t is_batter) {
  key->name = fold_names(last, strnlen(last, sizeof key->name.last - 1), first,
                         strnlen(first, sizeof key->name.first - 1));
  key->is_batter = is_batter;
  key->hash = folded_hash(key->name, is_batter);
}

// Without memory to grow the table when it is full, the index gives up and every lookup uses the
// tree: the records themselves must not fail for the sake of the index.
void PlayerIndex::place(PlayerStatNode* node) {
  // The mask works as a modulo because sizes start at 1024 and only double.
  std::size_t mask = slots_.size() - 1;
  std::size_t i = node->hash & mask;
  while (slots_[i] != nullptr) i = (i + 1) & mask;
  slots_[i] = node;
}

void PlayerIndex::give_up() {
  // Swapping with a temporary releases the storage, which clear() would keep.
  std::vector<PlayerStatNode*>().swap(slots_);
  used_ = 0;
  ready_ = false;
}

bool PlayerIndex::grow(std::size_t size) {
  try {
    // Allocating before the swap leaves the old table intact on failure.
    std::vector<PlayerStatNode*> larger(size, nullptr);
    larger.swap(slots_);
    for (PlayerStatNode* kept : larger) {
      if (kept != nullptr) place(kept);
    }
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

PlayerIndex::PlayerIndex() {
  try {
    slots_.assign(1024, nullptr);
    ready_ = true;
  } catch (const std::bad_alloc&) {
    give_up();
  }
}

// Duplicates are not detected. With 1024 slots, the 513th add doubles the table, since 2 * 513
// exceeds 1024.
void PlayerIndex::add(PlayerStatNode* node) {
  if (!ready_) return;
  // A full table keeps working while one slot stays empty to end every probe.
  if (2 * (used_ + 1) > slots_.size() && !grow(slots_.size() * 2) && used_ + 2 > slots_.size()) {
    give_up();
    return;
  }
  place(node);
  ++used_;
}

void PlayerIndex::reserve(std::size_t players) {
  // The cap keeps the doubling below from overflowing; 600 players need 1200 slots, giving 2048.
  if (!ready_ || players > (std::size_t{1} << 40)) return;
  std::size_t size = slots_.size();
  while (size < 2 * players) size *= 2;
  if (size > slots_.size()) grow(size);
}

PlayerStatNode* PlayerIndex::find(const FoldedKey& key) const {
  std::size_t mask = slots_.size() - 1;
  for (std::size_t i = key.hash & mask; slots_[i] != nullptr; i = (i + 1) & mask) {
    if (folded_match(slots_[i], key)) return slots_[i];
  }
  return nullptr;
}

PlayerStatNode* PlayerIndex::find(const PlayerKey* key) const {
  FoldedKey folded;
  fold_key(&folded, key->last, key->first, key->is_batter);
  return find(folded);
}
