#include "tree/avl.h"

#include <cstdlib>

namespace {

// Insertion marks every node below the rotation candidate with the direction it took (those nodes
// had balance 0). This walks such a marked path from `node`, first direction `dir`, and takes the
// marks back, down to `stop` (exclusive) or to the end of the path.
void undo_path(AvlNode* node, int dir, const AvlNode* stop) {
  while (node != stop) {
    node->balance = static_cast<int16_t>(node->balance - dir);
    node = dir < 0 ? node->left : node->right;
    if (node == nullptr || node == stop) break;
    // Below the first node the mark is itself the direction, so it is read before the next pass
    // clears it.
    dir = node->balance;
  }
}

int walk_from(AvlTree* tree, AvlNode* node, int depth, AvlVisit visit, void* context) {
  if (node == nullptr) return 0;
  if (int r = walk_from(tree, node->left, depth + 1, visit, context); r != 0) return r;
  if (int r = visit(tree, node, depth, context); r != 0) return r;
  return walk_from(tree, node->right, depth + 1, visit, context);
}

}  // namespace

AvlTree* avl_create(AvlTree* tree, AvlCompare compare, AvlMake make, void* owner) {
  if (tree == nullptr) {
    tree = static_cast<AvlTree*>(std::malloc(sizeof(AvlTree)));
    if (tree == nullptr) return nullptr;
  }
  tree->root = nullptr;
  tree->count = 0;
  tree->owner = owner;
  tree->compare = compare;
  tree->make = make;
  return tree;
}

int16_t avl_size(const AvlTree* tree) {
  return tree->count;
}

AvlNode* avl_find(const AvlTree* tree, const void* key) {
  AvlNode* node = tree->root;
  while (node != nullptr) {
    int cmp = tree->compare(key, node);
    if (cmp == 0) return node;
    node = cmp < 0 ? node->left : node->right;
  }
  return nullptr;
}

int avl_walk(AvlTree* tree, AvlVisit visit, void* context) {
  walk_from(tree, tree->root, 0, visit, context);
  // This closing call with a null node comes even after a visit stopped the walk early, and its
  // result is the one returned.
  return visit(tree, nullptr, 0, context);
}

int avl_insert(AvlTree* tree, const void* key, int16_t user1, int16_t user2) {
  AvlNode** link = &tree->root;
  AvlNode** top = &tree->root;  // link of the node where a rotation may be needed
  int dir = 0;                  // direction taken at that node, 0 before any
  for (AvlNode* node; (node = *link) != nullptr;) {
    if (node->balance != 0) {
      // This node's own imbalance will absorb or expose the growth, so nothing above it changes
      // height.
      if (dir != 0) undo_path(*top, dir, node);
      top = link;
      dir = 0;
    }
    int cmp = tree->compare(key, node);
    if (cmp == 0) {
      if (dir != 0) undo_path(*top, dir, node);
      // For an existing key, make receives the present node and the count stays as it is.
      return tree->make(tree, key, user1, user2, node) == nullptr ? 1 : 0;
    }
    if (cmp < 0) {
      --node->balance;
      link = &node->left;
    } else {
      ++node->balance;
      link = &node->right;
    }
    if (dir == 0) dir = cmp;
  }
  AvlNode* fresh = tree->make(tree, key, user1, user2, nullptr);
  if (fresh == nullptr) {
    if (dir != 0) undo_path(*top, dir, nullptr);
    return -1;
  }
  fresh->left = nullptr;
  fresh->right = nullptr;
  fresh->balance = 0;
  *link = fresh;
  // With 10 above 20, inserting 30 leaves balances 2 and 1; the rotation puts 20 on top with both
  // at 0.
  avl_rebalance(top);
  ++tree->count;
  return 0;
}

int avl_rebalance(AvlNode** link) {
  AvlNode* node = *link;
  if (node->balance == -2) {
    AvlNode* left = node->left;
    if (left->balance <= 0) {
      *link = left;
      node->left = left->right;
      left->right = node;
      ++left->balance;
      node->balance = static_cast<int16_t>(-left->balance);
      // A left balance of -1 ends with both at 0 and one level less; 0 ends at 1 and -1 with the
      // height kept, which happens only on removal.
      return left->balance == 0;
    }
    AvlNode* grand = left->right;
    left->right = grand->left;
    node->left = grand->right;
    grand->left = left;
    grand->right = node;
    *link = grand;
    // The grandchild's shorter side goes to one of the two nodes, which then leans the other way.
    left->balance = static_cast<int16_t>(grand->balance > 0 ? -1 : 0);
    node->balance = static_cast<int16_t>(grand->balance < 0 ? 1 : 0);
    grand->balance = 0;
    return 1;
  }
  if (node->balance == 2) {
    AvlNode* right = node->right;
    if (right->balance >= 0) {
      *link = right;
      node->right = right->left;
      right->left = node;
      --right->balance;
      node->balance = static_cast<int16_t>(-right->balance);
      return right->balance == 0;
    }
    AvlNode* grand = right->left;
    right->left = grand->right;
    node->right = grand->left;
    grand->right = right;
    grand->left = node;
    *link = grand;
    node->balance = static_cast<int16_t>(grand->balance > 0 ? -1 : 0);
    right->balance = static_cast<int16_t>(grand->balance < 0 ? 1 : 0);
    grand->balance = 0;
    return 1;
  }
  return 0;
}
