// A hash index over the player records for lookups by a full key (one with a first name). Such a
// key equals at most one player, the one the tree's search finds, so the index gives the same
// answers in one probe. Keys without a first name match by the tree's search path and never use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct PlayerStatNode;
struct PlayerKey;

/// Names equal without regard to case.
bool same_name(const char* a, const char* b);

class PlayerIndex {
 public:
  /// An empty index. It may be unable to serve (no memory): ready() tells.
  PlayerIndex();
  bool ready() const { return ready_; }
  void add(PlayerStatNode* node);
  /// The player whose names equal the key's without regard to case, of the key's kind; nullptr
  /// when none. REQUIRES: key->first is not empty, ready().
  PlayerStatNode* find(const PlayerKey* key) const;
  /// Forgets a record that is about to be freed.
  void remove(PlayerStatNode* node);

 private:
  void place(PlayerStatNode* node);
  void give_up();
  bool grow();

  // Open addressing with linear probing; the table is kept at most half full when memory allows.
  std::vector<PlayerStatNode*> slots_;
  std::size_t used_ = 0;
  bool ready_ = false;
};
