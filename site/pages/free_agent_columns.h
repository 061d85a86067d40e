// The figure columns of the free-agent page's two tables: how each figure is kept in the page's
// data and shown, which way it sorts first, and what a rate column asks of a player to rank him.
#pragma once

#include <span>
#include <string>

#include "site/model/site_model.h"

namespace site {

/// How a column's figures are kept in the data: counts, outs (shown as innings), or rates in
/// thousandths as shown with three decimals ("3.153" is 3153).
enum class FigureKind { kCount, kOuts, kThousandths };

struct FigureColumn {
  const char* name;
  FigureKind kind;
  bool low_first;         // fewer is better: the first click sorts lowest first
  const char* qualifier;  // a rate column ranks only the players with enough of this column:
  int least_per_week;     // this much of it per week (0 for the other columns)
  const char* label;      // what a screen reader hears for the heading
  int (*count)(const SiteBatting&, const SitePitching&);    // a count, or outs for kOuts
  double (*rate)(const SiteBatting&, const SitePitching&);  // for kThousandths
};

/// The base of a rate column's figure: the count of its qualifier.
int base_of(const FigureColumn& rate, const SiteBatting& bat, const SitePitching& pitch);

/// The batters' columns (AB H HR RBI SB Avg) and the pitchers' (IP W Sv ERA Ratio ER BB H).
std::span<const FigureColumn> batting_columns();
std::span<const FigureColumn> pitching_columns();
std::span<const FigureColumn> columns_of(bool pitchers);

/// One figure of a line: as the data holds it and as the page shows it. A rate without its base
/// (no at-bats, no outs) shows a dash.
struct Figure {
  long long value = 0;
  std::string text;
};
Figure figure_of(const FigureColumn& column, const SiteBatting& bat, const SitePitching& pitch);
/// figure_of(...).value alone.
long long figure_value(const FigureColumn& column, const SiteBatting& bat,
                       const SitePitching& pitch);

}  // namespace site
