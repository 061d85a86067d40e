#include "playerdb/position_reader.h"

#include <string>

#include "base/line_scan.h"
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
  template <typename Words>
  void player_line(int n, const Words& words);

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

// games_of for a word of anything but one to eight digits.
[[gnu::noinline]] int16_t other_games(const WordSpan& word) {
  return atol16(std::string(word.text, word.length).c_str());
}

// A count of games as atol16 reads it; most are a few digits, read as the line scanner reads them.
inline int16_t games_of(const WordSpan& word) {
  uint16_t value;
  if (word.length <= 8 && plain_count(word, &value)) return static_cast<int16_t>(value);
  return other_games(word);
}

// Adds the positions a batter qualifies at to his record, made when he has none. The words are
// those of the line scanner or of the general splitter.
template <typename Words>
void PositionReader::player_line(int n, const Words& words) {
  int16_t games[kPositionColumns];
  for (int i = 0; i < kPositionColumns; ++i) {
    games[i] = (column_[i] == 0 || column_[i] >= n) ? int16_t{0} : games_of(words[column_[i]]);
  }
  uint16_t bits = bits_of(games);
  if (bits == 0) return;
  // A line of games has at least two words: a first name is there.
  const WordSpan last = words[0];
  const WordSpan first = words[1];
  PlayerStatNode* node = db_.find_or_insert_in_order(WeeklyFile::kPositions, "", last, first, 1, 0);
  if (node == nullptr) {
    diag_.error_line("pdb_pos: Can't make player ", (std::string(last.text, last.length) + ", " +
                                                     std::string(first.text, first.length))
                                                        .c_str());
    return;
  }
  node->positions = static_cast<uint16_t>(node->positions | bits);
}

void PositionReader::read(std::FILE* file, bool quick_lines) {
  bool waiting_for_header = true;
  db_.begin_file(WeeklyFile::kPositions);
  auto in_data = [&] { return !waiting_for_header; };
  auto data = [&](int n, const auto& words) { player_line(n, words); };
  read_weekly_lines(file, diag_, quick_lines, in_data, data, [&](int16_t n, char** tokens) {
    if (n == 0) {
      waiting_for_header = true;
    } else if (compare_nocase(tokens[0], "PLAYER") == 0) {
      header(n, tokens);
      waiting_for_header = false;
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
