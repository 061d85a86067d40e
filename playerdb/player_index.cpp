#include "playerdb/player_index.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "base/text.h"
#include "playerdb/player_db.h"

namespace {

std::size_t hash_of(const char* last, const char* first, uint8_t is_batter) {
  uint64_t h = 1469598103934665603ull;
  for (; *last != '\0'; ++last) h = (h ^ fold_ascii(*last)) * 1099511628211ull;
  h = (h ^ 0xFFu) * 1099511628211ull;
  for (; *first != '\0'; ++first) h = (h ^ fold_ascii(*first)) * 1099511628211ull;
  h = (h ^ is_batter) * 1099511628211ull;
  return static_cast<std::size_t>(h ^ (h >> 29));
}

std::size_t home_of(const PlayerStatNode* node, std::size_t mask) {
  return hash_of(node->last_name, node->first_name, node->is_batter) & mask;
}

}  // namespace

// Without memory to grow the table when it is full, the index gives up and every lookup uses the
// tree: the records themselves must not fail for the sake of the index.
void PlayerIndex::place(PlayerStatNode* node) {
  std::size_t mask = slots_.size() - 1;
  std::size_t i = home_of(node, mask);
  while (slots_[i] != nullptr) i = (i + 1) & mask;
  slots_[i] = node;
}

void PlayerIndex::give_up() {
  std::vector<PlayerStatNode*>().swap(slots_);
  used_ = 0;
  ready_ = false;
}

bool PlayerIndex::grow() {
  try {
    std::vector<PlayerStatNode*> larger(slots_.size() * 2, nullptr);
    larger.swap(slots_);
    for (PlayerStatNode* kept : larger) {
      if (kept != nullptr) place(kept);
    }
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool same_name(const char* a, const char* b) {
  // Names are mostly written in the same case every time they appear.
  for (; *a == *b; ++a, ++b) {
    if (*a == '\0') return true;
  }
  for (; *a != '\0'; ++a, ++b) {
    if (fold_ascii(*a) != fold_ascii(*b)) return false;
  }
  return *b == '\0';
}

PlayerIndex::PlayerIndex() {
  try {
    slots_.assign(1024, nullptr);
    ready_ = true;
  } catch (const std::bad_alloc&) {
    give_up();
  }
}

void PlayerIndex::add(PlayerStatNode* node) {
  if (!ready_) return;
  // A full table keeps working while one slot stays empty to end every probe.
  if (2 * (used_ + 1) > slots_.size() && !grow() && used_ + 2 > slots_.size()) {
    give_up();
    return;
  }
  place(node);
  ++used_;
}

PlayerStatNode* PlayerIndex::find(const PlayerKey* key) const {
  std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash_of(key->last, key->first, key->is_batter) & mask; slots_[i] != nullptr;
       i = (i + 1) & mask) {
    PlayerStatNode* node = slots_[i];
    if (node->is_batter == key->is_batter && same_name(key->last, node->last_name) &&
        same_name(key->first, node->first_name)) {
      return node;
    }
  }
  return nullptr;
}

void PlayerIndex::remove(PlayerStatNode* node) {
  if (!ready_) return;
  std::size_t mask = slots_.size() - 1;
  std::size_t gap = home_of(node, mask);
  while (slots_[gap] != nullptr && slots_[gap] != node) gap = (gap + 1) & mask;
  if (slots_[gap] == nullptr) return;
  slots_[gap] = nullptr;
  --used_;
  // Move back every later record of the run that could no longer be reached across the gap.
  for (std::size_t j = (gap + 1) & mask; slots_[j] != nullptr; j = (j + 1) & mask) {
    std::size_t home = home_of(slots_[j], mask);
    bool reachable = gap <= j ? (gap < home && home <= j) : (gap < home || home <= j);
    if (reachable) continue;
    slots_[gap] = slots_[j];
    slots_[j] = nullptr;
    gap = j;
  }
}
