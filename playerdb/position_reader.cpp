#include "playerdb/position_reader.h"

#include "base/platform.h"
#include "base/text.h"
#include "base/words.h"
#include "playerdb/weekly_lines.h"

namespace {

struct PositionColumn {
  const char* header;
  uint16_t bit;
};

constexpr PositionColumn pos_columns[] = {
    {"C", kCatcherBit},           {"1B", kFirstBaseBit}, {"2B", kSecondBaseBit},
    {"3B", kThirdBaseBit},        {"SS", kShortstopBit}, {"OF", kOutfieldBit},
    {"DH", kDesignatedHitterBit},
};
constexpr int kPositionColumns = sizeof pos_columns / sizeof pos_columns[0];

// One file's reading: the columns found by the last header line.
class PositionReader {
 public:
  PositionReader(PlayerDb& db, int16_t min_games, Diagnostics& diag)
      : db_(db), min_games_(min_games), diag_(diag) {}
  void read(std::FILE* file);

 private:
  bool header(int16_t n, char** tokens);
  bool player_line(int16_t n, char** tokens);

  PlayerDb& db_;
  int16_t min_games_;
  Diagnostics& diag_;
  int16_t column_[kPositionColumns] = {};  // found by the last header line, 0 for none
};

bool PositionReader::header(int16_t n, char** tokens) {
  bool result = true;
  for (int i = 0; i < kPositionColumns; ++i) {
    column_[i] = 0;
    for (int16_t p = 1; p < n; ++p) {
      if (compare_nocase(tokens[p], pos_columns[i].header) == 0) {
        column_[i] = static_cast<int16_t>(p + 1);
        break;
      }
    }
    if (column_[i] == 0) {
      diag_.error_line("pdb_poshdr(): missing field ", pos_columns[i].header);
      result = false;
    }
  }
  return result;
}

bool PositionReader::player_line(int16_t n, char** tokens) {
  int16_t games[kPositionColumns];
  int16_t most = 0;
  for (int i = 0; i < kPositionColumns; ++i) {
    games[i] = (column_[i] == 0 || column_[i] >= n) ? int16_t{0} : atol16(tokens[column_[i]]);
    if (games[i] > most) most = games[i];
  }
  if (most == 0) return true;
  // A batter who reaches the minimum nowhere still qualifies where he played most.
  int16_t threshold = most < min_games_ ? most : min_games_;
  uint16_t bits = 0;
  for (int i = 0; i < kPositionColumns; ++i) {
    if (games[i] >= threshold) bits = static_cast<uint16_t>(bits | pos_columns[i].bit);
  }
  PlayerKey key;
  make_key(&key, "", tokens[0], tokens[1], 1);
  PlayerStatNode* node = pdb_find_or_insert(db_, &key, &db_.positions_order);
  if (node == nullptr) {
    diag_.error_line("pdb_pos: Can't make player ",
                     format_text("%s, %s", tokens[0], tokens[1]).c_str());
    return false;
  }
  node->positions = static_cast<uint16_t>(node->positions | bits);
  return true;
}

void PositionReader::read(std::FILE* file) {
  bool waiting_for_header = true;
  db_.positions_order.previous = nullptr;
  read_weekly_lines(file, diag_, [&](int16_t n, char** tokens) {
    if (n == 0) {
      waiting_for_header = true;
    } else if (waiting_for_header) {
      if (compare_nocase(tokens[0], "PLAYER") == 0) {
        header(n, tokens);
        waiting_for_header = false;
      }
    } else {
      player_line(n, tokens);
    }
  });
}

}  // namespace

void pdb_readpos_stream(PlayerDb& db, std::FILE* file, int16_t min_games, Diagnostics& diag) {
  PositionReader(db, min_games, diag).read(file);
}

bool pdb_readpos(PlayerDb& db, const char* file, int16_t min_games, FileRegistry& files,
                 Diagnostics& diag) {
  diag.line = 0;
  std::FILE* stream = open_text_file(file, files);
  if (stream == nullptr) {
    diag.error_line("pdb_readpos: Can't access file: ", file);
    return false;
  }
  pdb_readpos_stream(db, stream, min_games, diag);
  std::fclose(stream);
  return true;
}

void pdb_mark_carried_over(PlayerDb& db) {
  pdb_walk(db, [&](const PlayerStatNode& record) {
    PlayerStatus* status = pdb_status(db, record.last_name, record.first_name, record.is_batter);
    if (status != nullptr) status->availability = kCarriedOver;
    return true;
  });
}
