#include "reports/team_page.h"

#include <cstring>
#include <string>

#include "app/text.h"
#include "league/roster_add.h"
#include "league/slots.h"
#include "playerdb/interval.h"
#include "playerdb/queries.h"
#include "reports/frame.h"
#include "reports/totals.h"

namespace {

constexpr int kNoSlot = 99;  // the summary lines show no position

// The texts of one listed entry.
struct EntryTexts {
  std::string salary;
  std::string team_code;
  std::string contract;
};

EntryTexts texts_of(const RosterEntry& entry) {
  PlayerKey named{};
  EntryTexts texts;
  texts.salary = format_text("$%3.1f0", entry.salary / 10.0);
  texts.team_code = pdb_name(&entry.key, current_interval, &named) ? named.team_code : "---";
  texts.contract = contract_text(entry.contract);
  return texts;
}

int average_digits(const BatStats& bat) {
  return static_cast<int>(pdb_avg(bat) * 1000.0);
}

void print_rule(std::FILE* out) {
  std::fputs("\n", out);
  print_frame_rule(out, frame().middle);
}

void print_closing_rule(std::FILE* out) {
  std::fputs("\n", out);
  print_frame_rule(out, frame().bottom);
}

void print_batting_header(std::FILE* out) {
  const char* bar = frame().bar;
  print_frame_rule(out, frame().top);
  std::fputs("\n", out);
  std::fprintf(out, "%-19s%-40s%1s%-18s\n", "BATTING", "  Year to date", bar, "  This Week");
  std::fprintf(out, "%-19s%-3s %-3s %5s%1s %3s %4s %3s %3s %3s %4s%1s %2s %2s %2s %2s %2s %4s",
               "   Name", "Pos", "Tm", "Sal ", "C", "AB", "H", "HR", "RBI", "SB", "Avg", bar, "AB",
               "H", "HR", "BI", "SB", "Avg");
  print_rule(out);
}

void print_batting_line(std::FILE* out, int slot, const char* name, const char* team_code,
                        const char* salary, const char* contract, const BatStats& year,
                        const BatStats* week) {
  const SlotDef* def = slot == kNoSlot ? nullptr : slot_def(slot);
  const char* position = def != nullptr ? def->name.c_str() : "";
  std::fputs("\n", out);
  std::fprintf(out, "%-19.19s%-3s %-3s %5s%1s%4d %4d %3d %3d %3d .%03d%1s", name, position,
               team_code, salary, contract, year.at_bats, year.hits, year.home_runs, year.rbi,
               year.stolen_bases, average_digits(year), frame().bar);
  if (week != nullptr) {
    std::fprintf(out, "%3d%3d%3d%3d%3d .%03d", week->at_bats, week->hits, week->home_runs,
                 week->rbi, week->stolen_bases, average_digits(*week));
  }
}

void print_pitching_header(std::FILE* out) {
  const char* bar = frame().bar;
  print_frame_rule(out, frame().top);
  std::fputs("\n", out);
  std::fprintf(out, "%-19s%-40s%1s%-18s\n", "PITCHING", "  Year to date", bar, "  This Week");
  std::fprintf(out, "%-15s %3s %5s%1s%3s %3s %6s %4s %3s %4s%5s%1s%2s %2s%5s %4s%5s", "  Name",
               "Tm", "Sal ", "C", "W", "S", "IP  ", "H ", "BB", "Rat.", "ERA", bar, "W", "S", "IP",
               "Rat.", "ERA");
  print_rule(out);
}

// Rates of 100 or more do not fit their columns.
void print_rate(std::FILE* out, double rate, const char* format, const char* too_big) {
  if (rate >= 100.0) {
    std::fputs(too_big, out);
  } else {
    std::fprintf(out, format, rate);
  }
}

void print_pitching_line(std::FILE* out, const char* name, const char* team_code,
                         const char* salary, const char* contract, const PitchStats* year,
                         const PitchStats* week) {
  if (year == nullptr) {
    print_pitching_header(out);
    return;
  }
  std::fprintf(out, "\n%-15.15s %3s %5s%1s%3d %3d %4d.%1d %4d %3d ", name, team_code, salary,
               contract, year->wins, year->saves, year->outs / 3, year->outs % 3, year->hits,
               year->walks);
  print_rate(out, pdb_ratio(*year), "%4.2f", "****");
  print_rate(out, pdb_era(*year), "%5.2f", " ****");
  std::fprintf(out, "%1s", frame().bar);
  if (week != nullptr) {
    std::fprintf(out, "%2d %2d%3d.%1d", week->wins, week->saves, week->outs / 3, week->outs % 3);
    print_rate(out, pdb_ratio(*week), "%5.2f", "****");
    print_rate(out, pdb_era(*week), "%5.2f", " ****");
  }
}

bool in_current_week(const RosterEntry& entry) {
  return (entry.state == kActive && entry.start <= current_interval) ||
         (entry.state != kActive && entry.end == current_interval);
}

bool in_reserve_block(const RosterEntry& entry) {
  return entry.state == kReserved && entry.end != current_interval;
}

// A status other than a waiver mark takes the place of the week's figures.
const PlayerStatus* shown_status(const PlayerStatus* status) {
  if (status == nullptr || status->status_word[0] == '\0') return nullptr;
  if (std::strcmp(status->status_word, "WAIV") == 0) return nullptr;
  return status;
}

void print_reserve_heading(std::FILE* out) {
  std::fprintf(out, "\n%-59s%1s%-15s", "RESERVED", frame().bar, " Status");
  print_rule(out);
}

void print_reserve_status(std::FILE* out, const PlayerStatus* status) {
  if (status == nullptr) return;
  std::fprintf(out, "%5s %s %5s", status->status_word, status->status_date[0] ? "on" : "",
               status->status_date);
}

}  // namespace

void print_roster_batting(std::FILE* out, RotoTeam& team) {
  team.bat_week = BatStats{};
  std::fprintf(out, "=== %s ===", team.name.c_str());
  std::fprintf(out, "\tGM: %s\n", team.owner.c_str());
  print_batting_header(out);

  for (auto* e = roster_next(team, nullptr); e != nullptr; e = roster_next(team, e)) {
    RosterEntry& entry = *e;
    if (is_pitcher_slot(entry.slot) || !in_current_week(entry)) continue;
    BatStats year = bat_or_zeros(entry.key, entry.start - 1, current_interval);
    BatStats week = bat_or_zeros(entry.key, current_interval - 1, current_interval);
    EntryTexts texts = texts_of(entry);
    const PlayerStatus* status = shown_status(pdb_status(entry.key.last, entry.key.first, 1));
    print_batting_line(out, entry.slot, entry.full_name.c_str(), texts.team_code.c_str(),
                       texts.salary.c_str(), texts.contract.c_str(), year,
                       status != nullptr ? nullptr : &week);
    if (status != nullptr) {
      std::fprintf(out, "****%s on %s****", status->status_word, status->status_date);
    }
    add_stats(team.bat_week, week);
  }
  print_rule(out);

  bool heading = false;
  for (RosterEntry& entry : team.roster) {
    if (is_pitcher_slot(entry.slot) || !in_reserve_block(entry)) continue;
    BatStats year = bat_or_zeros(entry.key, entry.start - 1, entry.end);
    if (!heading) {
      print_reserve_heading(out);
      heading = true;
    }
    EntryTexts texts = texts_of(entry);
    print_batting_line(out, entry.slot, entry.full_name.c_str(), texts.team_code.c_str(),
                       texts.salary.c_str(), texts.contract.c_str(), year, nullptr);
    print_reserve_status(out, pdb_status(entry.key.last, entry.key.first, 1));
  }

  print_batting_line(out, kNoSlot, "All others", "", "", "", team.bat_others, nullptr);
  print_rule(out);
  print_batting_line(out, kNoSlot, "TOTALS:", "", "", "", team.bat_year, &team.bat_week);
  print_closing_rule(out);
}

void print_roster_pitching(std::FILE* out, RotoTeam& team) {
  team.pitch_week = PitchStats{};
  print_pitching_line(out, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);

  for (auto* e = roster_next(team, nullptr); e != nullptr; e = roster_next(team, e)) {
    RosterEntry& entry = *e;
    if (!is_pitcher_slot(entry.slot) || !in_current_week(entry)) continue;
    PitchStats year = pitch_or_zeros(entry.key, entry.start - 1, current_interval);
    PitchStats week = pitch_or_zeros(entry.key, current_interval - 1, current_interval);
    EntryTexts texts = texts_of(entry);
    const PlayerStatus* status = shown_status(pdb_status(entry.key.last, entry.key.first, 0));
    print_pitching_line(out, entry.full_name.c_str(), texts.team_code.c_str(), texts.salary.c_str(),
                        texts.contract.c_str(), &year, status != nullptr ? nullptr : &week);
    if (status != nullptr) {
      std::fprintf(out, "****%s on %s****", status->status_word, status->status_date);
    }
    add_stats(team.pitch_week, week);
  }
  print_rule(out);

  bool heading = false;
  for (RosterEntry& entry : team.roster) {
    if (!is_pitcher_slot(entry.slot) || !in_reserve_block(entry)) continue;
    PitchStats year = pitch_or_zeros(entry.key, entry.start - 1, entry.end);
    if (!heading) {
      print_reserve_heading(out);
      heading = true;
    }
    EntryTexts texts = texts_of(entry);
    print_pitching_line(out, entry.full_name.c_str(), texts.team_code.c_str(), texts.salary.c_str(),
                        texts.contract.c_str(), &year, nullptr);
    print_reserve_status(out, pdb_status(entry.key.last, entry.key.first, 0));
  }

  print_pitching_line(out, "All others", "", "", "", &team.pitch_others, nullptr);
  print_rule(out);
  print_pitching_line(out, "TOTALS:", "", "", "", &team.pitch_year, &team.pitch_week);
  print_closing_rule(out);
  std::fputs("\n", out);
}

void print_team_page(std::FILE* out, RotoTeam& team) {
  int width = 50 - static_cast<int>(league_name.size()) / 2;
  std::fprintf(out, "%*s%s\n", width, " ", league_name.c_str());
  print_roster_batting(out, team);
  std::fputs("\n", out);
  print_roster_pitching(out, team);
  std::fprintf(out, "%c", 12);
}
