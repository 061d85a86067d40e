// Ties shown as ties in the standings pages: values that print alike but rank apart get the
// decimals that tell them apart, and a place several teams share shows as "T6".
#pragma once

#include <array>
#include <string>
#include <vector>

#include "site/model/site_model.h"

namespace site {

/// The most decimals a value shows: past them no two 32-bit floats the pages meet print alike.
inline constexpr int kMostDecimals = 12;

/// The texts of the category values of `teams` (indices into `rows`) as the standings show them
/// (standing_value(), a dash for a rate without its denominator).
/// The ranking compares values as 32-bit floats: where values of different floats print alike
/// with their category's decimals, every team holding that text shows its float with the fewest
/// more decimals that give each of those floats a text of its own; equal floats, a real tie, keep
/// the category's decimals. Indexed like `rows`; empty texts for a team not among `teams`.
std::vector<std::array<std::string, kCategories>> value_texts(
    const std::vector<SiteStandingRow>& rows, const std::vector<int>& teams);

/// The texts of the places `place` (indexed like the rows, as places() gives them) of `teams`:
/// "6", or "T6" where another of `teams` holds the same place; empty for a team not among them.
std::vector<std::string> place_texts(const std::vector<int>& place, const std::vector<int>& teams);

}  // namespace site
