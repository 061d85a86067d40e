// The hash index answers exactly as a search by names does for keys with a first name, through
// the growth of its table.

#include "playerdb/player_index.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <tuple>

#include "playerdb/player_db.h"

namespace {

// Since 10007 is prime, two different values of i below it cannot share a last name, so the 5000
// keys used here are distinct while their order is scattered: i = 2 gives 15838 % 10007,
// "name5831".
PlayerKey key_of(int i, uint8_t is_batter) {
  PlayerKey key;
  std::string last = "name" + std::to_string(i * 7919 % 10007);
  make_key(&key, "", last.c_str(), i % 3 == 0 ? "j" : "AB", is_batter);
  return key;
}

TEST(PlayerIndex, FindsEveryPlayerByHisNamesInAnyCase) {
  PlayerDb db(1, 2);
  const int n = 5000;
  for (int i = 0; i < n; ++i) {
    // Multiples of 5 stay out, which leaves 1000 absent players to look for beside the 4000 stored
    // ones.
    if (i % 5 == 0) continue;
    ASSERT_NE(db.find_or_insert(key_of(i, static_cast<uint8_t>(i % 2))), nullptr);
  }
  using Names = std::tuple<std::string, std::string, int>;
  std::map<Names, const PlayerStatNode*> by_names;
  // The walk collects the expected answers without the index. Upper-casing both names makes the
  // map ignore case; records that fell on one map key would fail the size check.
  db.walk([&](const PlayerStatNode& record) {
    std::string last = record.last_name;
    for (char& c : last) c = static_cast<char>(std::toupper(c));
    std::string first = record.first_name;
    for (char& c : first) c = static_cast<char>(std::toupper(c));
    by_names[{last, first, record.is_batter}] = &record;
    return true;
  });
  ASSERT_EQ(by_names.size(), static_cast<std::size_t>(db.size()));
  for (int i = 0; i < n; ++i) {
    // Asking for both kinds shows that the kind is part of the key: player 7 is found as kind 1
    // and must be absent as kind 0.
    for (uint8_t kind = 0; kind < 2; ++kind) {
      PlayerKey key = key_of(i, kind);
      for (char* c = key.last; *c; ++c) *c = static_cast<char>(std::toupper(*c));
      for (char* c = key.first; *c; ++c) *c = static_cast<char>(std::toupper(*c));
      auto found = by_names.find({key.last, key.first, kind});
      const PlayerStatNode* expected = found == by_names.end() ? nullptr : found->second;
      EXPECT_EQ(db.find(key), expected) << i << " " << int(kind);
      bool present = kind == i % 2 && i % 5 != 0;
      EXPECT_EQ(expected != nullptr, present) << i;
    }
  }
}

}  // namespace
