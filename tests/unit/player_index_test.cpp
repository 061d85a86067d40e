// The hash index answers exactly as the tree's search does for keys with a first name, also after
// players are taken out of the tree.

#include "playerdb/player_index.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "playerdb/player_db.h"

namespace {

PlayerKey key_of(int i, uint8_t is_batter) {
  PlayerKey key;
  std::string last = "name" + std::to_string(i * 7919 % 10007);
  make_key(&key, "", last.c_str(), i % 3 == 0 ? "j" : "AB", is_batter);
  return key;
}

TEST(PlayerIndex, AgreesWithTheTreeThroughGrowthAndRemoval) {
  PlayerDb db(1, 2);
  const int n = 5000;
  for (int i = 0; i < n; ++i) {
    PlayerKey key = key_of(i, static_cast<uint8_t>(i % 2));
    ASSERT_EQ(avl_insert(&db.tree, &key, 0, 0), 0);
  }
  for (int i = 0; i < n; i += 3) {
    PlayerKey key = key_of(i, static_cast<uint8_t>(i % 2));
    ASSERT_EQ(avl_remove(&db.tree, &key), 0);
  }
  // Otherwise every lookup below would go to the tree and compare it with itself.
  ASSERT_TRUE(db.index.ready());
  for (int i = 0; i < n; ++i) {
    for (uint8_t kind = 0; kind < 2; ++kind) {
      PlayerKey key = key_of(i, kind);
      for (char* c = key.last; *c; ++c) *c = static_cast<char>(std::toupper(*c));
      auto* from_tree = reinterpret_cast<PlayerStatNode*>(avl_find(&db.tree, &key));
      EXPECT_EQ(pdb_find(db, &key), from_tree) << i << " " << int(kind);
      bool present = kind == i % 2 && i % 3 != 0;
      EXPECT_EQ(from_tree != nullptr, present) << i;
    }
  }
}

}  // namespace
