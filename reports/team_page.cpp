#include "reports/team_page.h"

#include <cstring>
#include <string>

#include "base/text.h"
#include "league/roster.h"
#include "playerdb/queries.h"
#include "reports/roster_view.h"

namespace {

constexpr int kNoSlot = 99;  // the summary lines show no position

int average_digits(const BatStats& bat) {
  return static_cast<int>(pdb_avg(bat) * 1000.0);
}

void print_rule(std::FILE* out, const Frame& frame) {
  std::fputs("\n", out);
  print_frame_rule(out, frame, frame.middle);
}

void print_closing_rule(std::FILE* out, const Frame& frame) {
  std::fputs("\n", out);
  print_frame_rule(out, frame, frame.bottom);
}

void print_batting_header(std::FILE* out, const Frame& frame) {
  const char* bar = frame.bar;
  print_frame_rule(out, frame, frame.top);
  std::fputs("\n", out);
  std::fprintf(out, "%-19s%-40s%1s%-18s\n", "BATTING", "  Year to date", bar, "  This Week");
  std::fprintf(out, "%-19s%-3s %-3s %5s%1s %3s %4s %3s %3s %3s %4s%1s %2s %2s %2s %2s %2s %4s",
               "   Name", "Pos", "Tm", "Sal ", "C", "AB", "H", "HR", "RBI", "SB", "Avg", bar, "AB",
               "H", "HR", "BI", "SB", "Avg");
  print_rule(out, frame);
}

void print_batting_line(std::FILE* out, const Frame& frame, const SlotTable& slots, int slot,
                        const char* name, const char* team_code, const char* salary,
                        const char* contract, const BatStats& year, const BatStats* week) {
  const SlotDef* def = slot == kNoSlot ? nullptr : slots.def(slot);
  const char* position = def != nullptr ? def->name.c_str() : "";
  std::fputs("\n", out);
  std::fprintf(out, "%-19.19s%-3s %-3s %5s%1s%4d %4d %3d %3d %3d .%03d%1s", name, position,
               team_code, salary, contract, year.at_bats, year.hits, year.home_runs, year.rbi,
               year.stolen_bases, average_digits(year), frame.bar);
  if (week != nullptr) {
    std::fprintf(out, "%3d%3d%3d%3d%3d .%03d", week->at_bats, week->hits, week->home_runs,
                 week->rbi, week->stolen_bases, average_digits(*week));
  }
}

void print_pitching_header(std::FILE* out, const Frame& frame) {
  const char* bar = frame.bar;
  print_frame_rule(out, frame, frame.top);
  std::fputs("\n", out);
  std::fprintf(out, "%-19s%-40s%1s%-18s\n", "PITCHING", "  Year to date", bar, "  This Week");
  std::fprintf(out, "%-15s %3s %5s%1s%3s %3s %6s %4s %3s %4s%5s%1s%2s %2s%5s %4s%5s", "  Name",
               "Tm", "Sal ", "C", "W", "S", "IP  ", "H ", "BB", "Rat.", "ERA", bar, "W", "S", "IP",
               "Rat.", "ERA");
  print_rule(out, frame);
}

// Rates of 100 or more do not fit their columns.
void print_rate(std::FILE* out, double rate, const char* format, const char* too_big) {
  if (rate >= 100.0) {
    std::fputs(too_big, out);
  } else {
    std::fprintf(out, format, rate);
  }
}

void print_pitching_line(std::FILE* out, const Frame& frame, const char* name,
                         const char* team_code, const char* salary, const char* contract,
                         const PitchStats& year, const PitchStats* week) {
  std::fprintf(out, "\n%-15.15s %3s %5s%1s%3d %3d %4d.%1d %4d %3d ", name, team_code, salary,
               contract, year.wins, year.saves, year.outs / 3, year.outs % 3, year.hits,
               year.walks);
  print_rate(out, pdb_ratio(year), "%4.2f", "****");
  print_rate(out, pdb_era(year), "%5.2f", " ****");
  std::fprintf(out, "%1s", frame.bar);
  if (week != nullptr) {
    std::fprintf(out, "%2d %2d%3d.%1d", week->wins, week->saves, week->outs / 3, week->outs % 3);
    print_rate(out, pdb_ratio(*week), "%5.2f", "****");
    print_rate(out, pdb_era(*week), "%5.2f", " ****");
  }
}

void print_reserve_heading(std::FILE* out, const Frame& frame) {
  std::fprintf(out, "\n%-59s%1s%-15s", "RESERVED", frame.bar, " Status");
  print_rule(out, frame);
}

void print_reserve_status(std::FILE* out, const PageLine& line) {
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
    line.name = entry.full_name;
    int to = reserve ? view.now.end : week_;
    if (pitchers_) {
      line.pitch_year = pitch_or_zeros(db, entry.key, view.entry->start - 1, to, diag_);
      if (!reserve) line.pitch_week = pitch_or_zeros(db, entry.key, week_ - 1, week_, diag_);
    } else {
      line.bat_year = bat_or_zeros(db, entry.key, view.entry->start - 1, to, diag_);
      if (!reserve) line.bat_week = bat_or_zeros(db, entry.key, week_ - 1, week_, diag_);
    }
    // A query that covers a week looks the player up as a batter or as a pitcher, and his name is
    // looked up the same way; before any such query (a stint that ended before the first week,
    // or no week yet) the entry's key keeps the kind it was made with.
    PlayerKey key = entry.key;
    bool queried = reserve ? view.now.end >= 1 : week_ >= 1;
    if (queried) key.is_batter = pitchers_ ? 0 : 1;
    PlayerKey named{};
    line.salary = format_text("$%3.1f0", entry.salary / 10.0);
    line.team_code = pdb_name(db, &key, week_, &named, diag_) ? named.team_code : "---";
    line.contract = contract_text(entry.contract);
    const PlayerStatus* status = pdb_status(db, entry.key.last, entry.key.first, pitchers_ ? 0 : 1);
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

  void build(const RotoTeam& team, std::vector<PageLine>& current, std::vector<PageLine>& reserve) {
    const SlotTable& slots = season_.league.slots;
    for (const EntryView& view : roster_by_slot(team, week_)) {
      if (slots.is_pitcher_slot(view.now.slot) != pitchers_ || !in_week(view, week_)) continue;
      add_line(current, view, false);
    }
    for (const EntryView& view : roster_as_of(team, week_)) {
      if (slots.is_pitcher_slot(view.now.slot) != pitchers_ || !in_reserve_block(view, week_)) {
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

TeamPage compute_team_page(const Season& season, const RotoTeam& team, int16_t week,
                           WaiverMarks marks, const Diagnostics* diag) {
  TeamPage page;
  page.team = &team;
  PartBuilder(season, week, marks, diag, false).build(team, page.batters, page.batting_reserve);
  PartBuilder(season, week, marks, diag, true).build(team, page.pitchers, page.pitching_reserve);
  return page;
}

namespace {

// The batting and the pitching part differ in their header, their line format and the figures
// they take from a line and from the totals.
struct BattingPart {
  static void header(std::FILE* out, const Frame& frame) { print_batting_header(out, frame); }
  static void line(std::FILE* out, const Frame& frame, const SlotTable& slots, int slot,
                   const char* name, const char* team_code, const char* salary,
                   const char* contract, const BatStats& year, const BatStats* week) {
    print_batting_line(out, frame, slots, slot, name, team_code, salary, contract, year, week);
  }
  static const BatStats& year(const PageLine& line) { return line.bat_year; }
  static const BatStats& week(const PageLine& line) { return line.bat_week; }
  static const BatStats& others(const TeamTotals& totals) { return totals.bat_others; }
  static const BatStats& year(const TeamTotals& totals) { return totals.bat_year; }
  static const BatStats& week(const TeamTotals& totals) { return totals.bat_week; }
};

struct PitchingPart {
  static void header(std::FILE* out, const Frame& frame) { print_pitching_header(out, frame); }
  static void line(std::FILE* out, const Frame& frame, const SlotTable&, int, const char* name,
                   const char* team_code, const char* salary, const char* contract,
                   const PitchStats& year, const PitchStats* week) {
    print_pitching_line(out, frame, name, team_code, salary, contract, year, week);
  }
  static const PitchStats& year(const PageLine& line) { return line.pitch_year; }
  static const PitchStats& week(const PageLine& line) { return line.pitch_week; }
  static const PitchStats& others(const TeamTotals& totals) { return totals.pitch_others; }
  static const PitchStats& year(const TeamTotals& totals) { return totals.pitch_year; }
  static const PitchStats& week(const TeamTotals& totals) { return totals.pitch_week; }
};

// One part: the players of the week, the reserve list, the others and the totals.
template <typename Part>
void print_part(std::FILE* out, const Frame& frame, const SlotTable& slots,
                const std::vector<PageLine>& current, const std::vector<PageLine>& reserve,
                const TeamTotals& totals) {
  Part::header(out, frame);
  for (const PageLine& line : current) {
    Part::line(out, frame, slots, line.slot, line.name.c_str(), line.team_code.c_str(),
               line.salary.c_str(), line.contract.c_str(), Part::year(line),
               line.shows_week ? &Part::week(line) : nullptr);
    if (!line.shows_week) {
      std::fprintf(out, "****%s on %s****", line.status_word.c_str(), line.status_date.c_str());
    }
  }
  print_rule(out, frame);
  for (std::size_t i = 0; i < reserve.size(); ++i) {
    const PageLine& line = reserve[i];
    if (i == 0) print_reserve_heading(out, frame);
    Part::line(out, frame, slots, line.slot, line.name.c_str(), line.team_code.c_str(),
               line.salary.c_str(), line.contract.c_str(), Part::year(line), nullptr);
    print_reserve_status(out, line);
  }
  Part::line(out, frame, slots, kNoSlot, "All others", "", "", "", Part::others(totals), nullptr);
  print_rule(out, frame);
  Part::line(out, frame, slots, kNoSlot, "TOTALS:", "", "", "", Part::year(totals),
             &Part::week(totals));
  print_closing_rule(out, frame);
}

}  // namespace

void print_team_page(std::FILE* out, const Frame& frame, const Season& season, const TeamPage& page,
                     const TeamTotals& totals) {
  int width = 50 - static_cast<int>(season.league.name.size()) / 2;
  std::fprintf(out, "%*s%s\n", width, " ", season.league.name.c_str());
  std::fprintf(out, "=== %s ===", page.team->name.c_str());
  std::fprintf(out, "\tGM: %s\n", page.team->owner.c_str());
  const SlotTable& slots = season.league.slots;
  print_part<BattingPart>(out, frame, slots, page.batters, page.batting_reserve, totals);
  std::fputs("\n", out);
  print_part<PitchingPart>(out, frame, slots, page.pitchers, page.pitching_reserve, totals);
  std::fputs("\n", out);
  std::fprintf(out, "%c", 12);
}
