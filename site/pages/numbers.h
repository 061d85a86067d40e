// How the site writes numbers: the same figures in every page and file.
#pragma once

#include <string>

struct SiteStandingRow;

namespace site {

/// Appends `value` in decimal digits, as std::to_chars writes it.
void append_number(std::string& out, long long value);
/// `value` with `decimals` digits after the point, as printf's %.*f writes it.
std::string fixed(double value, int decimals);
/// Innings pitched from outs: whole innings, a point and the outs beyond them ("45.2").
std::string innings(int outs);

/// A category value as every page and file shows it.
std::string category_value(int category, double value);
/// What a page shows for a rate that has nothing to be worked out of.
inline constexpr const char* kNoRate = "\xE2\x80\x94";  // an em dash

/// A rate category's value (Avg, ERA or Ratio) of one line: as category_value shows it, or
/// kNoRate when `denominator`, the line's at-bats for Avg and its outs for ERA and Ratio, is 0.
/// At-bats without a hit make a real 0.000.
std::string rate_value(int category, double value, int denominator);
/// A category value of a standings row: kNoRate for Avg when the team had no at-bats in the
/// row's scope and for ERA and Ratio when it pitched no out; category_value otherwise.
std::string standing_value(const SiteStandingRow& row, int category);

/// Rank points and totals show one decimal.
std::string points(double value);

}  // namespace site
