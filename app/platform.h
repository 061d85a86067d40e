// The few services of the operating system that diamax needs.
#pragma once

#include <cstdio>

/// Opens a file for reading as text; a folder cannot be opened (errno EISDIR). nullptr on failure.
std::FILE* open_text_file(const char* name);

/// open_text_file for the statistics and position files, with a large read buffer; close such a
/// file with close_weekly_file.
std::FILE* open_weekly_file(const char* name);
void close_weekly_file(std::FILE* file);

/// True when something of that name exists.
bool file_exists(const char* name);

/// Bytes of memory still available for allocation, as the system accounts for it.
long free_memory_bytes();
