#include "reports/team_page.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "league/roster.h"
#include "playerdb/queries.h"
#include "reports/roster_view.h"

namespace {

constexpr int kNoSlot = 99;  // the summary lines show no position

int average_digits(const BatStats& bat) {
  return static_cast<int>(pdb_avg(bat) * 1000.0);
}

void put_rule(std::FILE* out, std::string_view rule) {
  std::fprintf(out, "\n%.*s", static_cast<int>(rule.size()), rule.data());
}

void put_title(std::FILE* out, const Frame& frame, const char* title) {
  std::fprintf(out, "%.*s\n", static_cast<int>(frame.top.size()), frame.top.data());
  std::fprintf(out, "%-19s%-40s%c%-18s\n", title, "  Year to date", frame.bar, "  This Week");
}

// A column heading line, its two sides either side of the bar, and the rule under it.
void put_headings(std::FILE* out, const Frame& frame, const char* year, const char* week) {
  std::fprintf(out, "%s%c%s", year, frame.bar, week);
  put_rule(out, frame.middle);
}

void put_batting_header(std::FILE* out, const Frame& frame) {
  put_title(out, frame, "BATTING");
  put_headings(out, frame, "   Name            Pos Tm   Sal C  AB    H  HR RBI  SB  Avg",
               " AB  H HR BI SB  Avg");
}

void put_batting_line(std::FILE* out, const Frame& frame, const SlotTable& slots, int slot,
                      const char* name, const char* team_code, const char* salary,
                      const char* contract, const BatStats& year, const BatStats* week) {
  const SlotDef* def = slot == kNoSlot ? nullptr : slots.def(slot);
  const char* position = def != nullptr ? def->name.c_str() : "";
  std::fprintf(out, "\n%-19.19s%-3s %-3s %5s%1s%4d %4d %3d %3d %3d .%03d%c", name, position,
               team_code, salary, contract, year.at_bats, year.hits, year.home_runs, year.rbi,
               year.stolen_bases, average_digits(year), frame.bar);
  if (week != nullptr) {
    std::fprintf(out, "%3d%3d%3d%3d%3d .%03d", week->at_bats, week->hits, week->home_runs,
                 week->rbi, week->stolen_bases, average_digits(*week));
  }
}

void put_pitching_header(std::FILE* out, const Frame& frame) {
  put_title(out, frame, "PITCHING");
  put_headings(out, frame, "  Name           Tm  Sal C  W   S   IP     H   BB Rat.  ERA",
               " W  S   IP Rat.  ERA");
}

// A rate as "%*.2f"; rates of 100 or more do not fit their columns.
void put_rate(std::FILE* out, double rate, int width, const char* too_big) {
  if (rate >= 100.0) {
    std::fputs(too_big, out);
  } else {
    std::fprintf(out, "%*.2f", width, rate);
  }
}

void put_pitching_line(std::FILE* out, const Frame& frame, const char* name, const char* team_code,
                       const char* salary, const char* contract, const PitchStats& year,
                       const PitchStats* week) {
  std::fprintf(out, "\n%-15.15s %3s %5s%1s%3d %3d %4d.%1d %4d %3d ", name, team_code, salary,
               contract, year.wins, year.saves, year.outs / 3, year.outs % 3, year.hits,
               year.walks);
  put_rate(out, pdb_ratio(year), 4, "****");
  put_rate(out, pdb_era(year), 5, " ****");
  std::fputc(frame.bar, out);
  if (week != nullptr) {
    std::fprintf(out, "%2d %2d%3d.%1d", week->wins, week->saves, week->outs / 3, week->outs % 3);
    put_rate(out, pdb_ratio(*week), 5, "****");
    put_rate(out, pdb_era(*week), 5, " ****");
  }
}

void put_reserve_heading(std::FILE* out, const Frame& frame) {
  std::fprintf(out, "\n%-59s%c%-15s", "RESERVED", frame.bar, " Status");
  put_rule(out, frame.middle);
}

void put_reserve_status(std::FILE* out, const PageLine& line) {
  if (!line.has_status) return;
  std::fprintf(out, "%5s %s %5s", line.status_word.c_str(), line.status_date.empty() ? "" : "on",
               line.status_date.c_str());
}

// The status word a page shows for a player: an expired waiver mark is gone once the free-agent
// list is written, for the free agents it lists.
std::string status_word_of(const PlayerStatus& status, int16_t week, WaiverMarks marks) {
  if (marks == WaiverMarks::kOnlyInTheirWeek && status.availability == kFreeAgent &&
      std::strcmp(status.status_word, "WAIV") == 0 && status.status_week != week) {
    return "";
  }
  return status.status_word;
}

// Builds the lines of one part of a page (batting or pitching) for the week.
class PartBuilder {
 public:
  PartBuilder(const Season& season, int16_t week, WaiverMarks marks, const Diagnostics* diag,
              bool pitchers)
      : season_(season), week_(week), marks_(marks), diag_(diag), pitchers_(pitchers) {}

  // Lists one entry: one of the players of the week, or with `reserve` one of the reserve list.
  void add_line(std::vector<PageLine>& lines, const EntryView& view, bool reserve) {
    const RosterEntry& entry = *view.entry;
    const PlayerDb& db = season_.players;
    PageLine line{};
    line.entry = &entry;
    line.slot = view.now.slot;
    // The figures and the status are those of the player the entry's names find as the part's
    // kind: he is looked up once for all of them.
    const PlayerKey& key = entry.key;
    const PlayerStatNode* player = find_as(db, key, pitchers_);
    int to = reserve ? view.now.end : week_;
    if (pitchers_) {
      line.pitch_year = pitch_or_zeros(db, player, key, entry.start - 1, to, diag_);
      if (!reserve) line.pitch_week = pitch_or_zeros(db, player, key, week_ - 1, week_, diag_);
    } else {
      line.bat_year = bat_or_zeros(db, player, key, entry.start - 1, to, diag_);
      if (!reserve) line.bat_week = bat_or_zeros(db, player, key, week_ - 1, week_, diag_);
    }
    // A query that covers a week looks the player up as a batter or as a pitcher, and his name is
    // looked up the same way; before any such query (a stint that ended before the first week,
    // or no week yet) the entry's key keeps the kind it was made with.
    bool queried = reserve ? view.now.end >= 1 : week_ >= 1;
    const PlayerStatNode* named_player =
        queried || key.is_batter == (pitchers_ ? 0 : 1) ? player : db.find(key);
    line.salary = salary_text(entry.salary);
    const char* team = pdb_found_team(db, named_player, week_, diag_);
    line.team_code =
        team != nullptr ? std::string(team, strnlen(team, sizeof key.team_code - 1)) : "---";
    line.contract = contract_text(entry.contract);
    const PlayerStatus* status = player != nullptr ? &player->player_status : nullptr;
    if (status != nullptr) {
      line.status_word = status_word_of(*status, week_, marks_);
      line.status_date = status->status_date;
      line.has_status = true;
    }
    // A status other than a waiver mark takes the place of the week's figures.
    line.shows_week =
        reserve || status == nullptr || line.status_word.empty() || line.status_word == "WAIV";
    lines.push_back(std::move(line));
  }

  // Lists the part's entries of the roster as it stood at the end of the week, `by_slot` and
  // `as_of` (roster_by_slot and roster_as_of of the team).
  void build(const std::vector<EntryView>& by_slot, const std::vector<EntryView>& as_of,
             std::vector<PageLine>& current, std::vector<PageLine>& reserve) {
    const SlotTable& slots = season_.league.slots;
    current.reserve(by_slot.size());
    for (const EntryView& view : by_slot) {
      if (slots.is_pitcher_slot(view.now.slot) != pitchers_ || !in_week(view, week_)) continue;
      add_line(current, view, false);
    }
    for (const EntryView& view : as_of) {
      if (!in_reserve_block(view, week_) || slots.is_pitcher_slot(view.now.slot) != pitchers_) {
        continue;
      }
      add_line(reserve, view, true);
    }
  }

 private:
  const Season& season_;
  int16_t week_;
  WaiverMarks marks_;
  const Diagnostics* diag_;
  bool pitchers_;
};

}  // namespace

// A tenth of an integer is written with its one decimal exactly (its double is far nearer to it
// than to a rounding boundary), and "0.0" already fills the width: the digits come from the
// integer itself.
std::string salary_text(int16_t salary) {
  int magnitude = salary < 0 ? -salary : salary;
  char text[12];
  char* at = text + sizeof text;
  *--at = '0';
  *--at = static_cast<char>('0' + magnitude % 10);
  *--at = '.';
  magnitude /= 10;
  do {
    *--at = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (salary < 0) *--at = '-';
  *--at = '$';
  return std::string(at, text + sizeof text);
}

TeamPage compute_team_page(const Season& season, const RotoTeam& team, int16_t week,
                           WaiverMarks marks, const Diagnostics* diag) {
  TeamPage page;
  page.team = &team;
  std::vector<EntryView> as_of = roster_as_of(team, week);
  std::vector<EntryView> by_slot = in_slot_order(as_of);
  PartBuilder(season, week, marks, diag, false)
      .build(by_slot, as_of, page.batters, page.batting_reserve);
  PartBuilder(season, week, marks, diag, true)
      .build(by_slot, as_of, page.pitchers, page.pitching_reserve);
  return page;
}

namespace {

// The batting and the pitching part differ in their header, their line format and the figures
// they take from a line and from the totals.
struct BattingPart {
  static void header(std::FILE* out, const Frame& frame) { put_batting_header(out, frame); }
  static void line(std::FILE* out, const Frame& frame, const SlotTable& slots, int slot,
                   const char* name, const char* team_code, const char* salary,
                   const char* contract, const BatStats& year, const BatStats* week) {
    put_batting_line(out, frame, slots, slot, name, team_code, salary, contract, year, week);
  }
  static const BatStats& year(const PageLine& line) { return line.bat_year; }
  static const BatStats& week(const PageLine& line) { return line.bat_week; }
  static const BatStats& others(const TeamTotals& totals) { return totals.bat_others; }
  static const BatStats& year(const TeamTotals& totals) { return totals.bat_year; }
  static const BatStats& week(const TeamTotals& totals) { return totals.bat_week; }
};

struct PitchingPart {
  static void header(std::FILE* out, const Frame& frame) { put_pitching_header(out, frame); }
  static void line(std::FILE* out, const Frame& frame, const SlotTable&, int, const char* name,
                   const char* team_code, const char* salary, const char* contract,
                   const PitchStats& year, const PitchStats* week) {
    put_pitching_line(out, frame, name, team_code, salary, contract, year, week);
  }
  static const PitchStats& year(const PageLine& line) { return line.pitch_year; }
  static const PitchStats& week(const PageLine& line) { return line.pitch_week; }
  static const PitchStats& others(const TeamTotals& totals) { return totals.pitch_others; }
  static const PitchStats& year(const TeamTotals& totals) { return totals.pitch_year; }
  static const PitchStats& week(const TeamTotals& totals) { return totals.pitch_week; }
};

// One part: the players of the week, the reserve list, the others and the totals.
template <typename Part>
void put_part(std::FILE* out, const Frame& frame, const SlotTable& slots,
              const std::vector<PageLine>& current, const std::vector<PageLine>& reserve,
              const TeamTotals& totals) {
  Part::header(out, frame);
  for (const PageLine& line : current) {
    Part::line(out, frame, slots, line.slot, line.entry->full_name.c_str(), line.team_code.c_str(),
               line.salary.c_str(), line.contract.c_str(), Part::year(line),
               line.shows_week ? &Part::week(line) : nullptr);
    if (!line.shows_week) {
      std::fprintf(out, "****%s on %s****", line.status_word.c_str(), line.status_date.c_str());
    }
  }
  put_rule(out, frame.middle);
  for (std::size_t i = 0; i < reserve.size(); ++i) {
    const PageLine& line = reserve[i];
    if (i == 0) put_reserve_heading(out, frame);
    Part::line(out, frame, slots, line.slot, line.entry->full_name.c_str(), line.team_code.c_str(),
               line.salary.c_str(), line.contract.c_str(), Part::year(line), nullptr);
    put_reserve_status(out, line);
  }
  Part::line(out, frame, slots, kNoSlot, "All others", "", "", "", Part::others(totals), nullptr);
  put_rule(out, frame.middle);
  Part::line(out, frame, slots, kNoSlot, "TOTALS:", "", "", "", Part::year(totals),
             &Part::week(totals));
  put_rule(out, frame.bottom);
}

}  // namespace

void print_team_page(std::FILE* out, const Frame& frame, const Season& season, const TeamPage& page,
                     const TeamTotals& totals) {
  std::fprintf(out, "%*s%s\n", 50 - static_cast<int>(season.league.name.size()) / 2, " ",
               season.league.name.c_str());
  std::fprintf(out, "=== %s ===\tGM: %s\n", page.team->name.c_str(), page.team->owner.c_str());
  const SlotTable& slots = season.league.slots;
  put_part<BattingPart>(out, frame, slots, page.batters, page.batting_reserve, totals);
  std::fputc('\n', out);
  put_part<PitchingPart>(out, frame, slots, page.pitchers, page.pitching_reserve, totals);
  std::fputs("\n\f", out);
}
