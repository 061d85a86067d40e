#include "playerdb/player_index.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Open addressing with linear probing; the table is kept at most half full when memory allows.
// Without memory to grow it when it is full, the index gives up and every lookup uses the tree:
// the records themselves must not fail for the sake of the index.
std::vector<PlayerStatNode*> slots;
std::size_t used = 0;
bool ready = false;

inline unsigned char fold(char c) {
  auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 32) : u;
}

std::size_t hash_of(const char* last, const char* first, uint8_t is_batter) {
  uint64_t h = 1469598103934665603ull;
  for (; *last != '\0'; ++last) h = (h ^ fold(*last)) * 1099511628211ull;
  h = (h ^ 0xFFu) * 1099511628211ull;
  for (; *first != '\0'; ++first) h = (h ^ fold(*first)) * 1099511628211ull;
  h = (h ^ is_batter) * 1099511628211ull;
  return static_cast<std::size_t>(h ^ (h >> 29));
}

std::size_t home_of(const PlayerStatNode* node, std::size_t mask) {
  return hash_of(node->last_name, node->first_name, node->is_batter) & mask;
}

void place(PlayerStatNode* node) {
  std::size_t mask = slots.size() - 1;
  std::size_t i = home_of(node, mask);
  while (slots[i] != nullptr) i = (i + 1) & mask;
  slots[i] = node;
}

void give_up() {
  std::vector<PlayerStatNode*>().swap(slots);
  used = 0;
  ready = false;
}

bool grow() {
  try {
    std::vector<PlayerStatNode*> larger(slots.size() * 2, nullptr);
    larger.swap(slots);
    for (PlayerStatNode* kept : larger) {
      if (kept != nullptr) place(kept);
    }
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

bool same_name(const char* a, const char* b) {
  // Names are mostly written in the same case every time they appear.
  for (; *a == *b; ++a, ++b) {
    if (*a == '\0') return true;
  }
  for (; *a != '\0'; ++a, ++b) {
    if (fold(*a) != fold(*b)) return false;
  }
  return *b == '\0';
}

void index_clear() {
  give_up();
  try {
    slots.assign(1024, nullptr);
    ready = true;
  } catch (const std::bad_alloc&) {
    give_up();
  }
}

bool index_ready() {
  return ready;
}

void index_add(PlayerStatNode* node) {
  if (!ready) return;
  // A full table keeps working while one slot stays empty to end every probe.
  if (2 * (used + 1) > slots.size() && !grow() && used + 2 > slots.size()) {
    give_up();
    return;
  }
  place(node);
  ++used;
}

PlayerStatNode* index_find(const PlayerKey* key) {
  std::size_t mask = slots.size() - 1;
  for (std::size_t i = hash_of(key->last, key->first, key->is_batter) & mask; slots[i] != nullptr;
       i = (i + 1) & mask) {
    PlayerStatNode* node = slots[i];
    if (node->is_batter == key->is_batter && same_name(key->last, node->last_name) &&
        same_name(key->first, node->first_name)) {
      return node;
    }
  }
  return nullptr;
}

void index_remove(PlayerStatNode* node) {
  if (!ready) return;
  std::size_t mask = slots.size() - 1;
  std::size_t gap = home_of(node, mask);
  while (slots[gap] != nullptr && slots[gap] != node) gap = (gap + 1) & mask;
  if (slots[gap] == nullptr) return;
  slots[gap] = nullptr;
  --used;
  // Move back every later record of the run that could no longer be reached across the gap.
  for (std::size_t j = (gap + 1) & mask; slots[j] != nullptr; j = (j + 1) & mask) {
    std::size_t home = home_of(slots[j], mask);
    bool reachable = gap <= j ? (gap < home && home <= j) : (gap < home || home <= j);
    if (reachable) continue;
    slots[gap] = slots[j];
    slots[j] = nullptr;
    gap = j;
  }
}
