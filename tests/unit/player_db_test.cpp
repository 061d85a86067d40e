// The player records, their order in the tree and the small lookup and update operations.

#include "playerdb/player_db.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/unit/test_support.h"

namespace {

// The tests here work on one global player database through free functions that take a key, built
// from names and a kind by this helper. The walk calls back a plain function, which cannot carry
// state of its own, so what it sees and what it answers pass through three variables at file
// level. The fixture resets those and the global state before each test. Records are inserted
// first, then looked up, changed or walked, and the pointers returned by the lookup are compared
// to show that a player keeps its one record.
PlayerKey make(const char* last, const char* first, bool batter, const char* team = "") {
  PlayerKey key;
  make_key(&key, team, last, first, batter ? 1 : 0);
  return key;
}

// Inserts and then looks the player up, because pdb_addplayer reports only success. For a player
// already present the result is the existing record. The check is an EXPECT because a gtest ASSERT
// cannot be used in a function that returns a value.
PlayerStatNode* add(const char* last, const char* first, bool batter, const char* team = "") {
  PlayerKey key = make(last, first, batter, team);
  EXPECT_EQ(pdb_addplayer(&key), 1);
  return pdb_find(&key);
}

// One call of the walk's callback. The names are copied into strings, so a row does not depend on
// how long the walk's key lives.
struct Visit {
  // Marks the call with a null key; the strings are then empty and is_batter is -1, which is
  // neither kind.
  bool null_call;
  std::string last, first, team;
  int is_batter;
};

std::vector<Visit> visits;
int stop_after = -1;       // the visit that returns 0; -1 for none
int16_t final_result = 0;  // what the null call returns

// The return value has two meanings. For a player, 1 goes on and 0 stops the walk; for the null
// key it is the value from which pdb_walk derives its own result.
int16_t record_visit(const PlayerKey* key) {
  if (key == nullptr) {
    visits.push_back({true, "", "", "", -1});
    return final_result;
  }
  visits.push_back({false, key->last, key->first, key->team_code, key->is_batter});
  // The visit is stored before the comparison, so the size counts it: with stop_after 2 the second
  // player is recorded and then ends the walk. No size equals -1, so that value lets the walk run
  // through.
  return static_cast<int>(visits.size()) == stop_after ? 0 : 1;
}

// The null call gets a text of its own, so an expected order can also state that it comes last.
std::string describe(const Visit& v) {
  if (v.null_call) return "(null)";
  return v.last + "," + v.first + (v.is_batter ? ",B" : ",P");
}

class PlayerDbTest : public ::testing::Test {
 protected:
  // The database outlives a test, so without this reset players of an earlier test would change
  // sizes and orders here.
  void SetUp() override {
    testing_support::reset_all_state();
    visits.clear();
    stop_after = -1;
    final_result = 0;
  }

  // Clears the earlier visits first, so it can be called more than once in a test. The list ends
  // with "(null)" for the closing call.
  std::vector<std::string> walk_order() {
    visits.clear();
    pdb_walk(record_visit);
    std::vector<std::string> order;
    for (const Visit& v : visits) order.push_back(describe(v));
    return order;
  }
};

TEST_F(PlayerDbTest, MakeKeyCutsEachPartToItsField) {
  // The fields keep 3, 15 and 3 characters: the 20 letters of the last name end at "o", and
  // "Jonathan" becomes "Jon".
  PlayerKey key = make("Abcdefghijklmnopqrst", "Jonathan", true, "ABCD");
  EXPECT_STREQ(key.team_code, "ABC");
  EXPECT_STREQ(key.last, "Abcdefghijklmno");
  EXPECT_STREQ(key.first, "Jon");
  EXPECT_EQ(key.is_batter, 1);

  PlayerKey pitcher = make("Roe", "T", false, "KC");
  EXPECT_STREQ(pitcher.team_code, "KC");
  EXPECT_STREQ(pitcher.last, "Roe");
  EXPECT_STREQ(pitcher.first, "T");
  EXPECT_EQ(pitcher.is_batter, 0);
}

TEST_F(PlayerDbTest, InitStoresTheIntervalRange) {
  pdb_init(1, 12);
  EXPECT_EQ(player_db.first_interval, 1);
  EXPECT_EQ(player_db.last_interval, 12);
  EXPECT_EQ(avl_size(&player_db.tree), 0);
}

TEST_F(PlayerDbTest, FreshNodeIsZeroedAndHoldsItsNamesInOneBlock) {
  PlayerKey key = make("Doe", "J", true, "KC");
  // The node is made directly, without an insert, so the tree does not hold it. The null last
  // argument says that no equal node was found.
  AvlNode* made = pd_mknode(&player_db.tree, &key, 7, 9, nullptr);
  ASSERT_NE(made, nullptr);
  // The cast relies on the tree link being at the start of the player record.
  auto* node = reinterpret_cast<PlayerStatNode*>(made);
  EXPECT_STREQ(node->base_team, "KC");
  EXPECT_STREQ(node->last_name, "Doe");
  EXPECT_STREQ(node->first_name, "J");
  EXPECT_EQ(node->positions, 0);
  EXPECT_EQ(node->is_batter, 1);
  EXPECT_STREQ(node->player_status.status_word, "");
  EXPECT_STREQ(node->player_status.status_date, "");
  EXPECT_EQ(node->player_status.status_week, 0);
  EXPECT_EQ(node->player_status.availability, 0);

  // One record per interval 1..30, all bytes zero.
  ASSERT_NE(node->intervals, nullptr);
  const auto* bytes = reinterpret_cast<const unsigned char*>(node->intervals);
  for (std::size_t i = 0; i < 30 * sizeof(IntervalRecord); ++i) {
    ASSERT_EQ(bytes[i], 0) << "byte " << i;
  }

  // Record, interval records, last name, first name: one block in that order.
  const char* base = reinterpret_cast<const char*>(node);
  const char* records = reinterpret_cast<const char*>(node->intervals);
  EXPECT_GE(records, base + sizeof(PlayerStatNode));
  EXPECT_GE(node->last_name, records + 30 * sizeof(IntervalRecord));
  // "Doe" takes three characters and a terminator, so the first name starts 4 bytes after the last
  // name.
  EXPECT_EQ(node->first_name, node->last_name + std::strlen("Doe") + 1);

  // The names and interval records lie in the same block as the node, so this one call gives back
  // all of them; 0 means success.
  EXPECT_EQ(pd_free(&player_db.tree, made), 0);
}

TEST_F(PlayerDbTest, MakeNodeRefusesAnExistingPlayer) {
  PlayerStatNode* existing = add("Doe", "J", true);
  ASSERT_NE(existing, nullptr);
  PlayerKey key = make("Doe", "J", true);
  // Passing the existing node's link plays the case where the tree has found an equal key. The
  // answer is nullptr and no second record.
  EXPECT_EQ(pd_mknode(&player_db.tree, &key, 0, 0, &existing->link), nullptr);
  EXPECT_EQ(avl_size(&player_db.tree), 1);
}

TEST_F(PlayerDbTest, NamesDifferingOnlyInCaseAreOnePlayer) {
  PlayerStatNode* first = add("smith", "J", true, "KC");
  ASSERT_NE(first, nullptr);
  PlayerKey other = make("SMITH", "j", true, "NYY");
  EXPECT_EQ(pdb_find(&other), first);
  // The result 1 does not mean that a record was created: the size stays 1.
  EXPECT_EQ(pdb_addplayer(&other), 1);
  EXPECT_EQ(avl_size(&player_db.tree), 1);
  // The name stays as the creating key wrote it.
  EXPECT_STREQ(first->last_name, "smith");
  EXPECT_STREQ(first->base_team, "KC");
}

TEST_F(PlayerDbTest, BatterAndPitcherOfOneNameAreTwoPlayers) {
  PlayerStatNode* batter = add("Smith", "J", true);
  PlayerStatNode* pitcher = add("Smith", "J", false);
  ASSERT_NE(batter, nullptr);
  ASSERT_NE(pitcher, nullptr);
  EXPECT_NE(batter, pitcher);
  // Many more players move both around the tree; each stays findable by its own key.
  for (int i = 0; i < 60; ++i) {
    // 37 and 60 have no common factor, so the loop gives each number from 0 to 59 once, in a
    // scattered order: 0, 37, 14, 51 and so on.
    std::string last = "P" + std::to_string(i * 37 % 60);
    add(last.c_str(), "A", i % 2 == 0);
    // Ten first names in two kinds make 20 different players, so 40 of these 60 calls meet one
    // that is already there.
    add("Smith", ("A" + std::to_string(i % 10)).c_str(), i % 3 == 0);
  }
  PlayerKey batter_key = make("Smith", "J", true);
  PlayerKey pitcher_key = make("smith", "j", false);
  EXPECT_EQ(pdb_find(&batter_key), batter);
  EXPECT_EQ(pdb_find(&pitcher_key), pitcher);
  EXPECT_EQ(batter->is_batter, 1);
  EXPECT_EQ(pitcher->is_batter, 0);
}

TEST_F(PlayerDbTest, PlayersAreOrderedByNameWithoutCaseThenPitcherBeforeBatter) {
  add("CARTER", "A", true);
  add("Smith", "J", true);
  add("adams", "Z", true);
  add("Smith", "J", false);
  add("Baker", "B", false);
  add("Smith", "Al", true);
  add("Smithe", "A", true);
  // A plain byte comparison would put "adams" last, since small letters follow capitals in ASCII.
  // The pitcher Smith J comes before the batter because his kind is 0 and the batter's is 1.
  std::vector<std::string> expected = {"adams,Z,B", "Baker,B,P", "CARTER,A,B", "Smith,Al,B",
                                       "Smith,J,P", "Smith,J,B", "Smithe,A,B", "(null)"};
  EXPECT_EQ(walk_order(), expected);
}

TEST_F(PlayerDbTest, CompareUsesKindOnlyAfterNames) {
  PlayerStatNode* batter = add("Smith", "J", true);
  PlayerStatNode* pitcher = add("Smith", "J", false);
  PlayerKey batter_key = make("Smith", "J", true);
  PlayerKey pitcher_key = make("Smith", "J", false);
  // The sign tells where the key stands relative to the node: -1 before it, 1 after it.
  EXPECT_EQ(pd_compare(&pitcher_key, &batter->link), -1);
  EXPECT_EQ(pd_compare(&batter_key, &pitcher->link), 1);
  EXPECT_EQ(pd_compare(&batter_key, &batter->link), 0);
  // "I" sorts before "J", which settles the order before the kinds are compared; by kind alone
  // this batter would follow the pitcher.
  PlayerKey earlier = make("Smith", "I", true);
  EXPECT_EQ(pd_compare(&earlier, &pitcher->link), -1);
  // The team code never takes part.
  PlayerKey with_team = make("smith", "J", true, "TOR");
  EXPECT_EQ(pd_compare(&with_team, &batter->link), 0);
}

TEST_F(PlayerDbTest, EmptyFirstNameMatchesAnyFirstNameOfTheSameKind) {
  PlayerStatNode* jones = add("Jones", "R", true);
  add("Adams", "A", true);
  add("Young", "Y", false);
  // The empty first name acts as a wildcard in the comparison itself, so every search that uses
  // the comparison follows it. With one Jones in the tree the answer is unambiguous.
  PlayerKey any_first = make("jones", "", true);
  EXPECT_EQ(pd_compare(&any_first, &jones->link), 0);
  EXPECT_EQ(pdb_find(&any_first), jones);
  // The kind still counts.
  PlayerKey pitcher = make("Jones", "", false);
  EXPECT_EQ(pdb_find(&pitcher), nullptr);
  PlayerKey other_last = make("Jonas", "", true);
  EXPECT_EQ(pdb_find(&other_last), nullptr);
}

TEST_F(PlayerDbTest, AddPlayerSetsAPitchersPositionsEvenWhenPresent) {
  PlayerKey pitcher = make("Roe", "T", false);
  ASSERT_EQ(pdb_addplayer(&pitcher), 1);
  // A value that no check below expects, so a getpos that wrote nothing would be noticed.
  uint16_t bits = 0xFFFF;
  ASSERT_EQ(pdb_getpos(&pitcher, &bits), 1);
  EXPECT_EQ(bits, kPitcherBit);

  ASSERT_EQ(pdb_setpos(&pitcher, 0x0042), 1);
  ASSERT_EQ(pdb_getpos(&pitcher, &bits), 1);
  EXPECT_EQ(bits, 0x0042);
  // Adding the pitcher again puts his mask back from 0x0042 to the pitcher bit, so other positions
  // have to be set after the last add.
  EXPECT_EQ(pdb_addplayer(&pitcher), 1);
  ASSERT_EQ(pdb_getpos(&pitcher, &bits), 1);
  EXPECT_EQ(bits, kPitcherBit);
  EXPECT_EQ(avl_size(&player_db.tree), 1);
}

TEST_F(PlayerDbTest, AddPlayerLeavesABattersPositions) {
  PlayerKey batter = make("Doe", "J", true);
  ASSERT_EQ(pdb_addplayer(&batter), 1);
  uint16_t bits = 0xFFFF;
  ASSERT_EQ(pdb_getpos(&batter, &bits), 1);
  EXPECT_EQ(bits, 0);
  ASSERT_EQ(pdb_setpos(&batter, 0x0042), 1);
  // For a batter the second add changes nothing, so positions read earlier survive it.
  EXPECT_EQ(pdb_addplayer(&batter), 1);
  ASSERT_EQ(pdb_getpos(&batter, &bits), 1);
  EXPECT_EQ(bits, 0x0042);
}

TEST_F(PlayerDbTest, OperationsOnAnAbsentPlayerFailQuietly) {
  add("Doe", "J", true);
  // The same name in the other kind, so a lookup that ignored the kind would wrongly succeed.
  PlayerKey absent = make("Doe", "J", false);
  uint16_t bits = 0x1234;
  std::string err = testing_support::capture_stderr([&] {
    EXPECT_EQ(pdb_getpos(&absent, &bits), 0);
    EXPECT_EQ(pdb_setpos(&absent, 2), 0);
    EXPECT_EQ(pdb_setstatus(&absent, "WAIV", "4/01", 1, 3), 0);
    EXPECT_EQ(pdb_status("Doe", "J", 0), nullptr);
    EXPECT_EQ(pdb_find(&absent), nullptr);
  });
  // The output variable is left untouched on failure, so callers must test the result before using
  // it.
  EXPECT_EQ(bits, 0x1234);
  EXPECT_EQ(err, "");
  EXPECT_EQ(avl_size(&player_db.tree), 1);
}

TEST_F(PlayerDbTest, StatusIsSetAndReadInPlace) {
  PlayerStatNode* node = add("Doe", "J", true, "KC");
  PlayerKey key = make("DOE", "J", true);
  // The availability comes before the week in the argument list; both are plain numbers that are
  // easily swapped.
  ASSERT_EQ(pdb_setstatus(&key, "WAIV", "4/01", kOnRoster, 3), 1);
  EXPECT_STREQ(node->player_status.status_word, "WAIV");
  EXPECT_STREQ(node->player_status.status_date, "4/01");
  EXPECT_EQ(node->player_status.status_week, 3);
  EXPECT_EQ(node->player_status.availability, kOnRoster);

  PlayerStatus* status = pdb_status("doe", "j", 1);
  // The pointer leads into the record and is no copy, so the write below changes the player.
  ASSERT_EQ(status, &node->player_status);
  status->availability = kHidden;
  EXPECT_EQ(node->player_status.availability, kHidden);
}

TEST_F(PlayerDbTest, WalkGivesFreshKeysWithoutTeamAndEndsWithNull) {
  add("Doe", "J", true, "KC");
  add("Roe", "T", false, "NYY");
  final_result = 0;
  EXPECT_EQ(pdb_walk(record_visit), 1);
  ASSERT_EQ(visits.size(), 3u);
  EXPECT_EQ(visits[0].last, "Doe");
  EXPECT_EQ(visits[0].first, "J");
  EXPECT_EQ(visits[0].is_batter, 1);
  // The record holds the team "KC", but the walk's key carries none. A callback that needs the
  // team has to look the player up.
  EXPECT_EQ(visits[0].team, "");
  EXPECT_EQ(visits[1].last, "Roe");
  EXPECT_EQ(visits[1].is_batter, 0);
  EXPECT_EQ(visits[1].team, "");
  EXPECT_TRUE(visits[2].null_call);
}

TEST_F(PlayerDbTest, WalkResultComesFromTheNullCall) {
  struct Case {
    int players;
    int stop_after;
    int16_t final_result;
    int16_t expected;
    std::size_t calls;
  };
  // The result is 1 exactly when the null call returned 0, whether or not a player stopped the
  // walk. The calls are the players visited plus one: stopping at the second of three gives 2 + 1
  // = 3.
  const Case cases[] = {
      {0, -1, 0, 1, 1},  // empty database: one null call
      {0, -1, 1, 0, 1}, {3, -1, 0, 1, 4},
      {3, -1, 7, 0, 4}, {3, 2, 0, 1, 3},  // stopped at the second player, then the null call
      {3, 1, 5, 0, 2},
  };
  for (const Case& c : cases) {
    // The rows share the global database, so each has to start from an empty one to get its own
    // number of calls.
    testing_support::reset_all_state();
    for (int i = 0; i < c.players; ++i) add(("P" + std::to_string(i)).c_str(), "A", true);
    visits.clear();
    stop_after = c.stop_after;
    final_result = c.final_result;
    EXPECT_EQ(pdb_walk(record_visit), c.expected) << c.players << " " << c.stop_after;
    ASSERT_EQ(visits.size(), c.calls) << c.players << " " << c.stop_after;
    EXPECT_TRUE(visits.back().null_call);
  }
}

}  // namespace
