#include "playerdb/position_reader.h"

#include <string>

#include "base/plain_line.h"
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
  void read(std::FILE* file, bool quick_lines);

 private:
  bool header(int16_t n, char** tokens);
  uint16_t bits_of(const int16_t* games) const;
  bool player_line(int16_t n, char** tokens);
  bool plain_player_line(int n, const PlainWords& words);
  // Adds the bits to the player's positions; without a player, reports the names.
  void add_bits(PlayerStatNode* node, uint16_t bits, const char* last, const char* first);
  void add_bits(PlayerStatNode* node, uint16_t bits, const PlainWords& words);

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
      if (equal_nocase(tokens[p], pos_columns[i].header)) {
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

// The positions a batter qualifies at by his games there; none when he played nowhere.
uint16_t PositionReader::bits_of(const int16_t* games) const {
  int16_t most = 0;
  for (int i = 0; i < kPositionColumns; ++i) {
    if (games[i] > most) most = games[i];
  }
  if (most == 0) return 0;
  // A batter who reaches the minimum nowhere still qualifies where he played most.
  int16_t threshold = most < min_games_ ? most : min_games_;
  uint16_t bits = 0;
  for (int i = 0; i < kPositionColumns; ++i) {
    if (games[i] >= threshold) bits = static_cast<uint16_t>(bits | pos_columns[i].bit);
  }
  return bits;
}

void PositionReader::add_bits(PlayerStatNode* node, uint16_t bits, const char* last,
                              const char* first) {
  if (node == nullptr) {
    diag_.error_line("pdb_pos: Can't make player ", format_text("%s, %s", last, first).c_str());
    return;
  }
  node->positions = static_cast<uint16_t>(node->positions | bits);
}

void PositionReader::add_bits(PlayerStatNode* node, uint16_t bits, const PlainWords& words) {
  if (node == nullptr) {
    add_bits(node, bits, std::string(words[0].text, words[0].length).c_str(),
             std::string(words[1].text, words[1].length).c_str());
    return;
  }
  node->positions = static_cast<uint16_t>(node->positions | bits);
}

bool PositionReader::player_line(int16_t n, char** tokens) {
  int16_t games[kPositionColumns];
  for (int i = 0; i < kPositionColumns; ++i) {
    games[i] = (column_[i] == 0 || column_[i] >= n) ? int16_t{0} : atol16(tokens[column_[i]]);
  }
  uint16_t bits = bits_of(games);
  if (bits == 0) return true;
  PlayerKey key;
  make_key(&key, "", tokens[0], tokens[1], 1);
  PlayerStatNode* node = db_.find_or_insert_in_order(WeeklyFile::kPositions, key, 0);
  add_bits(node, bits, tokens[0], tokens[1]);
  return node != nullptr;
}

// A player line where it stands in the read block, when each games column is a word of at most
// eight digits (atol16 reads those as plain_count does): read as player_line reads it, the name
// folded once. False, with nothing changed, for any other line.
bool PositionReader::plain_player_line(int n, const PlainWords& words) {
  if (n < 2) return false;
  int16_t games[kPositionColumns];
  for (int i = 0; i < kPositionColumns; ++i) {
    games[i] = 0;
    int16_t column = column_[i];
    if (column == 0 || column >= n) continue;
    uint16_t value;
    if (words[column].length > 8 || !plain_count(words[column], &value)) return false;
    games[i] = static_cast<int16_t>(value);
  }
  uint16_t bits = bits_of(games);
  if (bits == 0) return true;
  PlayerStatNode* node =
      db_.find_or_insert_in_order(WeeklyFile::kPositions, "", words[0], words[1], 1, 0);
  add_bits(node, bits, words);
  return true;
}

void PositionReader::read(std::FILE* file, bool quick_lines) {
  bool waiting_for_header = true;
  db_.begin_file(WeeklyFile::kPositions);
  auto plain = [&](int n, const PlainWords& words) {
    return quick_lines && !waiting_for_header && plain_player_line(n, words);
  };
  read_weekly_lines(file, diag_, plain, [&](int16_t n, char** tokens) {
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

void pdb_readpos_stream(PlayerDb& db, std::FILE* file, int16_t min_games, Diagnostics& diag,
                        bool quick_lines) {
  PositionReader(db, min_games, diag).read(file, quick_lines);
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
  db.walk([&](const PlayerStatNode& record) {
    if (PlayerStatNode* player = db.find_own(record))
      player->player_status.availability = kCarriedOver;
    return true;
  });
}
