// A height-balanced search tree over caller-supplied records. Every record begins with an AvlNode;
// the tree reads and writes only that header and never allocates or frees a node itself: records
// stay in the tree, and their memory stays the caller's.
#pragma once

#include <cstdint>

struct AvlNode {
  AvlNode* left;
  AvlNode* right;
  int16_t balance;  // height of the right subtree minus height of the left one
};

struct AvlTree;

/// compare(key, node): -1 when the key sorts before the node, 0 when equal, +1 when after.
using AvlCompare = int (*)(const void* key, const AvlNode* node);
/// make(tree, key, user1, user2, existing): a new record for the key (existing null) or null; for
/// an existing equal node only its null / non-null result counts.
using AvlMake = AvlNode* (*)(AvlTree* tree, const void* key, int16_t user1, int16_t user2,
                             AvlNode* existing);
/// visit(tree, node, depth, context): non-zero stops a walk; context is the walk's own.
using AvlVisit = int (*)(AvlTree* tree, AvlNode* node, int depth, void* context);

struct AvlTree {
  AvlNode* root;
  int16_t count;
  AvlCompare compare;
  AvlMake make;
  void* owner;  // the user's record of the tree, for its callbacks
};

/// Initialises `tree`, or a newly allocated header when it is null (null when that fails).
AvlTree* avl_create(AvlTree* tree, AvlCompare compare, AvlMake make, void* owner = nullptr);
int16_t avl_size(const AvlTree* tree);
AvlNode* avl_find(const AvlTree* tree, const void* key);
/// In-order walk; afterwards visit(tree, null, 0, context) is called once and its result is
/// returned.
int avl_walk(AvlTree* tree, AvlVisit visit, void* context);
/// 0: added (or make accepted an existing node); 1: present and make returned null;
/// -1: make failed for a new key (the tree is as before).
int avl_insert(AvlTree* tree, const void* key, int16_t user1, int16_t user2);
/// Repairs a balance of +-2 at *link; 1 when the subtree became one level lower.
int avl_rebalance(AvlNode** link);
