#include "reports/standings.h"

#include <vector>

#include "base/text_buffer.h"
#include "playerdb/queries.h"

namespace {

// Teams by falling total points; equal totals keep the team list order.
std::vector<int> standing_order(const Ranking& ranking) {
  std::vector<int> order;
  for (std::size_t team = 0; team < ranking.total.size(); ++team) {
    auto at = order.begin();
    while (at != order.end() &&
           !(ranking.total[static_cast<std::size_t>(*at)] < ranking.total[team])) {
      ++at;
    }
    order.insert(at, static_cast<int>(team));
  }
  return order;
}

// "%15s%-25.25s   %4.1f\n" of each team's name and total points.
void put_points_list(TextBuffer& out, const Standings& standings, const Ranking& ranking,
                     const std::vector<int>& order) {
  for (int team : order) {
    out.text(" ", 15);
    out.text(standings.teams[static_cast<std::size_t>(team)]->name.c_str(), -25, 25);
    out.text("   ");
    out.fixed(ranking.total[static_cast<std::size_t>(team)], 4, 1);
    out.text('\n');
  }
  out.text("\n\n");
}

// "  %*d  %4.1f" of a count of a category table and its points.
void put_category(TextBuffer& out, int value, int width, float points) {
  out.text("  ");
  out.number(value, width);
  out.text("  ");
  out.fixed(points, 4, 1);
}

// "  %*.3f  %4.1f" of a rate and its points.
void put_rate(TextBuffer& out, double value, int width, float points) {
  out.text("  ");
  out.fixed(value, width, 3);
  out.text("  ");
  out.fixed(points, 4, 1);
}

void put_category_tables(TextBuffer& out, const Standings& standings, const Ranking& ranking,
                         const std::vector<int>& order, bool week) {
  out.text("                TEAM        Avg.  Pts.    HR  Pts.   RBI  Pts.    SB  Pts.\n");
  for (int index : order) {
    auto team = static_cast<std::size_t>(index);
    const TeamTotals& totals = standings.totals[team];
    const BatStats& bat = week ? totals.bat_week : totals.bat_year;
    const auto& points = ranking.points[team];
    // "%25s  %4.3f  %4.1f  %4d  %4.1f  %4d  %4.1f  %4d  %4.1f\n"
    out.text(standings.teams[team]->name.c_str(), 25);
    put_rate(out, pdb_avg(bat), 4, points[kAvg]);
    put_category(out, bat.home_runs, 4, points[kHR]);
    put_category(out, bat.rbi, 4, points[kRBI]);
    put_category(out, bat.stolen_bases, 4, points[kSB]);
    out.text('\n');
  }
  out.text("\n                TEAM       Wins  Pts. Saves  Pts.     ERA   Pts.  Ratio  Pts.\n");
  for (int index : order) {
    auto team = static_cast<std::size_t>(index);
    const TeamTotals& totals = standings.totals[team];
    const PitchStats& pitch = week ? totals.pitch_week : totals.pitch_year;
    const auto& points = ranking.points[team];
    // "%25s  %4d  %4.1f %5d  %4.1f  %7.3f  %4.1f  %5.3f  %4.1f\n"
    out.text(standings.teams[team]->name.c_str(), 25);
    put_category(out, pitch.wins, 4, points[kW]);
    out.text(' ');
    out.number(pitch.saves, 5);
    out.text("  ");
    out.fixed(points[kSv], 4, 1);
    put_rate(out, pdb_era(pitch), 7, points[kERA]);
    put_rate(out, pdb_ratio(pitch), 5, points[kRatio]);
    out.text('\n');
  }
}

void put_standings_year(TextBuffer& out, const Season& season, const Standings& standings) {
  std::vector<int> order = standing_order(standings.year);
  // "\n\n                   ==== %s ====\n"
  out.text("\n\n                   ==== ");
  out.text(season.league.name.c_str());
  out.text(" ====\n");
  // "                     ------>> Week: %d <<------\n\n"
  out.text("                     ------>> Week: ");
  out.number(standings.week);
  out.text(" <<------\n\n");
  put_points_list(out, standings, standings.year, order);
  put_category_tables(out, standings, standings.year, order, false);
}

void put_standings_week(TextBuffer& out, const Standings& standings) {
  std::vector<int> order = standing_order(standings.single_week);
  // "\n\nWeek %d Single Week Standings:\n\n"
  out.text("\n\nWeek ");
  out.number(standings.week);
  out.text(" Single Week Standings:\n\n");
  put_points_list(out, standings, standings.single_week, order);
  put_category_tables(out, standings, standings.single_week, order, true);
}

// "%*d/%-*d": a count of one pass, the other pass's beside it, and a blank.
void put_counts(TextBuffer& out, int first, int first_width, int second, int second_width) {
  out.number(first, first_width);
  out.text('/');
  out.number(second, -second_width);
  out.text(' ');
}

// "%*.*f/%-*.*f" of a rate of each pass.
void put_rates(TextBuffer& out, double first, double second, int width, int precision) {
  out.fixed(first, width, precision);
  out.text('/');
  out.fixed(second, -width, precision);
}

}  // namespace

void print_standings_year(std::FILE* out, const Season& season, const Standings& standings) {
  TextBuffer text;
  put_standings_year(text, season, standings);
  text.write(out);
}

void print_standings_week(std::FILE* out, const Standings& standings) {
  TextBuffer text;
  put_standings_week(text, standings);
  text.write(out);
}

void put_standings(TextBuffer& out, const Season& season, const Standings& standings) {
  put_standings_year(out, season, standings);
  out.text('\f');
  put_standings_week(out, standings);
  out.text('\f');
}

void print_standings(std::FILE* out, const Season& season, const Standings& standings) {
  TextBuffer text;
  put_standings(text, season, standings);
  text.write(out);
}

void print_rankings(std::FILE* out, const Standings& standings, bool year_first) {
  TextBuffer text;
  put_rankings(text, standings, year_first);
  text.write(out);
}

void put_rankings(TextBuffer& text, const Standings& standings, bool year_first) {
  const Ranking& ranking = year_first ? standings.year : standings.single_week;
  text.text("   #     Avg     HR     RBI    SB      W    Sv        ERA           Ratio\n\n");
  // Year/week gives the year figures three places and the week figures two; week/year the reverse.
  // The first average is scaled in single precision, from the value stored in the table.
  const int first = year_first ? 3 : 2;
  const int second = year_first ? 2 : 3;
  const std::size_t rows = ranking.tables[0].size();
  for (std::size_t i = 0; i < rows; ++i) {
    auto totals_of = [&](int category) -> const TeamTotals& {
      int team = ranking.tables[static_cast<std::size_t>(category)][i].team;
      return standings.totals[static_cast<std::size_t>(team)];
    };
    auto other_bat = [&](int category) -> const BatStats& {
      return year_first ? totals_of(category).bat_week : totals_of(category).bat_year;
    };
    auto other_pitch = [&](int category) -> const PitchStats& {
      return year_first ? totals_of(category).pitch_week : totals_of(category).pitch_year;
    };
    auto value = [&](int category) {
      return static_cast<double>(ranking.tables[static_cast<std::size_t>(category)][i].value);
    };
    // "  %2d  .%3d/%-3d " of the place and the averages, then "%*d/%-*d " of the counts and
    // "%6.3f/%-6.3f %7.4f/%-7.4f\n" of the rates.
    text.text("  ");
    text.number(static_cast<int>(rows - i), 2);
    text.text("  .");
    put_counts(text, static_cast<int>(ranking.tables[kAvg][i].value * 1000.0f), 3,
               static_cast<int>(pdb_avg(other_bat(kAvg)) * 1000.0), 3);
    put_counts(text, static_cast<int>(value(kHR)), first, other_bat(kHR).home_runs, second);
    put_counts(text, static_cast<int>(value(kRBI)), first, other_bat(kRBI).rbi, second);
    put_counts(text, static_cast<int>(value(kSB)), first, other_bat(kSB).stolen_bases, second);
    put_counts(text, static_cast<int>(value(kW)), first, other_pitch(kW).wins, second);
    put_counts(text, static_cast<int>(value(kSv)), 2, other_pitch(kSv).saves, 2);
    put_rates(text, value(kERA), pdb_era(other_pitch(kERA)), 6, 3);
    text.text(' ');
    put_rates(text, value(kRatio), pdb_ratio(other_pitch(kRatio)), 7, 4);
    text.text('\n');
  }
}
