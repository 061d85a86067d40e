#include "playerdb/player_db.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "base/diagnostics.h"
#include "base/text.h"

namespace {

// Copies at most `limit` characters and a NUL; the key fields are a few bytes long.
inline void copy_part(char* field, const char* text, std::size_t limit) {
  std::size_t n = 0;
  for (; n < limit && text[n] != '\0'; ++n) field[n] = text[n];
  field[n] = '\0';
}

}  // namespace

void make_key(PlayerKey* key, const char* team_code, const WordSpan& last, const WordSpan& first,
              uint8_t is_batter) {
  copy_part(key->team_code, team_code, sizeof key->team_code - 1);
  std::size_t last_length = std::min(last.length, sizeof key->last - 1);
  std::size_t first_length = std::min(first.length, sizeof key->first - 1);
  std::memcpy(key->last, last.text, last_length);
  key->last[last_length] = '\0';
  std::memcpy(key->first, first.text, first_length);
  key->first[first_length] = '\0';
  key->is_batter = is_batter;
}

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

namespace {

// compare_nocase of a key's part with a record's folded part of `size` bytes.
inline int compare_folded(const char* text, const char* folded, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    unsigned char a = fold_ascii(text[i]);
    auto b = static_cast<unsigned char>(folded[i]);
    if (a != b) return a < b ? -1 : 1;
    if (a == '\0') return 0;
  }
  return 0;
}

// Lines ahead of the current one whose likely players are fetched from memory.
constexpr std::size_t kFetchAhead = 4;

}  // namespace

int PlayerDb::compare(const void* key_ptr, const AvlNode* node_ptr) {
  const auto* key = static_cast<const PlayerKey*>(key_ptr);
  const auto* node = reinterpret_cast<const PlayerStatNode*>(node_ptr);
  if (int cmp = compare_folded(key->last, node->folded.last, sizeof key->last); cmp != 0) {
    return cmp;
  }
  // A key without a first name matches every player of that last name and kind.
  if (key->first[0] != '\0') {
    if (int cmp = compare_folded(key->first, node->folded.first, sizeof key->first); cmp != 0) {
      return cmp;
    }
  }
  if (key->is_batter == node->is_batter) return 0;
  return key->is_batter < node->is_batter ? -1 : 1;  // the pitcher before the batter
}

AvlNode* PlayerDb::make(AvlTree* tree, const void* key_ptr, int16_t, int16_t, AvlNode* existing) {
  if (existing != nullptr) return nullptr;
  const auto* key = static_cast<const PlayerKey*>(key_ptr);
  auto* db = static_cast<PlayerDb*>(tree->owner);
  std::size_t intervals = db->interval_count();
  std::size_t last_size = std::strlen(key->last) + 1;
  std::size_t first_size = std::strlen(key->first) + 1;
  std::size_t size =
      sizeof(PlayerStatNode) + intervals * sizeof(IntervalRecord) + last_size + first_size;
  auto* block = static_cast<char*>(db->records_.allocate(size));
  if (block == nullptr) allocation_failed("pd_mknode", "player stat node", size);
  auto* node = reinterpret_cast<PlayerStatNode*>(block);
  node->intervals = reinterpret_cast<IntervalRecord*>(block + sizeof(PlayerStatNode));
  node->last_name = block + sizeof(PlayerStatNode) + intervals * sizeof(IntervalRecord);
  node->first_name = node->last_name + last_size;
  std::memcpy(node->last_name, key->last, last_size);
  std::memcpy(node->first_name, key->first, first_size);
  std::memcpy(node->base_team, key->team_code, sizeof node->base_team);
  node->is_batter = key->is_batter;
  FoldedKey folded;
  fold_key(&folded, node->last_name, node->first_name, node->is_batter);
  node->folded = folded.name;
  node->hash = folded.hash;
  db->index_.add(node);
  db->made_ = node;
  return &node->link;
}

PlayerDb::PlayerDb(int16_t first, int16_t last) : first_interval(first), last_interval(last) {
  avl_create(&tree_, compare, make, this);
}

PlayerDb::~PlayerDb() = default;

int16_t PlayerDb::size() const {
  return avl_size(&tree_);
}

const PlayerStatNode* PlayerDb::find(const PlayerKey& key) const {
  if (key.first[0] == '\0' || !index_.ready()) {
    return reinterpret_cast<const PlayerStatNode*>(avl_find(&tree_, &key));
  }
  return index_.find(&key);
}

PlayerStatNode* PlayerDb::find(const PlayerKey& key) {
  return const_cast<PlayerStatNode*>(static_cast<const PlayerDb&>(*this).find(key));
}

PlayerStatNode* PlayerDb::find_unnamed(const PlayerStatNode& record) const {
  PlayerKey key;
  make_key(&key, "", record.last_name, record.first_name, record.is_batter);
  return const_cast<PlayerStatNode*>(find(key));
}

PlayerStatNode* PlayerDb::find_or_make(const PlayerKey& key, bool absent) {
  PlayerStatNode* node = absent ? nullptr : find(key);
  // Inserting a present player changes nothing, so only an absent one is inserted.
  if (node == nullptr) {
    made_ = nullptr;
    if (avl_insert(&tree_, &key, 0, 0) == 0 && made_ != nullptr) {
      node = made_;
    } else {
      node = find(key);
    }
  }
  return node;
}

PlayerStatNode* PlayerDb::find_or_insert(const PlayerKey& key) {
  return find_or_make(key, false);
}

void PlayerDb::expect_players(std::size_t players) {
  index_.reserve(players);
}

void PlayerDb::begin_file(WeeklyFile file) {
  FileOrder& order = order_of(file);
  order.last.swap(order.now);
  order.now.clear();
  // The first line's likely player is the previous file's first.
  order.guess = 0;
}

void PlayerDb::end_files() {
  for (FileOrder* order : {&stats_order_, &positions_order_}) {
    std::vector<PlayerStatNode*>().swap(order->last);
    std::vector<PlayerStatNode*>().swap(order->now);
    order->guess = FileOrder::kNoGuess;
  }
}

// Has a record fetched: its first two cache lines, with its record of `interval` when that is a
// statistics interval (about to be written). The records of a large league lie far apart in
// memory; fetching the likely players of the next lines early took about a twentieth off a run
// of 20,000 players.
void PlayerDb::prefetch(const PlayerStatNode* node, int16_t interval) const {
  const char* block = reinterpret_cast<const char*>(node);
  __builtin_prefetch(block);
  __builtin_prefetch(block + RecordArena::kAlignment);
  if (interval >= first_interval && interval <= last_interval) {
    __builtin_prefetch(
        block + sizeof(PlayerStatNode) +
            static_cast<std::size_t>(interval - first_interval) * sizeof(IntervalRecord),
        1);
  }
}

// The line after his in the previous file is likely next.
void PlayerDb::advance(FileOrder& order, PlayerStatNode* node, int16_t interval) {
  if (!order.usable) return;
  uint32_t& place = node->*order.place;
  bool jumped = place != order.guess + 1;
  // His place, counted from 1, is the index of the line after his; 0: he was not there.
  order.guess = place != 0 ? place : FileOrder::kNoGuess;
  try {
    order.now.push_back(node);
  } catch (const std::bad_alloc&) {
    order.usable = false;
    std::vector<PlayerStatNode*>().swap(order.last);
    std::vector<PlayerStatNode*>().swap(order.now);
    return;
  }
  place = static_cast<uint32_t>(order.now.size());
  if (order.guess >= order.last.size()) return;
  if (jumped) prefetch(order.last[order.guess], interval);
  if (order.last.size() - order.guess > kFetchAhead) {
    prefetch(order.last[order.guess + kFetchAhead], interval);
  }
}

PlayerStatNode* PlayerDb::find_in_order(FileOrder& order, const FoldedKey& key) {
  // Without memory for the lists, `last` is empty.
  if (order.guess < order.last.size()) {
    PlayerStatNode* guess = order.last[order.guess];
    if (same_folded(guess, key)) return guess;
  }
  if (!index_.ready()) return nullptr;
  FoldedKey hashed = key;
  hashed.hash = folded_hash(key.name, key.is_batter);
  return index_.find(hashed);
}

PlayerStatNode* PlayerDb::find_or_insert_past_guess(WeeklyFile file, const char* team,
                                                    const WordSpan& last, const WordSpan& first,
                                                    uint8_t is_batter, int16_t interval) {
  FileOrder& order = order_of(file);
  PlayerStatNode* node = nullptr;
  if (first.length == 0) {
    // A key without a first name is found by the tree's search alone.
    PlayerKey key;
    make_key(&key, team, last, first, is_batter);
    node = find_or_make(key, false);
  } else {
    FoldedKey folded;
    folded.name = fold_words(last, first);
    folded.is_batter = is_batter;
    folded.hash = 0;  // a line's player is mostly found without it
    node = find_in_order(order, folded);
    if (node == nullptr) {
      PlayerKey key;
      make_key(&key, team, last, first, is_batter);
      // The index, when it serves, has just said that no record has this key.
      node = find_or_make(key, index_.ready());
    }
  }
  if (node != nullptr) advance(order, node, interval);
  return node;
}

int16_t pdb_addplayer(PlayerDb& db, const PlayerKey* key) {
  PlayerStatNode* node = db.find_or_insert(*key);
  if (node == nullptr) return 0;
  if (key->is_batter == 0) node->positions = kPitcherBit;
  return 1;
}

int16_t pdb_getpos(const PlayerDb& db, const PlayerKey* key, uint16_t* out) {
  const PlayerStatNode* node = db.find(*key);
  if (node == nullptr) return 0;
  *out = node->positions;
  return 1;
}

int16_t pdb_setpos(PlayerDb& db, const PlayerKey* key, uint16_t bits) {
  PlayerStatNode* node = db.find(*key);
  if (node == nullptr) return 0;
  node->positions = bits;
  return 1;
}

int16_t pdb_setstatus(PlayerDb& db, const PlayerKey* key, const char* word, const char* date,
                      uint8_t availability, int16_t week) {
  PlayerStatNode* node = db.find(*key);
  if (node == nullptr) return 0;
  PlayerStatus& status = node->player_status;
  copy_field(status.status_word, word, sizeof status.status_word - 1);
  copy_field(status.status_date, date, sizeof status.status_date - 1);
  status.status_week = week;
  status.availability = availability;
  return 1;
}

const PlayerStatus* pdb_status(const PlayerDb& db, const char* last, const char* first,
                               uint8_t is_batter) {
  PlayerKey key;
  make_key(&key, "", last, first, is_batter);
  const PlayerStatNode* node = db.find(key);
  return node == nullptr ? nullptr : &node->player_status;
}

PlayerStatus* pdb_status(PlayerDb& db, const char* last, const char* first, uint8_t is_batter) {
  return const_cast<PlayerStatus*>(
      pdb_status(static_cast<const PlayerDb&>(db), last, first, is_batter));
}

PlayerStatus* pdb_player_status(PlayerDb& db, const char* last, const char* first,
                                uint8_t* is_batter) {
  PlayerStatus* status = pdb_status(db, last, first, 1);
  if (is_batter != nullptr) *is_batter = status != nullptr ? 1 : 0;
  if (status == nullptr) status = pdb_status(db, last, first, 0);
  return status;
}
