// The player records, their order in the tree and the small lookup and update operations.

#include "playerdb/player_db.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "league/season.h"
#include "tests/unit/test_support.h"

namespace {

using testing_support::add_test_player;
using testing_support::test_key;

// The tests here work on a player database that the fixture supplies and that is passed to each
// operation, so a test can also build further databases beside it. Players go in through a shared
// helper that returns their record, and later lookups compare addresses to show that a player has
// one record that stays in place. The walk takes a callable that receives the records themselves;
// this function turns each into a short text so that an order can be compared as a list. Messages
// are collected from the fixture's league.
std::string describe(const PlayerStatNode& node) {
  return std::string(node.last_name) + "," + node.first_name + (node.is_batter ? ",B" : ",P");
}

class PlayerDbTest : public testing_support::LeagueTest {
 protected:
  PlayerStatNode* add(const char* last, const char* first, bool batter, const char* team = "") {
    return add_test_player(db(), last, first, batter, team);
  }

  // The callable returns true for each record, so the walk runs to its end. The list holds players
  // only, with no entry for the end.
  std::vector<std::string> walk_order() {
    std::vector<std::string> order;
    db().walk([&](const PlayerStatNode& node) {
      order.push_back(describe(node));
      return true;
    });
    return order;
  }
};

TEST_F(PlayerDbTest, MakeKeyCutsEachPartToItsField) {
  PlayerKey key = test_key("Abcdefghijklmnopqrst", "Jonathan", true, "ABCD");
  // The cut happens when the key is built, so longer names that agree in their first 15 and 3
  // characters give the same key.
  EXPECT_STREQ(key.team_code, "ABC");
  EXPECT_STREQ(key.last, "Abcdefghijklmno");
  EXPECT_STREQ(key.first, "Jon");
  EXPECT_EQ(key.is_batter, 1);

  PlayerKey pitcher = test_key("Roe", "T", false, "KC");
  EXPECT_STREQ(pitcher.team_code, "KC");
  EXPECT_STREQ(pitcher.last, "Roe");
  EXPECT_STREQ(pitcher.first, "T");
  EXPECT_EQ(pitcher.is_batter, 0);
}

TEST_F(PlayerDbTest, ConstructorStoresTheIntervalRange) {
  PlayerDb twelve(1, 12);
  EXPECT_EQ(twelve.first_interval, 1);
  EXPECT_EQ(twelve.last_interval, 12);
  EXPECT_EQ(twelve.size(), 0);
  // Both ends of the range count: 12 - 1 + 1 = 12.
  EXPECT_EQ(twelve.interval_count(), 12U);

  // A season of n weeks has the intervals 1..n.
  Season season(12);
  EXPECT_EQ(season.players.first_interval, 1);
  EXPECT_EQ(season.players.last_interval, 12);
}

TEST_F(PlayerDbTest, FreshNodeIsZeroedAndHoldsItsNamesInOneBlock) {
  PlayerKey key = test_key("Doe", "J", true, "KC");
  // Inserts without pdb_addplayer, so the record is seen as the database creates it, before any
  // positions are set.
  PlayerStatNode* node = db().find_or_insert(key);
  ASSERT_NE(node, nullptr);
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
    // ASSERT ends the test at the first byte that is not zero; EXPECT would report each one of
    // them.
    ASSERT_EQ(bytes[i], 0) << "byte " << i;
  }

  // Record, interval records, last name, first name: one block in that order.
  const char* base = reinterpret_cast<const char*>(node);
  const char* records = reinterpret_cast<const char*>(node->intervals);
  // The comparison is "at least" because alignment may leave a gap between the record and its
  // intervals. Characters need no alignment, so the place of the first name is checked exactly.
  EXPECT_GE(records, base + sizeof(PlayerStatNode));
  EXPECT_GE(node->last_name, records + 30 * sizeof(IntervalRecord));
  EXPECT_EQ(node->first_name, node->last_name + std::strlen("Doe") + 1);
}

TEST_F(PlayerDbTest, FindOrInsertGivesAnExistingPlayerItself) {
  PlayerStatNode* existing = add("Doe", "J", true);
  ASSERT_NE(existing, nullptr);
  // The key differs in case and team, yet the address is the same. The existing record is not
  // updated from the key, so its team stays empty.
  EXPECT_EQ(db().find_or_insert(test_key("DOE", "j", true, "NYY")), existing);
  EXPECT_EQ(db().size(), 1);
  EXPECT_STREQ(existing->base_team, "");
}

TEST_F(PlayerDbTest, NamesDifferingOnlyInCaseAreOnePlayer) {
  PlayerStatNode* first = add("smith", "J", true, "KC");
  ASSERT_NE(first, nullptr);
  PlayerKey other = test_key("SMITH", "j", true, "NYY");
  EXPECT_EQ(db().find(other), first);
  // 1 says that the player is in the database, not that he is new.
  EXPECT_EQ(pdb_addplayer(db(), &other), 1);
  EXPECT_EQ(db().size(), 1);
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
    // 60 different last names and 20 further Smiths bring the database to 82 players.
    std::string last = "P" + std::to_string(i * 37 % 60);
    add(last.c_str(), "A", i % 2 == 0);
    add("Smith", ("A" + std::to_string(i % 10)).c_str(), i % 3 == 0);
  }
  PlayerKey batter_key = test_key("Smith", "J", true);
  PlayerKey pitcher_key = test_key("smith", "j", false);
  // The pointers were taken before the 80 later inserts, so a record has to keep its address while
  // the tree is rearranged around it.
  EXPECT_EQ(db().find(batter_key), batter);
  EXPECT_EQ(db().find(pitcher_key), pitcher);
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
  // Last name, first name and kind decide in this order: "Al" puts a Smith before both J records,
  // and among those the pitcher comes first. "Smithe" follows because the shorter name sorts
  // before the one that continues it.
  std::vector<std::string> expected = {"adams,Z,B", "Baker,B,P", "CARTER,A,B", "Smith,Al,B",
                                       "Smith,J,P", "Smith,J,B", "Smithe,A,B"};
  EXPECT_EQ(walk_order(), expected);
}

TEST_F(PlayerDbTest, KeysMatchByNamesAndKindButNotByTeam) {
  PlayerStatNode* batter = add("Smith", "J", true, "KC");
  PlayerStatNode* pitcher = add("Smith", "J", false, "KC");
  EXPECT_EQ(db().find(test_key("Smith", "J", true)), batter);
  EXPECT_EQ(db().find(test_key("Smith", "J", false)), pitcher);
  // The record belongs to "KC" and the key says "TOR"; the team is no part of a player's identity.
  EXPECT_EQ(db().find(test_key("smith", "J", true, "TOR")), batter);
  EXPECT_EQ(db().find(test_key("Smith", "I", true)), nullptr);
  // "Jo" does not find "J": a first name that is given must match in full, and only an empty one
  // is a wildcard.
  EXPECT_EQ(db().find(test_key("Smith", "Jo", false)), nullptr);
}

// A record is what a lookup by its own names finds, unless it has no first name and another
// player of its last name comes first on the tree's search path.
TEST_F(PlayerDbTest, FindOwnGivesWhatALookupByTheRecordsNamesGives) {
  // Without a first name, a key would find the named Jones had he come first.
  PlayerStatNode* unnamed = add("Jones", "", true);
  // "R" is no wildcard, so this key does not match the Jones without a first name and creates a
  // second record. In the reverse order the empty name would have matched the named one and
  // created none.
  PlayerStatNode* named = add("Jones", "R", true);
  PlayerStatNode* alone = add("Young", "", false);
  ASSERT_NE(unnamed, named);
  EXPECT_EQ(db().find_own(*named), named);
  // No other Young exists, so the missing first name cannot lead to a different record.
  EXPECT_EQ(db().find_own(*alone), alone);
  // The expected value is itself a lookup, because either Jones may come first on the search path.
  // What is certain is that both ways agree and find somebody.
  EXPECT_EQ(db().find_own(*unnamed), db().find(test_key("Jones", "", true)));
  EXPECT_NE(db().find_own(*unnamed), nullptr);
}

// A batter without a first name sorts after the pitcher of his last name as a key without a first
// name compares, but before him by the full names. Once he stands above the pitcher in the tree,
// a search down the tree for the pitcher's full key turns the wrong way at him; the lookup by the
// full key still finds the pitcher, and he is never made twice.
TEST_F(PlayerDbTest, FullKeyFindsAPitcherBelowANamelessBatterOfHisLastName) {
  PlayerStatNode* pitcher = add("VOSKAX", "V", false);
  PlayerStatNode* batter = add("VOSKAX", "", true);
  // One more player after them turns the tree: the batter becomes its root.
  add("ZYLSTRA", "A", true);
  ASSERT_NE(pitcher, nullptr);
  ASSERT_NE(batter, nullptr);
  ASSERT_NE(pitcher, batter);

  EXPECT_EQ(db().find(test_key("voskax", "v", false)), pitcher);
  EXPECT_EQ(db().find_or_insert(test_key("VOSKAX", "V", false, "KC")), pitcher);
  EXPECT_EQ(pdb_status(db(), "Voskax", "V", 0), &pitcher->player_status);
  EXPECT_EQ(db().size(), 3);
  // The batter is found as a key without a first name finds him.
  EXPECT_EQ(db().find(test_key("VOSKAX", "", true)), batter);
}

TEST_F(PlayerDbTest, EmptyFirstNameMatchesAnyFirstNameOfTheSameKind) {
  PlayerStatNode* jones = add("Jones", "R", true);
  add("Adams", "A", true);
  add("Young", "Y", false);
  // The key is in small letters and has no first name, so both loosened rules apply in one lookup.
  PlayerKey any_first = test_key("jones", "", true);
  EXPECT_EQ(db().find(any_first), jones);
  // The kind still counts.
  PlayerKey pitcher = test_key("Jones", "", false);
  EXPECT_EQ(db().find(pitcher), nullptr);
  // "Jonas" differs from "Jones" in one letter; the wildcard frees the first name only.
  PlayerKey other_last = test_key("Jonas", "", true);
  EXPECT_EQ(db().find(other_last), nullptr);
}

TEST_F(PlayerDbTest, AddPlayerSetsAPitchersPositionsEvenWhenPresent) {
  PlayerKey pitcher = test_key("Roe", "T", false);
  ASSERT_EQ(pdb_addplayer(db(), &pitcher), 1);
  uint16_t bits = 0xFFFF;
  ASSERT_EQ(pdb_getpos(db(), &pitcher, &bits), 1);
  EXPECT_EQ(bits, kPitcherBit);

  ASSERT_EQ(pdb_setpos(db(), &pitcher, 0x0042), 1);
  ASSERT_EQ(pdb_getpos(db(), &pitcher, &bits), 1);
  EXPECT_EQ(bits, 0x0042);
  // The add writes the pitcher bit each time it is called, also for a record that exists, and so
  // discards the 0x0042 set above.
  EXPECT_EQ(pdb_addplayer(db(), &pitcher), 1);
  ASSERT_EQ(pdb_getpos(db(), &pitcher, &bits), 1);
  EXPECT_EQ(bits, kPitcherBit);
  EXPECT_EQ(db().size(), 1);
}

TEST_F(PlayerDbTest, AddPlayerLeavesABattersPositions) {
  PlayerKey batter = test_key("Doe", "J", true);
  ASSERT_EQ(pdb_addplayer(db(), &batter), 1);
  uint16_t bits = 0xFFFF;
  ASSERT_EQ(pdb_getpos(db(), &batter, &bits), 1);
  // A new batter has no positions at all, where a new pitcher has the pitcher bit at once.
  EXPECT_EQ(bits, 0);
  ASSERT_EQ(pdb_setpos(db(), &batter, 0x0042), 1);
  // The mask set before this call must survive it, so adding a batter again is harmless to his
  // positions.
  EXPECT_EQ(pdb_addplayer(db(), &batter), 1);
  ASSERT_EQ(pdb_getpos(db(), &batter, &bits), 1);
  EXPECT_EQ(bits, 0x0042);
}

TEST_F(PlayerDbTest, OperationsOnAnAbsentPlayerFailQuietly) {
  add("Doe", "J", true);
  // Only the kind differs from the player present, so these calls fail on the kind and not on the
  // name.
  PlayerKey absent = test_key("Doe", "J", false);
  uint16_t bits = 0x1234;
  // Collects what the calls report, which must be nothing: an absent player is told by the result
  // 0 or nullptr alone.
  std::string err = messages_of([&] {
    EXPECT_EQ(pdb_getpos(db(), &absent, &bits), 0);
    EXPECT_EQ(pdb_setpos(db(), &absent, 2), 0);
    EXPECT_EQ(pdb_setstatus(db(), &absent, "WAIV", "4/01", 1, 3), 0);
    EXPECT_EQ(pdb_status(db(), "Doe", "J", 0), nullptr);
    EXPECT_EQ(db().find(absent), nullptr);
  });
  EXPECT_EQ(bits, 0x1234);
  EXPECT_EQ(err, "");
  // None of the failed calls may create the player as a side effect.
  EXPECT_EQ(db().size(), 1);
}

TEST_F(PlayerDbTest, StatusIsSetAndReadInPlace) {
  PlayerStatNode* node = add("Doe", "J", true, "KC");
  PlayerKey key = test_key("DOE", "J", true);
  // The last two arguments are the availability and then the week, the reverse of the order in
  // which they are checked below.
  ASSERT_EQ(pdb_setstatus(db(), &key, "WAIV", "4/01", kOnRoster, 3), 1);
  EXPECT_STREQ(node->player_status.status_word, "WAIV");
  EXPECT_STREQ(node->player_status.status_date, "4/01");
  EXPECT_EQ(node->player_status.status_week, 3);
  EXPECT_EQ(node->player_status.availability, kOnRoster);

  PlayerStatus* status = pdb_status(db(), "doe", "j", 1);
  // Equal addresses prove that the status is the one inside the record, which makes the change
  // through the pointer visible there.
  ASSERT_EQ(status, &node->player_status);
  status->availability = kHidden;
  EXPECT_EQ(node->player_status.availability, kHidden);
}

// A name without its kind finds the batter first, then the pitcher, and says which it found.
TEST_F(PlayerDbTest, PlayerStatusPrefersTheBatter) {
  PlayerStatNode* both_batter = add("Both", "B", true);
  // The second record of the same name gives the search a choice; its pointer is not needed
  // because the batter must win.
  add("Both", "B", false);
  PlayerStatNode* pitcher = add("Arm", "A", false);
  PlayerStatNode* batter = add("Bat", "C", true);
  struct Case {
    const char* last;
    const char* first;
    const PlayerStatus* expected;
    uint8_t is_batter;
  };
  const Case cases[] = {
      {"both", "b", &both_batter->player_status, 1},
      {"ARM", "A", &pitcher->player_status, 0},
      {"Bat", "C", &batter->player_status, 1},
      {"Nobody", "N", nullptr, 0},
  };
  for (const Case& c : cases) {
    // 7 is neither kind, so the check below shows that the variable is written in every row. For
    // "Nobody" it becomes 0, the same as for a pitcher, so a caller has to test the returned
    // pointer first.
    uint8_t is_batter = 7;
    EXPECT_EQ(pdb_player_status(db(), c.last, c.first, &is_batter), c.expected) << c.last;
    EXPECT_EQ(is_batter, c.is_batter) << c.last;
    // The kind is optional: without the last argument the same status is found.
    EXPECT_EQ(pdb_player_status(db(), c.last, c.first), c.expected) << c.last;
  }
}

// The walk hands out the records themselves, the ones a lookup finds.
TEST_F(PlayerDbTest, WalkGivesEveryRecordInKeyOrder) {
  // Roe is added before Doe, so the expected order cannot come from the order of insertion.
  PlayerStatNode* roe = add("Roe", "T", false, "NYY");
  PlayerStatNode* doe = add("Doe", "J", true, "KC");
  std::vector<const PlayerStatNode*> seen;
  // The walk returns true because no visit returned false.
  EXPECT_TRUE(db().walk([&](const PlayerStatNode& node) {
    seen.push_back(&node);
    return true;
  }));
  const std::vector<const PlayerStatNode*> expected = {doe, roe};
  EXPECT_EQ(seen, expected);
}

TEST_F(PlayerDbTest, WalkStopsAtTheFirstFalseAndSaysSo) {
  struct Case {
    int players;
    int stop_after;  // the visit that returns false; -1 for none
    bool expected;
    std::size_t calls;
  };
  // The visit that returns false is counted too, so stopping at 2 gives 2 calls. With no players
  // nothing can stop the walk, and the result is true.
  const Case cases[] = {
      {0, -1, true, 0},  // empty database: no visit
      {3, -1, true, 3}, {3, 2, false, 2},
      {3, 1, false, 1}, {3, 3, false, 3},  // stopped at the last player is still stopped
  };
  for (const Case& c : cases) {
    // A database for each row, so the players of one row do not add to the visits of the next.
    PlayerDb fresh(1, 30);
    for (int i = 0; i < c.players; ++i)
      add_test_player(fresh, ("P" + std::to_string(i)).c_str(), "A", true);
    std::vector<std::string> visits;
    bool result = fresh.walk([&](const PlayerStatNode& node) {
      visits.push_back(node.last_name);
      // The name is stored first, so the size is the number of this visit, starting at 1. It never
      // equals -1, which lets the walk finish.
      return static_cast<int>(visits.size()) != c.stop_after;
    });
    EXPECT_EQ(result, c.expected) << c.players << " " << c.stop_after;
    ASSERT_EQ(visits.size(), c.calls) << c.players << " " << c.stop_after;
    // The names P0, P1 and P2 sort in the order of their numbers, so a stopped walk must have seen
    // the first ones without a gap.
    for (std::size_t i = 0; i < visits.size(); ++i) EXPECT_EQ(visits[i], "P" + std::to_string(i));
  }
}

}  // namespace
