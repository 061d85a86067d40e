#include "playerdb/stats_reader.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>

#include "base/line_scan.h"
#include "base/platform.h"
#include "base/text.h"
#include "base/words.h"
#include "playerdb/weekly_lines.h"

namespace {

// One statistic of a data line: the header name of its column, its name in messages, and where
// and how it is stored in the interval record (2 bytes, or the low 8 bits in one).
struct ColumnDef {
  const char* header;  // nullptr: no header names this statistic
  const char* field;   // name in messages
  std::size_t offset;  // in the record's BatRecord or PitchRecord
  std::size_t bytes;
  bool innings;  // whole.thirds, read as outs
};

// In the order of the batting layout.
constexpr ColumnDef bat_columns[] = {
    {"AB", "at-bats", offsetof(BatRecord, at_bats), 2, false},
    {"H", "hits", offsetof(BatRecord, hits), 2, false},
    {nullptr, "1b", offsetof(BatRecord, singles), 2, false},
    {"2B", "2b", offsetof(BatRecord, doubles), 1, false},
    {"3B", "3b", offsetof(BatRecord, triples), 1, false},
    {"HR", "hr", offsetof(BatRecord, home_runs), 1, false},
    {"BB", "bb", offsetof(BatRecord, walks), 1, false},
    {nullptr, "hpb", offsetof(BatRecord, hit_by_pitch), 1, false},
    {"RBI", "rbi", offsetof(BatRecord, rbi), 1, false},
    {"SB", "sb", offsetof(BatRecord, stolen_bases), 1, false},
    {"CS", "cs", offsetof(BatRecord, caught_stealing), 1, false},
};
constexpr int kBatColumns = sizeof bat_columns / sizeof bat_columns[0];

// In the order of the pitching layout.
constexpr ColumnDef pitch_columns[] = {
    {"INN", "outs", offsetof(PitchRecord, outs), 2, true},
    {"ER", "er", offsetof(PitchRecord, earned_runs), 2, false},
    {"BB", "bb", offsetof(PitchRecord, walks), 2, false},
    {"H", "hits", offsetof(PitchRecord, hits), 2, false},
    {"W", "won", offsetof(PitchRecord, wins), 1, false},
    {"L", "lost", offsetof(PitchRecord, losses), 1, false},
    {"SV", "saved", offsetof(PitchRecord, saves), 1, false},
};
constexpr int kPitchColumns = sizeof pitch_columns / sizeof pitch_columns[0];
constexpr int kMaxColumns = kBatColumns > kPitchColumns ? kBatColumns : kPitchColumns;

// A word of innings (whole.thirds) as outs: whole * 3 + thirds in 16 bits; false for any other.
inline bool read_innings(const WordSpan& word, uint16_t& value) {
  const char* p = word.text;
  const char* end = p + word.length;
  uint16_t whole = 0;
  uint16_t fraction = 0;
  for (; p < end && *p >= '0' && *p <= '9'; ++p)
    whole = static_cast<uint16_t>(whole * 10 + (*p - '0'));
  if (p < end && *p == '.') {
    for (++p; p < end && *p >= '0' && *p <= '9'; ++p) {
      fraction = static_cast<uint16_t>(fraction * 10 + (*p - '0'));
    }
  }
  if (p != end) return false;
  value = static_cast<uint16_t>(whole * 3 + fraction);
  return true;
}

// What differs between the batting and the pitching lines.
struct LineKind {
  uint8_t is_batter;
  const ColumnDef* columns;
  int count;
  const char* header_message;
  const char* avl_message;
};

constexpr LineKind kBatters{1, bat_columns, kBatColumns, "pdb_btrhdr(): missing field ",
                            "pdb_batter(): avl failure for %s, %c"};
constexpr LineKind kPitchers{0, pitch_columns, kPitchColumns, "pdb_pchhdr(): missing field: ",
                             "pdb_pitcher(): avl failure for %s, %c"};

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
    while (k < n && row.names[k] != nullptr && equal_nocase(row.names[k], tokens[k])) ++k;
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
      if (equal_nocase(tokens[p], table[i].header)) {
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

IntervalRecord& fresh_record(PlayerDb& db, PlayerStatNode* node, int16_t interval,
                             const char (&team_code)[4], uint8_t is_batter) {
  IntervalRecord& record = db.interval_record(*node, interval);
  std::memset(&record, 0, sizeof record);
  std::memcpy(record.team_code, team_code, sizeof record.team_code);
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

namespace {

// One file's reading: the columns found by the last header lines and the current team.
class StatsReader {
 public:
  StatsReader(PlayerDb& db, int16_t interval, Diagnostics& diag)
      : db_(db), interval_(interval), diag_(diag) {}
  bool read(std::FILE* file, bool quick_lines);

 private:
  bool header(const LineKind& kind, int16_t n, char** tokens) {
    int16_t* columns = columns_of(kind);
    bool found =
        find_columns(diag_, kind.columns, columns, kind.count, kind.header_message, n, tokens);
    int16_t& widest = kind.is_batter ? bat_widest_ : pitch_widest_;
    widest = 0;
    for (int i = 0; i < kind.count; ++i) widest = columns[i] > widest ? columns[i] : widest;
    return found;
  }
  int16_t* columns_of(const LineKind& kind) { return kind.is_batter ? bat_column_ : pitch_column_; }
  template <const LineKind& kind, typename Words>
  bool data_line(int n, const Words& words);
  template <const LineKind& kind>
  void store(PlayerStatNode* node, const uint16_t* values);
  // The messages of a data line, kept out of its loop: `format` takes the last name and an
  // initial; a field is `missing` from the line, or else not a number of its kind.
  [[gnu::cold]] void report_name(const char* format, const WordSpan& last, char initial) const {
    diag_.error_line(
        format_text(format, std::string(last.text, last.length).c_str(), initial).c_str(), "");
  }
  [[gnu::cold]] void report_field(const ColumnDef& column, int16_t at, bool missing) const {
    const char* reader = column.innings ? "statfixp()" : "statint()";
    if (missing) {
      diag_.error_line(format_text("%s: line does not contain field: ", reader).c_str(),
                       column.field);
    } else {
      diag_.error_line(
          format_text("%s: field \"%s\" (%d) has non-digit.", reader, column.field, at).c_str(),
          "");
    }
  }
  void set_team(const char* team) {
    team_ = team;
    std::memset(team_code_, 0, sizeof team_code_);
    copy_field(team_code_, team, sizeof team_code_ - 1);
  }

  PlayerDb& db_;
  int16_t interval_;
  Diagnostics& diag_;
  const char* team_ = "";
  char team_code_[4] = "";  // team_ as a record's field holds it
  int16_t bat_column_[kBatColumns] = {};
  int16_t pitch_column_[kPitchColumns] = {};
  // The last column each kind of data line reads; a line with no word there has a missing field.
  int16_t bat_widest_ = 0;
  int16_t pitch_widest_ = 0;
};

// The first name of a line without one, followed by the 16 readable bytes the folding reads.
constexpr char kDot[17] = ".";

// A batter of last year's position file who plays again is a free agent; a new record is one.
void plays_again(PlayerStatNode* node, uint8_t is_batter) {
  if (is_batter && node->player_status.availability == kCarriedOver) {
    node->player_status.availability = kFreeAgent;
  }
}

// Stores one batting or pitching line in the player's record of the interval. True unless a
// field failed; a failing field is stored as 0 and the other fields are still read. The words are
// those of the line scanner or of the general splitter; the kind is a template argument so that
// each of the two loops is laid out for its table.
template <const LineKind& kind, typename Words>
bool StatsReader::data_line(int n, const Words& words) {
  // A line without a first name reads "." in its place, its other words one column on.
  const char initial = n > 1 && words[1].length > 0 ? words[1].text[0] : '\0';
  const bool no_first = n == 1 || (initial >= '0' && initial <= '9') || initial == '.';
  const WordSpan last = words[0];
  if (no_first) report_name("Missing first name for \"%s\" -- using \".\"", last, '.');
  // The header's columns start at 2: with "." as the first name, column c is word c - 1.
  const int shift = no_first ? 1 : 0;
  const int count = n + shift;
  PlayerStatNode* node = db_.find_or_insert_in_order(WeeklyFile::kStats, team_, last,
                                                     no_first ? WordSpan{kDot, 1} : words[1],
                                                     kind.is_batter, interval_);
  if (node == nullptr) {
    report_name(kind.avl_message, last, no_first ? '.' : initial);
    return false;
  }
  plays_again(node, kind.is_batter);
  const int16_t* columns = columns_of(kind);
  uint16_t values[kMaxColumns];
  bool ok = true;
  // The loop is compiled twice: for the common line, with a first name and every column read
  // there, without the checks only a shorter line needs.
  auto read_fields = [&](auto short_line) {
#pragma GCC unroll 11
    for (int i = 0; i < kind.count; ++i) {
      const ColumnDef& column = kind.columns[i];
      values[i] = 0;
      const int16_t at = columns[i];
      if (at < 1) continue;  // the header did not name it (never, for a column no file gives)
      if (short_line && at >= count) {
        report_field(column, at, true);
        ok = false;
        continue;
      }
      const WordSpan word = words[at - shift];
      if (!(column.innings ? read_innings(word, values[i]) : plain_count(word, &values[i]))) {
        values[i] = 0;
        report_field(column, at, false);
        ok = false;
      }
    }
  };
  if (!no_first && n > (kind.is_batter ? bat_widest_ : pitch_widest_)) {
    read_fields(std::false_type{});
  } else {
    read_fields(std::true_type{});
  }
  store<kind>(node, values);
  return ok;
}

template <const LineKind& kind>
void StatsReader::store(PlayerStatNode* node, const uint16_t* values) {
  if (!kind.is_batter) node->positions = kPitcherBit;
  IntervalRecord& record = fresh_record(db_, node, interval_, team_code_, kind.is_batter);
  auto* fields = kind.is_batter ? reinterpret_cast<unsigned char*>(&record.bat)
                                : reinterpret_cast<unsigned char*>(&record.pitch);
#pragma GCC unroll 11
  for (int i = 0; i < kind.count; ++i) {
    const ColumnDef& column = kind.columns[i];
    if (column.bytes == 2) {
      std::memcpy(fields + column.offset, &values[i], sizeof values[i]);
    } else {
      fields[column.offset] = static_cast<unsigned char>(values[i]);
    }
  }
}

bool StatsReader::read(std::FILE* file, bool quick_lines) {
  bool result = true;
  ReaderState state = EXPECT_BLURB;
  bool any_data_line = false;
  db_.begin_file(WeeklyFile::kStats);
  auto in_data = [&] { return state == IN_BATTERS || state == IN_PITCHERS; };
  auto data = [&](int n, const auto& words) {
    any_data_line = true;
    result = state == IN_BATTERS ? data_line<kBatters>(n, words) : data_line<kPitchers>(n, words);
  };
  read_weekly_lines(file, diag_, quick_lines, in_data, data, [&](int16_t n, char** tokens) {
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
        set_team(team_of_line(diag_, n, tokens));
        state = EXPECT_BATTERS;
        break;
      case EXPECT_BATTERS:
        if (compare_nocase(tokens[0], "batters") == 0) {
          result = header(kBatters, n, tokens) && result;
          state = IN_BATTERS;
        } else {
          diag_.error_line("pdb_read(): expected BATTERS line.", "");
        }
        break;
      case EXPECT_PITCHERS:
        if (compare_nocase(tokens[0], "pitchers") == 0) {
          result = header(kPitchers, n, tokens) && result;
          state = IN_PITCHERS;
        } else {
          diag_.error_line("pdb_read(): expected PITCHERS line.", "");
        }
        break;
      case IN_BATTERS:
      case IN_PITCHERS:
        // Inside a block every line with words is a data line and a blank line ends the block
        // before the switch: no line comes here.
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

bool pdb_read_stream(PlayerDb& db, int16_t interval, std::FILE* file, Diagnostics& diag,
                     bool quick_lines) {
  return StatsReader(db, interval, diag).read(file, quick_lines);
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
  // The first file names nearly every player of the season: the index is sized from it at once
  // instead of doubling as it fills. A data line takes at least about 30 bytes.
  struct stat about;
  if (db.size() == 0 && fstat(fileno(stream), &about) == 0 && about.st_size > 0) {
    db.expect_players(static_cast<std::size_t>(about.st_size) / 30);
  }
  bool result = pdb_read_stream(db, interval, stream, diag);
  std::fclose(stream);
  return result;
}
