#include "playerdb/stats_reader.h"

#include <cstring>

#include "base/platform.h"
#include "base/text.h"
#include "base/words.h"
#include "playerdb/weekly_lines.h"

namespace {

struct ColumnDef {
  const char* header;  // nullptr: no header names this statistic
  const char* field;   // name in messages
};

// In the order of the batting layout.
constexpr ColumnDef bat_columns[] = {
    {"AB", "at-bats"}, {"H", "hits"},    {nullptr, "1b"}, {"2B", "2b"}, {"3B", "3b"}, {"HR", "hr"},
    {"BB", "bb"},      {nullptr, "hpb"}, {"RBI", "rbi"},  {"SB", "sb"}, {"CS", "cs"},
};
constexpr int kBatColumns = sizeof bat_columns / sizeof bat_columns[0];

// In the order of the pitching layout.
constexpr ColumnDef pitch_columns[] = {
    {"INN", "outs"}, {"ER", "er"},  {"BB", "bb"},    {"H", "hits"},
    {"W", "won"},    {"L", "lost"}, {"SV", "saved"},
};
constexpr int kPitchColumns = sizeof pitch_columns / sizeof pitch_columns[0];

struct TeamWords {
  const char* code;
  const char* names[4];
};

constexpr TeamWords team_words[] = {
    {"BAL", {"Baltimore", "Orioles"}},    {"BOS", {"Boston", "Red", "Sox"}},
    {"CAL", {"California", "Angels"}},    {"CHW", {"Chicago", "White", "Sox"}},
    {"CLE", {"Cleveland", "Indians"}},    {"DET", {"Detroit", "Tigers"}},
    {"KC", {"Kansas", "City", "Royals"}}, {"MIL", {"Milwaukee", "Brewers"}},
    {"MIN", {"Minnesota", "Twins"}},      {"NYY", {"New", "York", "Yankees"}},
    {"OAK", {"Oakland", "Athletics"}},    {"SEA", {"Seattle", "Mariners"}},
    {"TEX", {"Texas", "Rangers"}},        {"TOR", {"Toronto", "Blue", "Jays"}},
};

// The team whose name words are exactly the line's tokens; "" when none is.
const char* team_of_line(const Diagnostics& diag, int16_t n, char** tokens) {
  for (const TeamWords& row : team_words) {
    int16_t k = 0;
    while (k < n && row.names[k] != nullptr && compare_nocase(row.names[k], tokens[k]) == 0) ++k;
    if (k == n && (k == 4 || row.names[k] == nullptr)) return row.code;
  }
  diag.error_line("pdb_read(): unrecognized team.", "");
  return "";
}

bool find_columns(const Diagnostics& diag, const ColumnDef* table, int16_t* columns, int count,
                  const char* message, int16_t n, char** tokens) {
  bool result = true;
  for (int i = 0; i < count; ++i) {
    columns[i] = 0;
    if (table[i].header == nullptr) continue;
    for (int16_t p = 1; p < n; ++p) {
      if (compare_nocase(tokens[p], table[i].header) == 0) {
        columns[i] = static_cast<int16_t>(p + 1);
        break;
      }
    }
    if (columns[i] == 0) {
      diag.error_line(message, table[i].header);
      result = false;
    }
  }
  return result;
}

IntervalRecord& fresh_record(const PlayerDb& db, PlayerStatNode* node, int16_t interval,
                             const char* team, uint8_t is_batter) {
  IntervalRecord& record = node->intervals[interval - db.first_interval];
  std::memset(&record, 0, sizeof record);
  copy_field(record.team_code, team, sizeof record.team_code - 1);
  record.is_batter = is_batter;
  return record;
}

enum ReaderState {
  EXPECT_BLURB,
  EXPECT_TEAM,
  EXPECT_BATTERS,
  IN_BATTERS,
  EXPECT_PITCHERS,
  IN_PITCHERS
};

bool is_blurb(int16_t n, char** tokens) {
  return n >= 3 && std::strcmp(tokens[0], "From") == 0 && std::strcmp(tokens[1], "the") == 0 &&
         std::strcmp(tokens[2], "Elias") == 0;
}

}  // namespace

int16_t statint(const Diagnostics& diag, int16_t n, char** tokens, int16_t column, const char* name,
                bool& ok) {
  if (column < 1) return 0;
  if (column >= n) {
    diag.error_line("statint(): line does not contain field: ", name);
    ok = false;
    return 0;
  }
  uint16_t value = 0;
  for (const char* p = tokens[column]; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') {
      diag.error_line(
          format_text("statint(): field \"%s\" (%d) has non-digit.", name, column).c_str(), "");
      ok = false;
      return 0;
    }
    value = static_cast<uint16_t>(value * 10 + (*p - '0'));
  }
  return static_cast<int16_t>(value);
}

int16_t statfixp(const Diagnostics& diag, int16_t scale, int16_t n, char** tokens, int16_t column,
                 const char* name, bool& ok) {
  if (column < 1) return 0;
  if (column >= n) {
    diag.error_line("statfixp(): line does not contain field: ", name);
    ok = false;
    return 0;
  }
  const char* p = tokens[column];
  uint16_t whole = 0;
  uint16_t fraction = 0;
  for (; *p >= '0' && *p <= '9'; ++p) whole = static_cast<uint16_t>(whole * 10 + (*p - '0'));
  if (*p == '.') {
    for (++p; *p >= '0' && *p <= '9'; ++p) {
      fraction = static_cast<uint16_t>(fraction * 10 + (*p - '0'));
    }
  }
  if (*p != '\0') {
    diag.error_line(
        format_text("statfixp(): field \"%s\" (%d) has non-digit.", name, column).c_str(), "");
    ok = false;
    return 0;
  }
  return static_cast<int16_t>(whole * scale + fraction);
}

namespace {

// One file's reading: the columns found by the last header lines and the current team.
class StatsReader {
 public:
  StatsReader(PlayerDb& db, int16_t interval, Diagnostics& diag)
      : db_(db), interval_(interval), diag_(diag) {}
  bool read(std::FILE* file);

 private:
  bool batting_header(int16_t n, char** tokens) {
    return find_columns(diag_, bat_columns, bat_column_, kBatColumns,
                        "pdb_btrhdr(): missing field ", n, tokens);
  }
  bool pitching_header(int16_t n, char** tokens) {
    return find_columns(diag_, pitch_columns, pitch_column_, kPitchColumns,
                        "pdb_pchhdr(): missing field: ", n, tokens);
  }
  PlayerStatNode* line_player(int16_t& n, char** tokens, uint8_t is_batter);
  bool batter(int16_t n, char** tokens);
  bool pitcher(int16_t n, char** tokens);

  PlayerDb& db_;
  int16_t interval_;
  Diagnostics& diag_;
  const char* team_ = "";
  int16_t bat_column_[kBatColumns] = {};
  int16_t pitch_column_[kPitchColumns] = {};
  char dot_[2] = ".";
};

// Finds or makes the player of a data line. The tokens have room for one more when the first
// name is missing and "." takes its place.
PlayerStatNode* StatsReader::line_player(int16_t& n, char** tokens, uint8_t is_batter) {
  if (n == 1 || (tokens[1][0] >= '0' && tokens[1][0] <= '9') || tokens[1][0] == '.') {
    diag_.error_line(format_text("Missing first name for \"%s\" -- using \".\"", tokens[0]).c_str(),
                     "");
    for (int16_t i = n; i > 1; --i) tokens[i] = tokens[i - 1];
    tokens[1] = dot_;
    ++n;
  }
  PlayerKey key;
  make_key(&key, team_, tokens[0], tokens[1], is_batter);
  PlayerStatNode* node = pdb_find_or_insert(db_, &key, &db_.stats_order, interval_);
  // A batter of last year's position file who plays again is a free agent; a new record is one.
  if (node != nullptr && is_batter && node->player_status.availability == kCarriedOver) {
    node->player_status.availability = kFreeAgent;
  }
  return node;
}

bool StatsReader::batter(int16_t n, char** tokens) {
  PlayerStatNode* node = line_player(n, tokens, 1);
  if (node == nullptr) {
    diag_.error_line(
        format_text("pdb_batter(): avl failure for %s, %c", tokens[0], tokens[1][0]).c_str(), "");
    return false;
  }
  IntervalRecord& record = fresh_record(db_, node, interval_, team_, 1);
  bool ok = true;
  int16_t value[kBatColumns];
  for (int i = 0; i < kBatColumns; ++i) {
    value[i] = statint(diag_, n, tokens, bat_column_[i], bat_columns[i].field, ok);
  }
  BatRecord& bat = record.bat;
  bat.at_bats = static_cast<uint16_t>(value[0]);
  bat.hits = static_cast<uint16_t>(value[1]);
  bat.singles = static_cast<uint16_t>(value[2]);
  bat.doubles = static_cast<uint8_t>(value[3]);
  bat.triples = static_cast<uint8_t>(value[4]);
  bat.home_runs = static_cast<uint8_t>(value[5]);
  bat.walks = static_cast<uint8_t>(value[6]);
  bat.hit_by_pitch = static_cast<uint8_t>(value[7]);
  bat.rbi = static_cast<uint8_t>(value[8]);
  bat.stolen_bases = static_cast<uint8_t>(value[9]);
  bat.caught_stealing = static_cast<uint8_t>(value[10]);
  return ok;
}

bool StatsReader::pitcher(int16_t n, char** tokens) {
  PlayerStatNode* node = line_player(n, tokens, 0);
  if (node == nullptr) {
    diag_.error_line(
        format_text("pdb_pitcher(): avl failure for %s, %c", tokens[0], tokens[1][0]).c_str(), "");
    return false;
  }
  node->positions = kPitcherBit;
  IntervalRecord& record = fresh_record(db_, node, interval_, team_, 0);
  bool ok = true;
  int16_t value[kPitchColumns];
  value[0] = statfixp(diag_, 3, n, tokens, pitch_column_[0], pitch_columns[0].field, ok);
  for (int i = 1; i < kPitchColumns; ++i) {
    value[i] = statint(diag_, n, tokens, pitch_column_[i], pitch_columns[i].field, ok);
  }
  PitchRecord& pitch = record.pitch;
  pitch.outs = static_cast<uint16_t>(value[0]);
  pitch.earned_runs = static_cast<uint16_t>(value[1]);
  pitch.walks = static_cast<uint16_t>(value[2]);
  pitch.hits = static_cast<uint16_t>(value[3]);
  pitch.wins = static_cast<uint8_t>(value[4]);
  pitch.losses = static_cast<uint8_t>(value[5]);
  pitch.saves = static_cast<uint8_t>(value[6]);
  return ok;
}

bool StatsReader::read(std::FILE* file) {
  bool result = true;
  ReaderState state = EXPECT_BLURB;
  bool any_data_line = false;
  db_.stats_order.previous = nullptr;
  read_weekly_lines(file, diag_, [&](int16_t n, char** tokens) {
    if (n == 0) {
      if (state == IN_BATTERS) {
        state = EXPECT_PITCHERS;
      } else if (state == IN_PITCHERS) {
        state = EXPECT_BLURB;
      }
      return;
    }
    switch (state) {
      case EXPECT_BLURB:
        if (is_blurb(n, tokens)) {
          state = EXPECT_TEAM;
        } else {
          diag_.error_line("pdb_read(): expected blurb line.", "");
        }
        break;
      case EXPECT_TEAM:
        team_ = team_of_line(diag_, n, tokens);
        state = EXPECT_BATTERS;
        break;
      case EXPECT_BATTERS:
        if (compare_nocase(tokens[0], "batters") == 0) {
          result = batting_header(n, tokens) && result;
          state = IN_BATTERS;
        } else {
          diag_.error_line("pdb_read(): expected BATTERS line.", "");
        }
        break;
      case IN_BATTERS:
        any_data_line = true;
        result = batter(n, tokens);
        break;
      case EXPECT_PITCHERS:
        if (compare_nocase(tokens[0], "pitchers") == 0) {
          result = pitching_header(n, tokens) && result;
          state = IN_PITCHERS;
        } else {
          diag_.error_line("pdb_read(): expected PITCHERS line.", "");
        }
        break;
      case IN_PITCHERS:
        any_data_line = true;
        result = pitcher(n, tokens);
        break;
    }
  });
  // A file without a single statistics line (a failed download, say) would read every player's
  // season to date as nothing.
  if (!any_data_line) {
    diag_.error_line("pdb_read(): no batting or pitching lines.", "");
    return false;
  }
  return result;
}

}  // namespace

bool pdb_read_stream(PlayerDb& db, int16_t interval, std::FILE* file, Diagnostics& diag) {
  return StatsReader(db, interval, diag).read(file);
}

bool pdb_read(PlayerDb& db, int16_t interval, const char* file, FileRegistry& files,
              Diagnostics& diag) {
  diag.line = 0;
  if (interval < db.first_interval || interval > db.last_interval) {
    diag.error_line(format_text("pdb_read: interval %d out of range (%d thru %d).", interval,
                                db.first_interval, db.last_interval)
                        .c_str(),
                    "");
    return false;
  }
  std::FILE* stream = open_text_file(file, files);
  if (stream == nullptr) {
    diag.error_line("pdb_read: Can't access file: ", file);
    return false;
  }
  bool result = pdb_read_stream(db, interval, stream, diag);
  std::fclose(stream);
  return result;
}
