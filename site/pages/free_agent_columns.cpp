/*
 * Defines the columns of the two free-agent tables as data and works out a player's figure for a
 * column. Each column has either a count function or a rate function, as its kind says, and the
 * other pointer is null. figure_value gives the number alone and figure_of adds the text. Both
 * read a rate back from its three-decimal text, so the number carries the same rounding as the
 * text.
 */
#include "site/pages/free_agent_columns.h"

#include <cstring>

#include "site/pages/numbers.h"

namespace site {

namespace {

// The least a player needs, per week, to be ranked by a rate column by default: at-bats for Avg,
// outs for ERA and Ratio.
constexpr int kAtBatsPerWeek = 2;
// One inning a week, in outs because the IP column counts outs.
constexpr int kOutsPerWeek = 3;

using Bat = const SiteBatting&;
using Pitch = const SitePitching&;

// Each function takes both lines and ignores one, so callers can treat the columns of either table
// alike.
constexpr FigureColumn kBatting[] = {
    {"AB", FigureKind::kCount, false, nullptr, 0, "At-bats", [](Bat b, Pitch) { return b.at_bats; },
     nullptr},
    {"H", FigureKind::kCount, false, nullptr, 0, "Hits", [](Bat b, Pitch) { return b.hits; },
     nullptr},
    {"HR", FigureKind::kCount, false, nullptr, 0, "Home runs",
     [](Bat b, Pitch) { return b.home_runs; }, nullptr},
    {"RBI", FigureKind::kCount, false, nullptr, 0, "Runs batted in",
     [](Bat b, Pitch) { return b.rbi; }, nullptr},
    {"SB", FigureKind::kCount, false, nullptr, 0, "Stolen bases",
     [](Bat b, Pitch) { return b.stolen_bases; }, nullptr},
    {"Avg", FigureKind::kThousandths, false, "AB", kAtBatsPerWeek, "Batting average", nullptr,
     [](Bat b, Pitch) { return b.average; }},
};
constexpr FigureColumn kPitching[] = {
    {"IP", FigureKind::kOuts, false, nullptr, 0, "Innings pitched",
     [](Bat, Pitch p) { return p.outs; }, nullptr},
    {"W", FigureKind::kCount, false, nullptr, 0, "Wins", [](Bat, Pitch p) { return p.wins; },
     nullptr},
    {"Sv", FigureKind::kCount, false, nullptr, 0, "Saves", [](Bat, Pitch p) { return p.saves; },
     nullptr},
    {"ERA", FigureKind::kThousandths, true, "IP", kOutsPerWeek, "Earned run average", nullptr,
     [](Bat, Pitch p) { return p.era; }},
    {"Ratio", FigureKind::kThousandths, true, "IP", kOutsPerWeek, "Walks and hits per inning",
     nullptr, [](Bat, Pitch p) { return p.ratio; }},
    {"ER", FigureKind::kCount, true, nullptr, 0, "Earned runs",
     [](Bat, Pitch p) { return p.earned_runs; }, nullptr},
    {"BB", FigureKind::kCount, true, nullptr, 0, "Walks", [](Bat, Pitch p) { return p.walks; },
     nullptr},
    {"H", FigureKind::kCount, true, nullptr, 0, "Hits allowed", [](Bat, Pitch p) { return p.hits; },
     nullptr},
};

// A rate as shown with three decimals, in thousandths: "3.153" is 3153.
long long thousandths(const std::string& text) {
  // The point is skipped and the digits run together, so the text must have exactly three
  // decimals. "-0.250" gives -250, and a text without digits gives 0.
  long long result = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') result = result * 10 + (c - '0');
  }
  return !text.empty() && text[0] == '-' ? -result : result;
}

}  // namespace

std::span<const FigureColumn> batting_columns() {
  return kBatting;
}
std::span<const FigureColumn> pitching_columns() {
  return kPitching;
}
std::span<const FigureColumn> columns_of(bool pitchers) {
  return pitchers ? pitching_columns() : batting_columns();
}

int base_of(const FigureColumn& rate, const SiteBatting& bat, const SitePitching& pitch) {
  // The qualifiers, AB and IP, are each a column of one table alone.
  for (const std::span<const FigureColumn> columns : {batting_columns(), pitching_columns()}) {
    for (const FigureColumn& column : columns) {
      // Compares the text, as equal literals need not share an address. The qualifier must not be
      // null, so this works for rate columns only.
      if (std::strcmp(column.name, rate.qualifier) == 0) return column.count(bat, pitch);
    }
  }
  return 0;
}

long long figure_value(const FigureColumn& column, const SiteBatting& bat,
                       const SitePitching& pitch) {
  // The kind decides which pointer may be called. A rate of 3.1528 is shown as "3.153" and so
  // becomes 3153.
  if (column.kind == FigureKind::kThousandths)
    return thousandths(fixed(column.rate(bat, pitch), 3));
  return column.count(bat, pitch);
}

Figure figure_of(const FigureColumn& column, const SiteBatting& bat, const SitePitching& pitch) {
  Figure figure;
  if (column.kind == FigureKind::kThousandths) {
    const std::string shown = fixed(column.rate(bat, pitch), 3);
    figure.value = thousandths(shown);
    // Only the text turns into a dash (UTF-8 bytes) when the base is 0; the value still comes from
    // the stored rate.
    figure.text = base_of(column, bat, pitch) == 0 ? "\xE2\x80\x93" : shown;
  } else {
    const int count = column.count(bat, pitch);
    figure.value = count;
    // Outs stay whole in the value while the text shows innings: 20 outs keep the value 20 and
    // read "6.2".
    figure.text = column.kind == FigureKind::kOuts ? innings(count) : std::to_string(count);
  }
  return figure;
}

}  // namespace site
