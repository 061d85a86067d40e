/*
 * Turns the site's figures into text: numbers with fixed decimals, outs as innings, and category
 * values with the decimals of their category.
 */
#include "site/numbers.h"

#include <charconv>
#include <cstdio>
#include <system_error>

namespace site {

namespace {

// Positions in kSiteCategoryNames.
constexpr int kAvg = 0;
constexpr int kEra = 6;
constexpr int kRatio = 7;

}  // namespace

std::string fixed(double value, int decimals) {
  // to_chars writes what printf's %.*f writes, without its cost.
  char text[400];
  const auto [end, failure] =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  // A double has at most 309 digits before the point, so the buffer runs out only when many
  // decimals are asked for; snprintf then measures first.
  if (failure == std::errc()) return std::string(text, end);
  const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
  if (length < 0) return "";
  std::string wide(static_cast<size_t>(length) + 1, '\0');
  std::snprintf(wide.data(), wide.size(), "%.*f", decimals, value);
  wide.pop_back();
  return wide;
}

// The digit after the point counts thirds of an inning: 20 outs give "6.2".
std::string innings(int outs) {
  // Widened before the sign changes, because the lowest int has no positive counterpart.
  const long long magnitude = outs < 0 ? -static_cast<long long>(outs) : outs;
  char text[32];
  char* end = text;
  if (outs < 0) *end++ = '-';
  end = std::to_chars(end, text + sizeof text - 2, magnitude / 3).ptr;  // room for ".N"
  *end++ = '.';
  *end++ = static_cast<char>('0' + magnitude % 3);
  return std::string(text, end);
}

int category_decimals(int category) {
  return category == kAvg || category == kEra || category == kRatio ? 3 : 0;
}

bool lower_is_better(int category) {
  return category == kEra || category == kRatio;
}

std::string category_value(int category, double value) {
  return fixed(value, category_decimals(category));
}

std::string points(double value) {
  return fixed(value, 1);
}

}  // namespace site
