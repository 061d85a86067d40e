// Tests of the height-balanced tree: exact shapes after insertions and rotations, the callback
// contracts of make and visit, and a long randomized run of insertions against std::set.
//
// Shapes are written in a compact notation: a node is its key, then "+" or "-" for a balance of
// +1 or -1 ("++" / "--" for +-2, nothing for 0), then "(left,right)" unless both children are
// null; "." is a null child. "30(25-(10,.),50)" is 30 with balance 0, its left child 25 with
// balance -1 and a left leaf 10, and its right child the leaf 50.
#include "tree/avl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The record the tests store: the tree's header first, then the user data.
struct Rec {
  AvlNode node;
  int key;
  int16_t user1;
  int16_t user2;
};

Rec* rec(AvlNode* n) {
  return reinterpret_cast<Rec*>(n);
}
const Rec* rec(const AvlNode* n) {
  return reinterpret_cast<const Rec*>(n);
}

struct MakeCall {
  int key;
  int16_t user1;
  int16_t user2;
  AvlNode* existing;
};

// What the callbacks record and how they answer; one per test. The tree's owner is the harness,
// which is how make reaches it.
struct Harness {
  AvlTree* tree = nullptr;
  // Every record handed out; they are freed with the harness.
  std::vector<std::unique_ptr<Rec>> records;
  // With dirty_links a fresh record's header points here until the tree clears it. Only one test
  // does that: a tree that keeps such links may loop.
  Rec poison{{nullptr, nullptr, 0}, -1000000, 0, 0};
  bool dirty_links = false;
  bool fail_new = false;         // make returns null for a new key
  bool accept_existing = false;  // make returns non-null for an existing node
  std::vector<MakeCall> make_calls;
};

// What a walk records and how its visits answer: the walk's own context, apart from the owner.
struct WalkLog {
  AvlTree* tree = nullptr;
  // (key, depth) of every visit, key -1 for the final null visit.
  std::vector<std::pair<int, int>> visits;
  int stop_key = INT_MIN;
  int stop_result = 0;
  int final_result = 0;
};

Harness& harness_of(AvlTree* tree) {
  return *static_cast<Harness*>(tree->owner);
}

int compare_int(const void* key, const AvlNode* node) {
  const int k = *static_cast<const int*>(key);
  const int n = rec(node)->key;
  return k < n ? -1 : (k > n ? 1 : 0);
}

Rec* new_record(Harness& h, int key) {
  h.records.push_back(std::make_unique<Rec>());
  Rec* r = h.records.back().get();
  // The header of a fresh record holds garbage; the tree must clear it.
  AvlNode* garbage = h.dirty_links ? &h.poison.node : nullptr;
  r->node = {garbage, garbage, 7};
  r->key = key;
  return r;
}

AvlNode* make_rec(AvlTree* tree, const void* key, int16_t user1, int16_t user2, AvlNode* existing) {
  Harness& h = harness_of(tree);
  EXPECT_EQ(tree, h.tree);
  const int k = *static_cast<const int*>(key);
  h.make_calls.push_back({k, user1, user2, existing});
  if (existing != nullptr) return h.accept_existing ? existing : nullptr;
  if (h.fail_new) return nullptr;
  Rec* r = new_record(h, k);
  r->user1 = user1;
  r->user2 = user2;
  return &r->node;
}

int record_visit(AvlTree* tree, AvlNode* node, int depth, void* context) {
  WalkLog& log = *static_cast<WalkLog*>(context);
  EXPECT_EQ(tree, log.tree);
  if (node == nullptr) {
    log.visits.emplace_back(-1, depth);
    return log.final_result;
  }
  log.visits.emplace_back(rec(node)->key, depth);
  return rec(node)->key == log.stop_key ? log.stop_result : 0;
}

std::string shape_of(const AvlNode* n, int depth = 0) {
  if (n == nullptr) return ".";
  if (depth > 40) return "<loop>";
  std::string s = std::to_string(rec(n)->key);
  switch (n->balance) {
    case 0:
      break;
    case 1:
      s += "+";
      break;
    case -1:
      s += "-";
      break;
    case 2:
      s += "++";
      break;
    case -2:
      s += "--";
      break;
    default:
      s += "!" + std::to_string(n->balance) + "!";
  }
  if (n->left != nullptr || n->right != nullptr) {
    s += "(" + shape_of(n->left, depth + 1) + "," + shape_of(n->right, depth + 1) + ")";
  }
  return s;
}

// Builds records from the shape notation, balances taken as written (they may be +-2).
AvlNode* parse_shape(Harness& h, const char*& p) {
  if (*p == '.') {
    ++p;
    return nullptr;
  }
  int key = 0;
  while (std::isdigit(static_cast<unsigned char>(*p))) key = key * 10 + (*p++ - '0');
  int balance = 0;
  while (*p == '+' || *p == '-') balance += (*p++ == '+') ? 1 : -1;
  Rec* r = new_record(h, key);
  r->node = {nullptr, nullptr, static_cast<int16_t>(balance)};
  if (*p == '(') {
    ++p;
    r->node.left = parse_shape(h, p);
    EXPECT_EQ(*p, ',');
    ++p;
    r->node.right = parse_shape(h, p);
    EXPECT_EQ(*p, ')');
    ++p;
  }
  return &r->node;
}

AvlNode* build(Harness& h, const char* text) {
  const char* p = text;
  AvlNode* n = parse_shape(h, p);
  EXPECT_EQ(*p, '\0') << "bad shape " << text;
  return n;
}

int check_subtree(const AvlNode* n, int depth, std::vector<int>& keys, std::string& faults) {
  if (n == nullptr) return 0;
  if (depth > 40) {
    faults += "links form a loop; ";
    return 0;
  }
  const int hl = check_subtree(n->left, depth + 1, keys, faults);
  keys.push_back(rec(n)->key);
  const int hr = check_subtree(n->right, depth + 1, keys, faults);
  if (n->balance != hr - hl || n->balance < -1 || n->balance > 1) {
    faults += "node " + std::to_string(rec(n)->key) + " has balance " + std::to_string(n->balance) +
              " over heights " + std::to_string(hl) + "/" + std::to_string(hr) + "; ";
  }
  return 1 + std::max(hl, hr);
}

// Empty when the tree holds its invariants: keys strictly increasing in order, every balance the
// true height difference and within -1..1, count the number of nodes.
std::string check_tree(const AvlTree& t) {
  std::vector<int> keys;
  std::string faults;
  check_subtree(t.root, 0, keys, faults);
  for (size_t i = 1; i < keys.size(); ++i) {
    if (keys[i - 1] >= keys[i]) {
      faults +=
          "order " + std::to_string(keys[i - 1]) + " before " + std::to_string(keys[i]) + "; ";
    }
  }
  if (static_cast<size_t>(t.count) != keys.size()) {
    faults +=
        "count " + std::to_string(t.count) + " for " + std::to_string(keys.size()) + " nodes; ";
  }
  return faults;
}

std::vector<int> in_order(const AvlTree& t) {
  std::vector<int> keys;
  std::string faults;
  check_subtree(t.root, 0, keys, faults);
  return keys;
}

std::vector<int> range(int first, int last) {
  std::vector<int> keys;
  for (int k = first; k <= last; ++k) keys.push_back(k);
  return keys;
}

class AvlFixture : public ::testing::Test {
 protected:
  void SetUp() override { fresh(); }

  // Starts over with an empty tree and empty call logs (records of earlier trees stay owned).
  void fresh() {
    harness_.tree = &tree_;
    harness_.fail_new = false;
    harness_.accept_existing = false;
    harness_.make_calls.clear();
    walk_ = WalkLog{};
    walk_.tree = &tree_;
    ASSERT_EQ(avl_create(&tree_, compare_int, make_rec, &harness_), &tree_);
    ASSERT_EQ(tree_.owner, &harness_);
  }

  int insert(int key, int16_t user1 = 0, int16_t user2 = 0) {
    return avl_insert(&tree_, &key, user1, user2);
  }
  void insert_all(const std::vector<int>& keys) {
    for (int k : keys) ASSERT_EQ(insert(k), 0) << "inserting " << k;
  }
  Rec* find(int key) {
    AvlNode* n = avl_find(&tree_, &key);
    return n == nullptr ? nullptr : rec(n);
  }
  std::string shape() const { return shape_of(tree_.root); }

  Harness harness_;
  WalkLog walk_;
  AvlTree tree_{};
};

class AvlCreate : public AvlFixture {};
class AvlInsert : public AvlFixture {};
class AvlRebalance : public AvlFixture {};
class AvlWalk : public AvlFixture {};
class AvlRandomized : public AvlFixture {};

// Kept reachable for the whole run: the tree has no call that frees an allocated header.
AvlTree* allocated_header = nullptr;

TEST_F(AvlCreate, InitialisesASuppliedHeaderOverGarbage) {
  AvlTree t;
  t.root = &harness_.poison.node;
  t.count = 77;
  t.compare = nullptr;
  t.make = nullptr;
  t.owner = &harness_.poison;
  EXPECT_EQ(avl_create(&t, compare_int, make_rec, &harness_), &t);
  EXPECT_EQ(t.root, nullptr);
  EXPECT_EQ(t.count, 0);
  EXPECT_EQ(t.compare, compare_int);
  EXPECT_EQ(t.make, make_rec);
  EXPECT_EQ(t.owner, &harness_);
  EXPECT_EQ(avl_size(&t), 0);

  // Without an owner the field is cleared too.
  t.owner = &harness_.poison;
  EXPECT_EQ(avl_create(&t, compare_int, make_rec), &t);
  EXPECT_EQ(t.owner, nullptr);
}

TEST_F(AvlCreate, AllocatesAHeaderWhenGivenNull) {
  allocated_header = avl_create(nullptr, compare_int, make_rec, &harness_);
  ASSERT_NE(allocated_header, nullptr);
  EXPECT_NE(allocated_header, &tree_);
  EXPECT_EQ(allocated_header->root, nullptr);
  EXPECT_EQ(allocated_header->count, 0);
  EXPECT_EQ(allocated_header->compare, compare_int);
  EXPECT_EQ(allocated_header->make, make_rec);
  EXPECT_EQ(allocated_header->owner, &harness_);

  // The allocated header is a working tree.
  harness_.tree = allocated_header;
  int key = 5;
  EXPECT_EQ(avl_insert(allocated_header, &key, 0, 0), 0);
  EXPECT_EQ(avl_size(allocated_header), 1);
  ASSERT_NE(avl_find(allocated_header, &key), nullptr);
  EXPECT_EQ(rec(avl_find(allocated_header, &key))->key, 5);
}

TEST_F(AvlInsert, ShapesAfterInsertionSequences) {
  struct Case {
    std::vector<int> keys;
    const char* shape;
  };
  const Case cases[] = {
      {{1}, "1"},
      {{1, 2}, "1+(.,2)"},
      {{2, 1}, "2-(1,.)"},
      // One single rotation each way.
      {{1, 2, 3}, "2(1,3)"},
      {{3, 2, 1}, "2(1,3)"},
      // One double rotation each way, the middle node with balance 0.
      {{3, 1, 2}, "2(1,3)"},
      {{1, 3, 2}, "2(1,3)"},
      // Single rotations below the root, then at the root.
      {range(1, 7), "4(2(1,3),6(5,7))"},
      {{7, 6, 5, 4, 3, 2, 1}, "4(2(1,3),6(5,7))"},
      {range(1, 8), "4+(2(1,3),6+(5,7+(.,8)))"},
      // Candidates 4, 6 and 7 in turn on the way down; the rotation is at the link of 7.
      {range(1, 9), "4+(2(1,3),6+(5,8(7,9)))"},
      {{1, 2, 3, 4, 5, 6, 7, 9, 8}, "4+(2(1,3),6+(5,8(7,9)))"},
      // The candidate is the root and goes back to 0 over two nodes of balance 0.
      {{1, 2, 3, 4, 5, 6, 7, 8, 0}, "4(2-(1-(0,.),3),6+(5,7+(.,8)))"},
      // A candidate below the root drops to 0 and the root's tentative change is undone.
      {{50, 25, 75, 10, 30}, "50-(25(10,30),75)"},
      // Left-right double rotation: the middle node leaning left, then leaning right.
      {{50, 25, 75, 10, 30, 27}, "30(25(10,27),50+(.,75))"},
      {{50, 25, 75, 10, 30, 35}, "30(25-(10,.),50(35,75))"},
      // Right-left double rotation: the middle node leaning left, then leaning right.
      {{50, 25, 75, 60, 90, 55}, "60(50(25,55),75+(.,90))"},
      {{50, 25, 75, 60, 90, 65}, "60(50-(25,.),75(65,90))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    fresh();
    insert_all(c.keys);
    EXPECT_EQ(shape(), c.shape);
    EXPECT_EQ(avl_size(&tree_), static_cast<int16_t>(c.keys.size()));
    EXPECT_EQ(check_tree(tree_), "");
  }
}

TEST_F(AvlInsert, NewRecordGetsACleanHeaderAndTheUserWords) {
  harness_.dirty_links = true;
  ASSERT_EQ(insert(5, -7, 12345), 0);
  ASSERT_EQ(harness_.make_calls.size(), 1u);
  EXPECT_EQ(harness_.make_calls[0].key, 5);
  EXPECT_EQ(harness_.make_calls[0].user1, -7);
  EXPECT_EQ(harness_.make_calls[0].user2, 12345);
  EXPECT_EQ(harness_.make_calls[0].existing, nullptr);
  Rec* r = find(5);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(&r->node, tree_.root);
  EXPECT_EQ(r->node.left, nullptr);
  EXPECT_EQ(r->node.right, nullptr);
  EXPECT_EQ(r->node.balance, 0);
  EXPECT_EQ(r->user1, -7);
  EXPECT_EQ(r->user2, 12345);
  ASSERT_EQ(insert(3), 0);
  ASSERT_EQ(insert(8), 0);
  EXPECT_EQ(shape(), "5(3,8)");
}

TEST_F(AvlInsert, FindReturnsThePresentRecordsOnly) {
  EXPECT_EQ(find(1), nullptr);
  insert_all({40, 20, 60, 10, 30, 50, 70});
  for (int k = 0; k <= 80; ++k) {
    Rec* r = find(k);
    if (k % 10 == 0 && k >= 10 && k <= 70) {
      ASSERT_NE(r, nullptr) << k;
      EXPECT_EQ(r->key, k);
    } else {
      EXPECT_EQ(r, nullptr) << k;
    }
  }
}

// Every present key of a tree whose paths mix balances of 0 and +-1: the equal node is found with
// and without candidates above it, and every tentative balance change on the way is undone.
TEST_F(AvlInsert, ExistingKeyCallsMakeWithThatNodeAndChangesNothing) {
  for (const bool accept : {false, true}) {
    SCOPED_TRACE(accept ? "make returns the node" : "make returns null");
    fresh();
    insert_all(range(1, 8));
    const std::string before = shape();
    ASSERT_EQ(before, "4+(2(1,3),6+(5,7+(.,8)))");
    const size_t records = harness_.records.size();
    harness_.accept_existing = accept;
    for (int k = 1; k <= 8; ++k) {
      SCOPED_TRACE(k);
      Rec* present = find(k);
      harness_.make_calls.clear();
      EXPECT_EQ(insert(k, 3, -3), accept ? 0 : 1);
      ASSERT_EQ(harness_.make_calls.size(), 1u);
      EXPECT_EQ(harness_.make_calls[0].existing, &present->node);
      EXPECT_EQ(harness_.make_calls[0].key, k);
      EXPECT_EQ(harness_.make_calls[0].user1, 3);
      EXPECT_EQ(harness_.make_calls[0].user2, -3);
      EXPECT_EQ(shape(), before);
      EXPECT_EQ(avl_size(&tree_), 8);
      EXPECT_EQ(find(k), present);
    }
    EXPECT_EQ(harness_.records.size(), records);
  }
}

TEST_F(AvlInsert, FailedMakeLeavesEveryBalanceAsBefore) {
  struct Case {
    std::vector<int> keys;
    int absent;
    const char* shape;
  };
  const Case cases[] = {
      // Candidate 4 (+1), then 2 and 1 with balance 0 below it.
      {range(1, 8), 0, "4+(2(1,3),6+(5,7+(.,8)))"},
      // Candidates 4, 6, 7 in turn, then 8 with balance 0.
      {range(1, 8), 9, "4+(2(1,3),6+(5,7+(.,8)))"},
      // Only balances of 0 from the root down.
      {range(1, 7), 8, "4(2(1,3),6(5,7))"},
      {range(1, 7), 0, "4(2(1,3),6(5,7))"},
      // Root candidate, one node of balance 0, then a leaf.
      {{50, 25, 75, 10, 30}, 27, "50-(25(10,30),75)"},
      // The empty tree.
      {{}, 1, "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys) + " + " + std::to_string(c.absent));
    fresh();
    insert_all(c.keys);
    ASSERT_EQ(shape(), c.shape);
    harness_.fail_new = true;
    harness_.make_calls.clear();
    EXPECT_EQ(insert(c.absent), -1);
    ASSERT_EQ(harness_.make_calls.size(), 1u);
    EXPECT_EQ(harness_.make_calls[0].existing, nullptr);
    EXPECT_EQ(shape(), c.shape);
    EXPECT_EQ(avl_size(&tree_), static_cast<int16_t>(c.keys.size()));
    EXPECT_EQ(find(c.absent), nullptr);
    for (int k : c.keys) EXPECT_NE(find(k), nullptr) << k;

    // The tree still takes the key once make succeeds.
    harness_.fail_new = false;
    EXPECT_EQ(insert(c.absent), 0);
    EXPECT_EQ(check_tree(tree_), "");
  }
}

// Every gap of a larger tree built in a scrambled order, so that failing paths cross every mix of
// balances.
TEST_F(AvlInsert, FailedMakeAtEveryGapOfALargerTree) {
  std::vector<int> keys;
  for (int k = 2; k <= 200; k += 2) keys.push_back(k);
  std::mt19937 rng(7u);
  for (size_t i = keys.size() - 1; i > 0; --i) std::swap(keys[i], keys[rng() % (i + 1)]);
  insert_all(keys);
  ASSERT_EQ(check_tree(tree_), "");
  const std::string before = shape();
  harness_.fail_new = true;
  for (int k = 1; k <= 201; k += 2) {
    EXPECT_EQ(insert(k), -1) << k;
    ASSERT_EQ(shape(), before) << "after failing to insert " << k;
  }
  EXPECT_EQ(avl_size(&tree_), 100);
}

TEST_F(AvlRebalance, RotationTable) {
  struct Case {
    const char* before;
    const char* after;
    int result;
  };
  const Case cases[] = {
      // Left side too high, left child leaning left or even: single rotation.
      {"3--(2-(1,.),.)", "2(1,3)", 1},
      {"4--(2(1,3),.)", "2+(1,4-(3,.))", 0},
      // Left child leaning right: double rotation, all three grandchild cases.
      {"3--(1+(.,2),.)", "2(1,3)", 1},
      {"50--(25+(10,30-(27,.)),75)", "30(25(10,27),50+(.,75))", 1},
      {"50--(25+(10,30+(.,35)),75)", "30(25-(10,.),50(35,75))", 1},
      // The mirror images.
      {"1++(.,2+(.,3))", "2(1,3)", 1},
      {"1++(.,3(2,4))", "3-(1+(.,2),4)", 0},
      {"1++(.,3-(2,.))", "2(1,3)", 1},
      {"50++(25,75-(60-(55,.),90))", "60(50(25,55),75+(.,90))", 1},
      {"50++(25,75-(60+(.,65),90))", "60(50-(25,.),75(65,90))", 1},
      // Nothing to repair.
      {"2-(1,.)", "2-(1,.)", 0},
      {"2(1,3)", "2(1,3)", 0},
      {"1+(.,2)", "1+(.,2)", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    AvlNode* link = build(harness_, c.before);
    EXPECT_EQ(avl_rebalance(&link), c.result);
    EXPECT_EQ(shape_of(link), c.after);
  }
}

TEST_F(AvlRebalance, RepairsALinkInsideATree) {
  // The link is the right field of the root; the root itself is left alone.
  AvlNode* root = build(harness_, "10+(5,20++(.,30+(.,40)))");
  EXPECT_EQ(avl_rebalance(&root->right), 1);
  EXPECT_EQ(shape_of(root), "10+(5,30(20,40))");
}

TEST_F(AvlWalk, VisitsInOrderWithDepthsThenOnceWithNull) {
  insert_all(range(1, 7));
  walk_.final_result = 0;
  EXPECT_EQ(avl_walk(&tree_, record_visit, &walk_), 0);
  const std::vector<std::pair<int, int>> expected = {{1, 2}, {2, 1}, {3, 2}, {4, 0},
                                                     {5, 2}, {6, 1}, {7, 2}, {-1, 0}};
  EXPECT_EQ(walk_.visits, expected);
}

TEST_F(AvlWalk, DepthsOfAnUnevenTree) {
  insert_all({50, 25, 75, 10, 30, 27});  // 30(25(10,27),50+(.,75))
  walk_.final_result = 3;
  EXPECT_EQ(avl_walk(&tree_, record_visit, &walk_), 3);
  const std::vector<std::pair<int, int>> expected = {{10, 2}, {25, 1}, {27, 2}, {30, 0},
                                                     {50, 1}, {75, 2}, {-1, 0}};
  EXPECT_EQ(walk_.visits, expected);
}

TEST_F(AvlWalk, EmptyTreeGetsOnlyTheNullVisit) {
  walk_.final_result = 4;
  EXPECT_EQ(avl_walk(&tree_, record_visit, &walk_), 4);
  const std::vector<std::pair<int, int>> expected = {{-1, 0}};
  EXPECT_EQ(walk_.visits, expected);
}

TEST_F(AvlWalk, NonZeroVisitStopsTheWalkAndTheNullVisitDecides) {
  struct Case {
    int stop_key;
    int stop_result;
    int final_result;
    int last_visited;  // the walk visits 1 .. last_visited, then null
  };
  const Case cases[] = {
      {3, 5, 0, 3}, {3, 5, 9, 3},  {1, -1, 0, 1}, {4, 1, 2, 4},
      {6, 5, 0, 6}, {7, 5, -3, 7}, {5, 0, 6, 7},  // a zero result does not stop
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stop at " + std::to_string(c.stop_key) + " with " +
                 std::to_string(c.stop_result));
    fresh();
    insert_all(range(1, 7));
    walk_.stop_key = c.stop_key;
    walk_.stop_result = c.stop_result;
    walk_.final_result = c.final_result;
    EXPECT_EQ(avl_walk(&tree_, record_visit, &walk_), c.final_result);
    std::vector<int> keys;
    for (const auto& v : walk_.visits) keys.push_back(v.first);
    std::vector<int> expected = range(1, c.last_visited);
    expected.push_back(-1);
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(walk_.visits.back().second, 0);
  }
}

// Thousands of inserts (some with make failing, some with make accepting an existing node) over a
// small key range, and a find of a random key after each, checked against a std::set.
TEST_F(AvlRandomized, InvariantsHoldAfterEveryInsertion) {
  std::mt19937 rng(20260611u);
  std::set<int> model;
  for (int step = 0; step < 3000; ++step) {
    const int key = static_cast<int>(rng() % 1000);
    const bool present = model.count(key) == 1;
    const std::string before = shape();
    harness_.fail_new = rng() % 8 == 0;
    harness_.accept_existing = rng() % 2 == 0;
    const int expected =
        present ? (harness_.accept_existing ? 0 : 1) : (harness_.fail_new ? -1 : 0);
    ASSERT_EQ(insert(key), expected) << "step " << step << " inserting " << key;
    if (!present && !harness_.fail_new) {
      model.insert(key);
    } else {
      ASSERT_EQ(shape(), before) << "step " << step << " inserting " << key;
    }
    ASSERT_EQ(check_tree(tree_), "") << "step " << step << " inserting " << key;
    ASSERT_EQ(in_order(tree_), std::vector<int>(model.begin(), model.end())) << "step " << step;
    ASSERT_EQ(avl_size(&tree_), static_cast<int16_t>(model.size())) << "step " << step;

    const int probe = static_cast<int>(rng() % 1000);
    const Rec* found = find(probe);
    if (model.count(probe) == 1) {
      ASSERT_NE(found, nullptr) << "step " << step << " finding " << probe;
      ASSERT_EQ(found->key, probe);
    } else {
      ASSERT_EQ(found, nullptr) << "step " << step << " finding " << probe;
    }
  }
  EXPECT_GT(model.size(), 500u);
}

}  // namespace
