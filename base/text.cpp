/*
 * Compares, copies, converts and formats C strings. Letter case goes through fold_ascii, so bytes
 * outside a-z are unaffected by the locale. atol16 takes a short path for plain digits and
 * otherwise parses as atol does, before cutting the value to 16 bits.
 */
#include "base/text.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int compare_nocase(const char* a, const char* b) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
  // Testing *p alone is enough: if b ends first, its NUL differs from *p and stops the loop.
  while (*p != '\0' && fold_ascii(*p) == fold_ascii(*q)) {
    ++p;
    ++q;
  }
  int diff = fold_ascii(*p) - fold_ascii(*q);
  return (diff > 0) - (diff < 0);
}

int16_t atol16(const char* text) {
  // As atol: white space, a sign, then digits; a value beyond the range of long is held at the
  // nearest end of it, as the C library does.
  const char* p = text;
  // The common case: a few digits and nothing else.
  unsigned quick = 0;
  int digits = 0;
  for (; digits < 9 && p[digits] >= '0' && p[digits] <= '9'; ++digits) {
    quick = quick * 10 + static_cast<unsigned>(p[digits] - '0');
  }
  // Nine digits fit in unsigned; a tenth goes to the slow path. "70000" gives 70000 - 65536 =
  // 4464.
  if (digits > 0 && (p[digits] < '0' || p[digits] > '9')) {
    return static_cast<int16_t>(static_cast<uint16_t>(quick));
  }
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  constexpr unsigned long kLongMax = static_cast<unsigned long>(LONG_MAX);
  unsigned long magnitude = 0;
  bool saturated = false;
  for (; *p >= '0' && *p <= '9'; ++p) {
    unsigned digit = static_cast<unsigned>(*p - '0');
    // Lets magnitude reach LONG_MAX + 1, which is the size of LONG_MIN, but no further.
    if (magnitude > (kLongMax + 1 - digit) / 10) saturated = true;
    if (!saturated) magnitude = magnitude * 10 + digit;
  }
  long value;
  if (saturated || magnitude > kLongMax + (negative ? 1 : 0)) {
    value = negative ? LONG_MIN : LONG_MAX;
  } else {
    value = negative ? static_cast<long>(0 - magnitude) : static_cast<long>(magnitude);
  }
  // Values held at the ends keep their low bits too: LONG_MAX becomes -1 and LONG_MIN becomes 0.
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

void copy_field(char* field, const char* text, std::size_t limit) {
  // strnlen reads at most `limit` bytes, so text need not end within them.
  std::size_t n = strnlen(text, limit);
  std::memcpy(field, text, n);
  field[n] = '\0';
}

void upper_case(char* text) {
  for (; *text != '\0'; ++text) *text = static_cast<char>(fold_ascii(*text));
}

std::string format_text(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // The measuring pass uses up args, so the writing pass needs its own copy.
  va_copy(again, args);
  int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}
