// The player database: one record per player, in one ordered tree, with a season-to-date
// statistics record per interval.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/record_arena.h"
#include "playerdb/player_index.h"
#include "playerdb/positions.h"
#include "tree/avl.h"

/// The lookup key of a player. team_code is carried along and never compared.
struct PlayerKey {
  char team_code[4];
  char last[16];
  char first[4];
  uint8_t is_batter;  // 1 batter, 0 pitcher
};

/// Fills a key, cutting each part to its field (3, 15 and 3 characters).
void make_key(PlayerKey* key, const char* team_code, const char* last, const char* first,
              uint8_t is_batter);
/// The same from two words of a line, which hold no NUL.
void make_key(PlayerKey* key, const char* team_code, const WordSpan& last, const WordSpan& first,
              uint8_t is_batter);

enum Availability : uint8_t {
  kFreeAgent = 0,
  kOnRoster = 1,
  kHidden = 2,
  kCarriedOver = 255,
};

struct PlayerStatus {
  char status_word[5];
  char status_date[6];
  int16_t status_week;
  uint8_t availability;
};

struct BatRecord {
  uint16_t at_bats, hits, singles;
  uint8_t doubles, triples, home_runs, walks, hit_by_pitch, rbi, stolen_bases, caught_stealing;
};

struct PitchRecord {
  uint16_t outs, earned_runs, walks, hits;
  uint8_t wins, losses, saves;
};

/// Season-to-date totals of one player as one interval's statistics file gave them.
struct IntervalRecord {
  char team_code[4];
  uint8_t is_batter;
  union {
    BatRecord bat;
    PitchRecord pitch;
  };
};

struct BatStats {
  int16_t at_bats, hits, singles, doubles, triples, home_runs, walks, hit_by_pitch, rbi,
      stolen_bases, caught_stealing;
};

struct PitchStats {
  int16_t outs, earned_runs, walks, hits, wins, losses, saves;
};

/// Adds `b` to `a` counter by counter in 16-bit arithmetic.
void add_stats(BatStats& a, const BatStats& b);
void add_stats(PitchStats& a, const PitchStats& b);

/// One player. The record, its interval records and its names are one block, starting on a cache
/// line. What every lookup reads (the tree links, the hash, the kind, the folded names) comes
/// first.
struct PlayerStatNode {
  AvlNode link;
  uint32_t hash;  // of folded and is_batter, as the index hashes a key
  uint8_t is_batter;
  FoldedName folded;
  char base_team[4];
  IntervalRecord* intervals;
  char* last_name;
  char* first_name;
  uint16_t positions;
  PlayerStatus player_status;
  // Where this player's line stood in the last statistics and position files read (1 for the
  // first data line; 0 for none).
  uint32_t place_in_stats;
  uint32_t place_in_positions;
};

/// The order in which a weekly file's data lines meet their players. Weekly files list the
/// players in much the same order every week, so the player of the line after the last one's in
/// the previous file of the same kind is tried first, and the players a few lines further on are
/// fetched from memory early.
struct FileOrder {
  explicit FileOrder(uint32_t PlayerStatNode::*where) : place(where) {}
  /// A new file of this kind begins: the file read so far becomes the previous one.
  void begin_file();

  uint32_t PlayerStatNode::*place;    // the record's place in the files of this kind
  std::vector<PlayerStatNode*> last;  // the players of the previous file's lines, in order
  std::vector<PlayerStatNode*> now;   // those of the file being read so far
  static constexpr std::size_t kNoGuess = SIZE_MAX;
  std::size_t guess = 0;  // index in `last` of the likely next player, or kNoGuess
  bool usable = true;     // false once memory for the lists ran out
};

/// Every player of a league, for the intervals first .. last.
class PlayerDb {
 public:
  PlayerDb(int16_t first, int16_t last);
  PlayerDb(const PlayerDb&) = delete;
  PlayerDb& operator=(const PlayerDb&) = delete;
  /// Frees every record.
  ~PlayerDb() = default;

  AvlTree tree;
  int16_t first_interval;
  int16_t last_interval;
  bool file_order_valid = true;  // false once a record was freed: a file-order list may hold it
  PlayerIndex index;
  mutable PlayerStatNode* recent = nullptr;  // the player found last: reports ask in a row
  FileOrder stats_order{&PlayerStatNode::place_in_stats};
  FileOrder positions_order{&PlayerStatNode::place_in_positions};
  PlayerStatNode* made = nullptr;  // the record pd_mknode made last
  RecordArena records;             // every record's block
};

/// The number of intervals a record holds.
inline std::size_t interval_count(const PlayerDb& db) {
  int count = db.last_interval - db.first_interval + 1;
  return count > 0 ? static_cast<std::size_t>(count) : 0;
}

/// A player's season-to-date record of `interval`. REQUIRES: first_interval <= interval <=
/// last_interval.
inline const IntervalRecord& interval_record(const PlayerDb& db, const PlayerStatNode& node,
                                             int16_t interval) {
  return node.intervals[interval - db.first_interval];
}

int pd_compare(const void* key, const AvlNode* node);
AvlNode* pd_mknode(AvlTree* tree, const void* key, int16_t user1, int16_t user2, AvlNode* existing);
int pd_free(AvlTree* tree, AvlNode* node);

/// Finds a player by key; nullptr when absent.
PlayerStatNode* pdb_find(PlayerDb& db, const PlayerKey* key);
const PlayerStatNode* pdb_find(const PlayerDb& db, const PlayerKey* key);
/// True when `node` is the player a full key (one with a first name) finds.
bool pdb_matches(const PlayerStatNode* node, const PlayerKey* key);
/// Finds the player, inserting him when absent; with an order, the player that followed the
/// previous line's player last time is tried first and the order moves on to him. nullptr only
/// when he can be neither found nor made.
PlayerStatNode* pdb_find_or_insert(PlayerDb& db, const PlayerKey* key, FileOrder* order = nullptr,
                                   int16_t interval = 0);
/// As pdb_find_or_insert with an order, once pdb_find_in_order has found no player of the key.
PlayerStatNode* pdb_insert_missing(PlayerDb& db, const PlayerKey* key, FileOrder& order,
                                   int16_t interval);
/// As pdb_find_or_insert with an order, for a key with a first name, except that nothing is
/// inserted: nullptr when the player is absent or the index cannot serve, and then the order is
/// as it was. The key's hash is not read (fold_names_in_block leaves it 0).
inline PlayerStatNode* pdb_find_in_order(PlayerDb& db, const FoldedKey& key, FileOrder& order,
                                         int16_t interval);

int16_t pdb_addplayer(PlayerDb& db, const PlayerKey* key);
int16_t pdb_getpos(const PlayerDb& db, const PlayerKey* key, uint16_t* out);
int16_t pdb_setpos(PlayerDb& db, const PlayerKey* key, uint16_t bits);
int16_t pdb_setstatus(PlayerDb& db, const PlayerKey* key, const char* word, const char* date,
                      uint8_t availability, int16_t week);
PlayerStatus* pdb_status(PlayerDb& db, const char* last, const char* first, uint8_t is_batter);
const PlayerStatus* pdb_status(const PlayerDb& db, const char* last, const char* first,
                               uint8_t is_batter);
/// The batter of that name, else the pitcher; `is_batter` tells which was found (0 for none).
PlayerStatus* pdb_player_status(PlayerDb& db, const char* last, const char* first,
                                uint8_t* is_batter = nullptr);

/// True when a lookup by the record's own key finds the record itself: a key with a first name
/// matches one player alone, and the hash index answers it. A key without a first name follows
/// the tree's search path instead and may find another player of that last name.
inline bool pdb_found_by_own_key(const PlayerDb& db, const PlayerStatNode& record) {
  return record.first_name[0] != '\0' && db.index.ready();
}

/// True when the record has the key's folded names and kind; the hash is not compared.
inline bool same_folded(const PlayerStatNode* node, const FoldedKey& key) {
  return node->is_batter == key.is_batter &&
         std::memcmp(&node->folded, &key.name, sizeof key.name) == 0;
}

/// The order moves on to `node`, the player of this line.
void pdb_advance(const PlayerDb& db, FileOrder& order, PlayerStatNode* node, int16_t interval);
/// pdb_find_in_order past the likely player: the index, when it serves, decides.
PlayerStatNode* pdb_find_in_index(PlayerDb& db, const FoldedKey& key, FileOrder& order,
                                  int16_t interval);

PlayerStatNode* pdb_find_in_order(PlayerDb& db, const FoldedKey& key, FileOrder& order,
                                  int16_t interval) {
  // Without memory for the lists, `last` is empty.
  if (order.guess < order.last.size() && db.file_order_valid) {
    PlayerStatNode* guess = order.last[order.guess];
    if (same_folded(guess, key)) {
      pdb_advance(db, order, guess, interval);
      return guess;
    }
  }
  return pdb_find_in_index(db, key, order, interval);
}

/// Calls visit(record) for every player in key order while it returns true; true when it did to
/// the end.
template <typename Visit>
bool pdb_walk(const PlayerDb& db, Visit visit) {
  struct Context {
    Visit* visit;
    bool stopped;
  } context{&visit, false};
  auto step = [](AvlTree* tree, AvlNode* node, int, void* data) -> int {
    auto* walk = static_cast<Context*>(data);
    if (node == nullptr) return 0;
    const auto* owner = static_cast<const PlayerDb*>(tree->owner);
    auto* record = reinterpret_cast<PlayerStatNode*>(node);
    owner->recent = record;
    if ((*walk->visit)(static_cast<const PlayerStatNode&>(*record))) return 0;
    walk->stopped = true;
    return 1;
  };
  avl_walk(const_cast<AvlTree*>(&db.tree), step, &context);
  return !context.stopped;
}
