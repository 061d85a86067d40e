// A hash index over the player records for lookups by a full key (one with a first name). Such a
// key equals at most one player, the one the tree's search finds, so the index gives the same
// answers in one probe. Keys without a first name match by the tree's search path and never use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/words.h"

struct PlayerStatNode;
struct PlayerKey;

/// Names equal without regard to case.
bool same_name(const char* a, const char* b);

/// A player's names with a-z raised and the rest of each field zero: two names are equal as
/// same_name has it exactly when their folded forms are, and memcmp orders them as
/// compare_nocase does.
struct FoldedName {
  char last[16];  // 15 characters at most
  char first[4];  // 3 characters at most
};

/// What a full-key lookup compares: the folded names, the kind, and their hash.
struct FoldedKey {
  FoldedName name;
  uint8_t is_batter;
  uint32_t hash;
};

/// Folds `last_length` characters of `last` (at most 15) and `first_length` of `first` (at most
/// 3) and hashes them with the kind.
void fold_key(FoldedKey* key, const char* last, std::size_t last_length, const char* first,
              std::size_t first_length, uint8_t is_batter);
/// The same from two words that are followed by at least 16 readable bytes, as the words of a
/// read block are: the names are folded sixteen bytes at a time.
void fold_key_in_block(FoldedKey* key, const WordSpan& last, const WordSpan& first,
                       uint8_t is_batter);
/// The same from NUL-terminated names, each cut to its field.
void fold_key(FoldedKey* key, const char* last, const char* first, uint8_t is_batter);
/// True when the record is the player of the folded key.
bool folded_match(const PlayerStatNode* node, const FoldedKey& key);

class PlayerIndex {
 public:
  /// An empty index. It may be unable to serve (no memory): ready() tells.
  PlayerIndex();
  bool ready() const { return ready_; }
  void add(PlayerStatNode* node);
  /// The player whose names equal the key's without regard to case, of the key's kind; nullptr
  /// when none. REQUIRES: key->first is not empty, ready().
  PlayerStatNode* find(const PlayerKey* key) const;
  PlayerStatNode* find(const FoldedKey& key) const;
  /// Forgets a record that is about to be freed.
  void remove(PlayerStatNode* node);

 private:
  void place(PlayerStatNode* node);
  void give_up();
  bool grow(std::size_t size);

  // Open addressing with linear probing; the table is kept at most half full when memory allows.
  std::vector<PlayerStatNode*> slots_;
  std::size_t used_ = 0;
  bool ready_ = false;
};
