#include "playerdb/position_reader.h"

#include "app/errors.h"
#include "app/interpreter.h"
#include "app/platform.h"
#include "app/text.h"
#include "app/words.h"
#include "playerdb/weekly_lines.h"

namespace {

struct PositionColumn {
  const char* header;
  uint16_t bit;
  int16_t column;  // found by the last header line, 0 for none
};

PositionColumn pos_columns[] = {
    {"C", 0x0002, 0},  {"1B", 0x0004, 0}, {"2B", 0x0008, 0}, {"3B", 0x0010, 0},
    {"SS", 0x0020, 0}, {"OF", 0x0040, 0}, {"DH", 0x0080, 0},
};

FileOrder line_order{&PlayerStatNode::next_in_positions, nullptr};

}  // namespace

bool pdb_poshdr(int16_t n, char** tokens) {
  bool result = true;
  for (PositionColumn& row : pos_columns) {
    row.column = 0;
    for (int16_t p = 1; p < n; ++p) {
      if (compare_nocase(tokens[p], row.header) == 0) {
        row.column = static_cast<int16_t>(p + 1);
        break;
      }
    }
    if (row.column == 0) {
      error_line("pdb_poshdr(): missing field ", row.header);
      result = false;
    }
  }
  return result;
}

bool pdb_pos(int16_t n, char** tokens, int16_t min_games) {
  int16_t games[sizeof pos_columns / sizeof pos_columns[0]];
  int16_t most = 0;
  int i = 0;
  for (const PositionColumn& row : pos_columns) {
    games[i] = (row.column == 0 || row.column >= n) ? 0 : atol16(tokens[row.column]);
    if (games[i] > most) most = games[i];
    ++i;
  }
  if (most == 0) return true;
  // A batter who reaches the minimum nowhere still qualifies where he played most.
  int16_t threshold = most < min_games ? most : min_games;
  uint16_t bits = 0;
  i = 0;
  for (const PositionColumn& row : pos_columns) {
    if (games[i++] >= threshold) bits = static_cast<uint16_t>(bits | row.bit);
  }
  PlayerKey key;
  make_key(&key, "", tokens[0], tokens[1], 1);
  PlayerStatNode* node = pdb_find_in_order(line_order, &key);
  if (node == nullptr) {
    avl_insert(&player_db.tree, &key, 0, 0);
    node = pdb_find(&key);
  }
  if (node != nullptr) pdb_note_in_order(line_order, node, 0);
  if (node == nullptr) {
    error_line("pdb_pos: Can't make player ", format_text("%s, %s", tokens[0], tokens[1]).c_str());
    return false;
  }
  node->positions = static_cast<uint16_t>(node->positions | bits);
  return true;
}

void pdb_readpos_stream(std::FILE* file, int16_t min_games) {
  bool waiting_for_header = true;
  line_order.previous = nullptr;
  read_weekly_lines(file, [&](int16_t n, char** tokens) {
    if (n == 0) {
      waiting_for_header = true;
    } else if (waiting_for_header) {
      if (compare_nocase(tokens[0], "PLAYER") == 0) {
        pdb_poshdr(n, tokens);
        waiting_for_header = false;
      }
    } else {
      pdb_pos(n, tokens, min_games);
    }
  });
}

bool pdb_readpos(const char* file, int16_t min_games) {
  current_line = 0;
  std::FILE* stream = open_text_file(file);
  if (stream == nullptr) {
    error_line("pdb_readpos: Can't access file: ", file);
    return false;
  }
  pdb_readpos_stream(stream, min_games);
  std::fclose(stream);
  return true;
}

int16_t oposf_mark(const PlayerKey* key) {
  if (key == nullptr) return 1;
  PlayerStatus* status = pdb_status(key->last, key->first, key->is_batter);
  if (status != nullptr) status->availability = kCarriedOver;
  return 1;
}

int16_t oposf(int16_t count, char** argv) {
  if (count <= 2) return usage_error();
  int16_t min_games = atol16(argv[2]);
  const char* saved_file = current_file;
  int16_t saved_line = current_line;
  current_file = argv[1];
  pdb_readpos(argv[1], min_games);
  current_file = saved_file;
  current_line = saved_line;
  pdb_walk(oposf_mark);
  return 1;
}
