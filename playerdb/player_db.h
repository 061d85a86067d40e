// The player database: one record per player, in one ordered tree, with a season-to-date
// statistics record per interval.
#pragma once

#include <cstdint>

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

/// One player. The record, its interval records and its names are one allocation.
struct PlayerStatNode {
  AvlNode link;
  char base_team[4];
  IntervalRecord* intervals;
  char* last_name;
  char* first_name;
  uint16_t positions;
  uint8_t is_batter;
  PlayerStatus player_status;
  // Players of the lines after this one's in the last statistics and position files read.
  PlayerStatNode* next_in_stats;
  PlayerStatNode* next_in_positions;
};

struct PlayerDb {
  AvlTree tree;
  int16_t first_interval;
  int16_t last_interval;
  bool file_order_valid;  // false once a record was freed: a file-order link may point at it
};

extern PlayerDb player_db;

/// Position bits, shared with the position table of the league.
constexpr uint16_t kPitcherBit = 0x0001;

int pd_compare(const void* key, const AvlNode* node);
AvlNode* pd_mknode(AvlTree* db, const void* key, int16_t user1, int16_t user2, AvlNode* existing);
int pd_free(AvlTree* db, AvlNode* node);

/// Finds a player by key; nullptr when absent.
PlayerStatNode* pdb_find(const PlayerKey* key);
/// True when `node` is the player a full key (one with a first name) finds.
bool pdb_matches(const PlayerStatNode* node, const PlayerKey* key);

/// The order in which a weekly file's data lines met their players. Weekly files list the players
/// in much the same order every week, so each record remembers the player of the line after his
/// in the last file of the same kind; that player is tried first and fetched from memory early.
struct FileOrder {
  PlayerStatNode* PlayerStatNode::*next;  // the link of this kind of file
  PlayerStatNode* previous;               // player of the previous data line, or null
};

/// pdb_find, trying the player that followed the previous line's player last time first.
PlayerStatNode* pdb_find_in_order(const FileOrder& order, const PlayerKey* key);
/// Records `node` as the player of the current line and has the next line's likely player
/// fetched, with his record of `interval` when that is a statistics interval.
void pdb_note_in_order(FileOrder& order, PlayerStatNode* node, int16_t interval);

void pdb_init(int16_t first, int16_t last);
int16_t pdb_addplayer(const PlayerKey* key);
int16_t pdb_getpos(const PlayerKey* key, uint16_t* out);
int16_t pdb_setpos(const PlayerKey* key, uint16_t bits);
int16_t pdb_setstatus(const PlayerKey* key, const char* word, const char* date,
                      uint8_t availability, int16_t week);
PlayerStatus* pdb_status(const char* last, const char* first, uint8_t is_batter);
/// visit(key) per player in order (non-zero goes on), then visit(nullptr); 1 when that returned 0.
int16_t pdb_walk(int16_t (*visit)(const PlayerKey* key));
