// How the site writes numbers: the same figures in every page and file.
#pragma once

#include <string>

namespace site {

/// `value` with `decimals` digits after the point, as printf's %.*f writes it.
std::string fixed(double value, int decimals);
/// Innings pitched from outs: whole innings, a point and the outs beyond them ("45.2").
std::string innings(int outs);

/// A category value as every page and file shows it.
std::string category_value(int category, double value);
/// Rank points and totals show one decimal.
std::string points(double value);

}  // namespace site
