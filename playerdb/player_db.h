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
  bool operator==(const BatRecord&) const = default;
};

struct PitchRecord {
  uint16_t outs, earned_runs, walks, hits;
  uint8_t wins, losses, saves;
  bool operator==(const PitchRecord&) const = default;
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
  bool operator==(const BatStats&) const = default;
};

struct PitchStats {
  int16_t outs, earned_runs, walks, hits, wins, losses, saves;
  bool operator==(const PitchStats&) const = default;
};

/// Adds `b` to `a` counter by counter in 16-bit arithmetic.
void add_stats(BatStats& a, const BatStats& b);
void add_stats(PitchStats& a, const PitchStats& b);

/// One player. The record, its interval records and its names are one block, starting on a cache
/// line. What every lookup reads (the tree links, the hash, the kind, the folded names) comes
/// first; the database alone writes those and the places.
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

/// True when the record has the key's folded names and kind; the hash is not compared.
inline bool same_folded(const PlayerStatNode* node, const FoldedKey& key) {
  return node->is_batter == key.is_batter &&
         std::memcmp(&node->folded, &key.name, sizeof key.name) == 0;
}

/// The weekly files, each read in the order in which its lines met their players last time.
enum class WeeklyFile : uint8_t { kStats, kPositions };

/// Every player of a league, for the intervals first .. last, in key order: names without regard
/// to case, then the pitcher before the batter.
class PlayerDb {
 public:
  PlayerDb(int16_t first, int16_t last);
  PlayerDb(const PlayerDb&) = delete;
  PlayerDb& operator=(const PlayerDb&) = delete;
  /// Frees every record.
  ~PlayerDb();

  const int16_t first_interval;
  const int16_t last_interval;

  /// The number of players.
  int16_t size() const;
  /// The number of intervals a record holds.
  std::size_t interval_count() const {
    int count = last_interval - first_interval + 1;
    return count > 0 ? static_cast<std::size_t>(count) : 0;
  }
  /// A player's season-to-date record of `interval`. REQUIRES: first_interval <= interval <=
  /// last_interval.
  const IntervalRecord& interval_record(const PlayerStatNode& node, int16_t interval) const {
    return node.intervals[interval - first_interval];
  }
  IntervalRecord& interval_record(PlayerStatNode& node, int16_t interval) {
    return node.intervals[interval - first_interval];
  }

  /// The player of the key; nullptr when absent. A key without a first name matches every player
  /// of that last name and kind, and the tree's search decides which of them it finds.
  PlayerStatNode* find(const PlayerKey& key);
  const PlayerStatNode* find(const PlayerKey& key) const;
  /// What find gives for the record's own names and kind: the record itself, unless it has no
  /// first name and another player of its last name is found first.
  const PlayerStatNode* find_own(const PlayerStatNode& record) const {
    // A key with a first name equals one player alone.
    return record.first_name[0] != '\0' ? &record : find_unnamed(record);
  }
  /// The same in a database that may be changed: a record the walk handed out, say.
  PlayerStatNode* find_own(const PlayerStatNode& record) {
    return const_cast<PlayerStatNode*>(static_cast<const PlayerDb&>(*this).find_own(record));
  }
  /// The player of the key, inserted when absent; nullptr only when he can be neither found nor
  /// made.
  PlayerStatNode* find_or_insert(const PlayerKey& key);

  /// Makes room for `players` records in all; a hint that changes no answer.
  void expect_players(std::size_t players);
  /// A new weekly file of this kind begins: its lines are matched against the players of the last
  /// file of the kind, in their order.
  void begin_file(WeeklyFile file);
  /// find_or_insert for the player of the next data line of the current file of this kind, whose
  /// record of `interval` (0: none) is about to be written, from the line's two name words: the
  /// last name cut to 15 characters and the first to 3, the team code `team`. The words must be
  /// followed by at least 16 readable bytes, as the words of a read block are.
  PlayerStatNode* find_or_insert_in_order(WeeklyFile file, const char* team, const WordSpan& last,
                                          const WordSpan& first, uint8_t is_batter,
                                          int16_t interval);
  /// The weekly files are read: the memory of their orders is given back before the reports. A
  /// file read later is matched without a likely player.
  void end_files();

  /// Calls visit(record) for every player in key order while it returns true; true when it did to
  /// the end. The walk changes nothing.
  template <typename Visit>
  bool walk(Visit visit) const;

 private:
  // The order in which a weekly file's data lines meet their players. Weekly files list the
  // players in much the same order every week, so the player of the line after the last one's in
  // the previous file of the same kind is tried first, and the players a few lines further on
  // are fetched from memory early.
  struct FileOrder {
    explicit FileOrder(uint32_t PlayerStatNode::*where) : place(where) {}
    uint32_t PlayerStatNode::*place;    // the record's place in the files of this kind
    std::vector<PlayerStatNode*> last;  // the players of the previous file's lines, in order
    std::vector<PlayerStatNode*> now;   // those of the file being read so far
    static constexpr std::size_t kNoGuess = SIZE_MAX;
    std::size_t guess = 0;  // index in `last` of the likely next player, or kNoGuess
    bool usable = true;     // false once memory for the lists ran out
  };

  // find_own for a record without a first name.
  PlayerStatNode* find_unnamed(const PlayerStatNode& record) const;
  static int compare(const void* key, const AvlNode* node);
  static AvlNode* make(AvlTree* tree, const void* key, int16_t, int16_t, AvlNode* existing);

  FileOrder& order_of(WeeklyFile file) {
    return file == WeeklyFile::kStats ? stats_order_ : positions_order_;
  }
  // The player of `key`, inserted when absent; `absent`: the index has just not found him.
  PlayerStatNode* find_or_make(const PlayerKey& key, bool absent);
  // The likely player when he is the key's, else the index's answer; nullptr when absent or the
  // index cannot serve. The key's hash is not read.
  PlayerStatNode* find_in_order(FileOrder& order, const FoldedKey& key);
  // find_or_insert_in_order of a line's words once the likely player is not the line's.
  PlayerStatNode* find_or_insert_past_guess(WeeklyFile file, const char* team, const WordSpan& last,
                                            const WordSpan& first, uint8_t is_batter,
                                            int16_t interval);
  // The order moves on to `node`, the player of this line.
  void advance(FileOrder& order, PlayerStatNode* node, int16_t interval);
  void prefetch(const PlayerStatNode* node, int16_t interval) const;

  AvlTree tree_;
  PlayerIndex index_;
  FileOrder stats_order_{&PlayerStatNode::place_in_stats};
  FileOrder positions_order_{&PlayerStatNode::place_in_positions};
  PlayerStatNode* made_ = nullptr;  // the record make() made last
  RecordArena records_;             // every record's block
};

// Most lines are the likely player's: that test is written here, to be compiled into the readers'
// line loops.
inline PlayerStatNode* PlayerDb::find_or_insert_in_order(WeeklyFile file, const char* team,
                                                         const WordSpan& last,
                                                         const WordSpan& first, uint8_t is_batter,
                                                         int16_t interval) {
  FileOrder& order = order_of(file);
  if (first.length != 0 && order.guess < order.last.size()) {
    PlayerStatNode* guess = order.last[order.guess];
    const FoldedName name = fold_words(last, first);
    if (guess->is_batter == is_batter && std::memcmp(&guess->folded, &name, sizeof name) == 0) {
      advance(order, guess, interval);
      return guess;
    }
  }
  return find_or_insert_past_guess(file, team, last, first, is_batter, interval);
}

template <typename Visit>
bool PlayerDb::walk(Visit visit) const {
  struct Context {
    Visit* visit;
    bool stopped;
  } context{&visit, false};
  auto step = [](AvlTree*, AvlNode* node, int, void* data) -> int {
    auto* walk = static_cast<Context*>(data);
    if (node == nullptr) return 0;
    if ((*walk->visit)(*reinterpret_cast<const PlayerStatNode*>(node))) return 0;
    walk->stopped = true;
    return 1;
  };
  // avl_walk takes the tree as it takes it for its other callers; this visit writes nothing.
  avl_walk(const_cast<AvlTree*>(&tree_), step, &context);
  return !context.stopped;
}

/// Adds the player when absent; a pitcher's positions become the pitcher's alone. 1, or 0 when he
/// can be neither found nor made.
int16_t pdb_addplayer(PlayerDb& db, const PlayerKey* key);
/// The positions of the key's player; 1, or 0 when absent.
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
