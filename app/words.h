// Line reading and word splitting for data, statistics and position files.
#pragma once

#include <cstdint>
#include <cstdio>

/// Reads one line into `buffer` (at most size - 1 characters and a NUL; the rest of the line is
/// dropped). A CR right before the LF is not part of the line. Returns the number of characters
/// the line had, or -1 at end of input.
long read_text_line(std::FILE* file, char* buffer, int size);

/// Takes one word of `text` into `out`; returns the position after it, or nullptr when there is no
/// further word. Quotes open and close words, a backslash protects the next character.
const char* next_word(const char* text, char* out, const char* separators);

/// Splits `text` into at most `max_words` words written one after another into `out` (which may
/// be `text` itself or start one byte before it in the same storage) and points `words` at them;
/// returns the count.
int16_t split_words(const char* text, char* out, char** words, int16_t max_words,
                    const char* separators);

/// Reads one line with read_text_line into buffer + 1 and splits it into buffer; the word count
/// goes to `count`. Returns what read_text_line returned.
long read_words(std::FILE* file, char* buffer, int size, int16_t* count, char** words,
                int16_t max_words, const char* separators);
