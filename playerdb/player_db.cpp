#include "playerdb/player_db.h"

#include <cstdlib>
#include <cstring>

#include "app/errors.h"
#include "app/text.h"
#include "playerdb/player_index.h"

PlayerDb player_db;

namespace {

// The player found last: the reports ask several questions about one player in a row.
PlayerStatNode* recent;

}  // namespace

namespace {

// Copies at most `limit` characters and a NUL; the key fields are a few bytes long.
inline void copy_part(char* field, const char* text, std::size_t limit) {
  std::size_t n = 0;
  for (; n < limit && text[n] != '\0'; ++n) field[n] = text[n];
  field[n] = '\0';
}

}  // namespace

void make_key(PlayerKey* key, const char* team_code, const char* last, const char* first,
              uint8_t is_batter) {
  copy_part(key->team_code, team_code, sizeof key->team_code - 1);
  copy_part(key->last, last, sizeof key->last - 1);
  copy_part(key->first, first, sizeof key->first - 1);
  key->is_batter = is_batter;
}

void add_stats(BatStats& a, const BatStats& b) {
  int16_t* x = &a.at_bats;
  const int16_t* y = &b.at_bats;
  for (std::size_t i = 0; i < sizeof(BatStats) / sizeof(int16_t); ++i) {
    x[i] = static_cast<int16_t>(x[i] + y[i]);
  }
}

void add_stats(PitchStats& a, const PitchStats& b) {
  int16_t* x = &a.outs;
  const int16_t* y = &b.outs;
  for (std::size_t i = 0; i < sizeof(PitchStats) / sizeof(int16_t); ++i) {
    x[i] = static_cast<int16_t>(x[i] + y[i]);
  }
}

int pd_compare(const void* key_ptr, const AvlNode* node_ptr) {
  const auto* key = static_cast<const PlayerKey*>(key_ptr);
  const auto* node = reinterpret_cast<const PlayerStatNode*>(node_ptr);
  if (int cmp = compare_nocase(key->last, node->last_name); cmp != 0) return cmp;
  // A key without a first name matches every player of that last name and kind.
  if (key->first[0] != '\0') {
    if (int cmp = compare_nocase(key->first, node->first_name); cmp != 0) return cmp;
  }
  if (key->is_batter == node->is_batter) return 0;
  return key->is_batter < node->is_batter ? -1 : 1;  // the pitcher before the batter
}

AvlNode* pd_mknode(AvlTree* tree, const void* key_ptr, int16_t, int16_t, AvlNode* existing) {
  if (existing != nullptr) return nullptr;
  const auto* key = static_cast<const PlayerKey*>(key_ptr);
  const auto* db = reinterpret_cast<const PlayerDb*>(tree);
  std::size_t intervals = static_cast<std::size_t>(db->last_interval - db->first_interval + 1);
  std::size_t last_size = std::strlen(key->last) + 1;
  std::size_t first_size = std::strlen(key->first) + 1;
  std::size_t size =
      sizeof(PlayerStatNode) + intervals * sizeof(IntervalRecord) + last_size + first_size;
  auto* block = static_cast<char*>(must_alloc("pd_mknode", "player stat node", size));
  auto* node = reinterpret_cast<PlayerStatNode*>(block);
  node->intervals = reinterpret_cast<IntervalRecord*>(block + sizeof(PlayerStatNode));
  node->last_name = block + sizeof(PlayerStatNode) + intervals * sizeof(IntervalRecord);
  node->first_name = node->last_name + last_size;
  std::memcpy(node->last_name, key->last, last_size);
  std::memcpy(node->first_name, key->first, first_size);
  std::memcpy(node->base_team, key->team_code, sizeof node->base_team);
  node->is_batter = key->is_batter;
  index_add(node);
  return &node->link;
}

int pd_free(AvlTree* db, AvlNode* node) {
  index_remove(reinterpret_cast<PlayerStatNode*>(node));
  if (recent == reinterpret_cast<PlayerStatNode*>(node)) recent = nullptr;
  reinterpret_cast<PlayerDb*>(db)->file_order_valid = false;
  std::free(node);
  return 0;
}

PlayerStatNode* pdb_find(const PlayerKey* key) {
  if (key->first[0] == '\0' || !index_ready()) {
    return reinterpret_cast<PlayerStatNode*>(avl_find(&player_db.tree, key));
  }
  if (recent != nullptr && pdb_matches(recent, key)) return recent;
  PlayerStatNode* node = index_find(key);
  if (node != nullptr) recent = node;
  return node;
}

bool pdb_matches(const PlayerStatNode* node, const PlayerKey* key) {
  return node->is_batter == key->is_batter && same_name(key->last, node->last_name) &&
         same_name(key->first, node->first_name);
}

PlayerStatNode* pdb_find_in_order(const FileOrder& order, const PlayerKey* key) {
  if (order.previous != nullptr && player_db.file_order_valid && key->first[0] != '\0') {
    PlayerStatNode* guess = order.previous->*order.next;
    if (guess != nullptr && pdb_matches(guess, key)) return guess;
  }
  return pdb_find(key);
}

void pdb_note_in_order(FileOrder& order, PlayerStatNode* node, int16_t interval) {
  if (order.previous != nullptr) order.previous->*order.next = node;
  order.previous = node;
  const PlayerStatNode* guess = node->*order.next;
  if (guess == nullptr || !player_db.file_order_valid) return;
  const char* block = reinterpret_cast<const char*>(guess);
  auto intervals = static_cast<std::size_t>(player_db.last_interval - player_db.first_interval + 1);
  __builtin_prefetch(block);
  __builtin_prefetch(block + sizeof(PlayerStatNode) + intervals * sizeof(IntervalRecord));
  if (interval >= player_db.first_interval && interval <= player_db.last_interval) {
    __builtin_prefetch(block + sizeof(PlayerStatNode) +
                       static_cast<std::size_t>(interval - player_db.first_interval) *
                           sizeof(IntervalRecord));
  }
}

void pdb_init(int16_t first, int16_t last) {
  avl_create(&player_db.tree, pd_compare, pd_mknode, pd_free);
  index_clear();
  recent = nullptr;
  player_db.file_order_valid = true;
  player_db.first_interval = first;
  player_db.last_interval = last;
}

int16_t pdb_addplayer(const PlayerKey* key) {
  // Inserting a present player changes nothing, so only an absent one is inserted.
  PlayerStatNode* node = pdb_find(key);
  if (node == nullptr) {
    avl_insert(&player_db.tree, key, 0, 0);
    node = pdb_find(key);
  }
  if (node == nullptr) return 0;
  if (key->is_batter == 0) node->positions = kPitcherBit;
  return 1;
}

int16_t pdb_getpos(const PlayerKey* key, uint16_t* out) {
  PlayerStatNode* node = pdb_find(key);
  if (node == nullptr) return 0;
  *out = node->positions;
  return 1;
}

int16_t pdb_setpos(const PlayerKey* key, uint16_t bits) {
  PlayerStatNode* node = pdb_find(key);
  if (node == nullptr) return 0;
  node->positions = bits;
  return 1;
}

int16_t pdb_setstatus(const PlayerKey* key, const char* word, const char* date,
                      uint8_t availability, int16_t week) {
  PlayerStatNode* node = pdb_find(key);
  if (node == nullptr) return 0;
  PlayerStatus& status = node->player_status;
  copy_field(status.status_word, word, sizeof status.status_word - 1);
  copy_field(status.status_date, date, sizeof status.status_date - 1);
  status.status_week = week;
  status.availability = availability;
  return 1;
}

PlayerStatus* pdb_status(const char* last, const char* first, uint8_t is_batter) {
  PlayerKey key;
  make_key(&key, "", last, first, is_batter);
  PlayerStatNode* node = pdb_find(&key);
  return node == nullptr ? nullptr : &node->player_status;
}

namespace {

int16_t (*walk_visitor)(const PlayerKey* key);

// The tree's walk stops on a non-zero result; the database's visitors return non-zero to go on.
int walk_adapter(AvlTree*, AvlNode* node_ptr, int) {
  if (node_ptr == nullptr) return walk_visitor(nullptr) == 0 ? 1 : 0;
  auto* node = reinterpret_cast<PlayerStatNode*>(node_ptr);
  recent = node;
  PlayerKey key;
  make_key(&key, "", node->last_name, node->first_name, node->is_batter);
  return walk_visitor(&key) == 0 ? 1 : 0;
}

}  // namespace

int16_t pdb_walk(int16_t (*visit)(const PlayerKey* key)) {
  walk_visitor = visit;
  return static_cast<int16_t>(avl_walk(&player_db.tree, walk_adapter));
}
