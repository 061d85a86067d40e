#include "site/pages/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <system_error>

#include "site/model/site_model.h"

namespace site {

namespace {

// `value` with 0 to 3 decimals when that is sure to be what printf writes: a positive value below
// 2^31 in the last decimal's unit, not within a millionth of a unit of halfway between two
// results. Scaling rounds once, by at most half a unit in the last place (below 2^-22 there), so
// the nearest result is then the one the exact value rounds to. False when it cannot tell.
bool quick_fixed(double value, int decimals, std::string& text) {
  constexpr double kScale[] = {1, 10, 100, 1000};
  if (decimals < 0 || decimals > 3 || !(value >= 0) || std::signbit(value)) return false;
  const double scaled = value * kScale[decimals];
  if (!(scaled < 2147483648.0)) return false;
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  if (std::fabs(fraction - 0.5) <= 1e-6) return false;
  const auto units = static_cast<std::uint32_t>(whole) + (fraction > 0.5 ? 1 : 0);
  constexpr std::uint32_t kDivisor[] = {1, 10, 100, 1000};
  char digits[16];
  char* end = std::to_chars(digits, digits + sizeof digits, units / kDivisor[decimals]).ptr;
  if (decimals > 0) {
    *end++ = '.';
    std::uint32_t rest = units % kDivisor[decimals];
    for (int d = decimals - 1; d >= 0; --d) {
      end[d] = static_cast<char>('0' + rest % 10);
      rest /= 10;
    }
    end += decimals;
  }
  text.assign(digits, end);
  return true;
}

}  // namespace

std::string fixed(double value, int decimals) {
  std::string quick;
  if (quick_fixed(value, decimals, quick)) return quick;
  // to_chars writes what printf's %.*f writes, without its cost.
  char text[400];
  const auto [end, failure] =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  if (failure == std::errc()) return std::string(text, end);
  const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
  if (length < 0) return "";
  std::string wide(static_cast<size_t>(length) + 1, '\0');
  std::snprintf(wide.data(), wide.size(), "%.*f", decimals, value);
  wide.pop_back();
  return wide;
}

void append_number(std::string& out, long long value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

std::string innings(int outs) {
  const long long magnitude = outs < 0 ? -static_cast<long long>(outs) : outs;
  char text[32];
  char* end = text;
  if (outs < 0) *end++ = '-';
  end = std::to_chars(end, text + sizeof text - 2, magnitude / 3).ptr;  // room for ".N"
  *end++ = '.';
  *end++ = static_cast<char>('0' + magnitude % 3);
  return std::string(text, end);
}

std::string category_value(int category, double value) {
  return fixed(value, kCategoryTable[category].decimals);
}

std::string rate_value(int category, double value, int denominator) {
  return denominator == 0 ? kNoRate : category_value(category, value);
}

std::string standing_value(const SiteStandingRow& row, int category) {
  // The rates are the categories shown with decimals; the counts stand without a denominator.
  const CategoryInfo& info = kCategoryTable[category];
  const bool undefined = info.decimals > 0 && (info.pitching ? row.no_outs : row.no_at_bats);
  return undefined ? kNoRate : category_value(category, row.values[category]);
}

std::string points(double value) {
  return fixed(value, 1);
}

}  // namespace site
