// A hash index over the player records for lookups by a full key (one with a first name). Such a
// key equals at most one player, the one the tree's search finds, so the index gives the same
// answers in one probe. Keys without a first name match by the tree's search path and never use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/line_scan.h"

struct PlayerStatNode;
struct PlayerKey;

/// What a full-key lookup compares: the folded names, the kind, and their hash.
struct FoldedKey {
  FoldedName name;
  uint8_t is_batter;
  uint32_t hash;
};

/// The hash of folded names and a kind, as the index hashes a key.
uint32_t folded_hash(const FoldedName& name, uint8_t is_batter);
/// Folds NUL-terminated names, each cut to its field, and hashes them with the kind.
void fold_key(FoldedKey* key, const char* last, const char* first, uint8_t is_batter);
/// True when the record is the player of the folded key.
bool folded_match(const PlayerStatNode* node, const FoldedKey& key);

class PlayerIndex {
 public:
  /// An empty index. It may be unable to serve (no memory): ready() tells.
  PlayerIndex();
  bool ready() const { return ready_; }
  void add(PlayerStatNode* node);
  /// Makes room for `players` records in all, so that adding them needs no growing; nothing
  /// changes when memory is short.
  void reserve(std::size_t players);
  /// The player whose names equal the key's without regard to case, of the key's kind; nullptr
  /// when none. REQUIRES: key->first is not empty, ready().
  PlayerStatNode* find(const PlayerKey* key) const;
  PlayerStatNode* find(const FoldedKey& key) const;

 private:
  void place(PlayerStatNode* node);
  void give_up();
  bool grow(std::size_t size);

  // Open addressing with linear probing; the table is kept at most half full when memory allows.
  std::vector<PlayerStatNode*> slots_;
  std::size_t used_ = 0;
  bool ready_ = false;
};
