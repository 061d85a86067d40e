// printf's %d, %f and %s fields appended to a string, byte for byte as printf writes them, for
// reports that write many short lines.
#pragma once

#include <cstddef>
#include <string>

/// Appends `value` as printf's "%*d" does with `width`: right-aligned in `width` columns, or
/// left-aligned in -`width` columns when `width` is negative; a longer number takes its room.
void append_int(std::string& out, int value, int width = 0);

/// Appends `value` as printf's "%*.*f" does with `width` and `precision`, in the default
/// rounding mode: rounding, negative zero, infinities and NaN included.
void append_fixed(std::string& out, double value, int width, int precision);

/// Appends `text` as printf's "%*s" does with `width`.
void append_text(std::string& out, const char* text, int width = 0);

/// Appends spaces until the text from `start` on fills `columns` bytes: "%-*s" for a text that
/// was appended in pieces.
void pad_from(std::string& out, std::size_t start, std::size_t columns);
