// Small text helpers shared by every subsystem.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/// The ASCII letter a-z as its capital; every other byte as it is.
constexpr unsigned char fold_ascii(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}
constexpr unsigned char fold_ascii(char c) {
  return fold_ascii(static_cast<unsigned char>(c));
}

/// Compares two texts, the letters a-z counting as A-Z; the result is -1, 0 or 1 from the first
/// differing byte taken as unsigned.
int compare_nocase(const char* a, const char* b);

/// True when compare_nocase finds the texts equal; most unequal texts differ in their first byte,
/// which is tried first, in line.
inline bool equal_nocase(const char* a, const char* b) {
  return fold_ascii(*a) == fold_ascii(*b) && compare_nocase(a, b) == 0;
}

/// Reads a number the way atol does (leading white space, a sign, digits) and keeps its low 16
/// bits.
int16_t atol16(const char* text);

/// Copies at most `limit` characters of `text` into `field` (which holds limit + 1 bytes).
void copy_field(char* field, const char* text, std::size_t limit);

/// Raises the letters a-z of `text` in place.
void upper_case(char* text);

/// printf into a std::string.
std::string format_text(const char* format, ...) __attribute__((format(printf, 1, 2)));
