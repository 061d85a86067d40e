// The few services of the operating system that diamax needs.
#pragma once

#include <cstdio>

/// Opens a file for reading as text; a folder cannot be opened (errno EISDIR). nullptr on failure.
std::FILE* open_text_file(const char* name);

/// True when something of that name exists.
bool file_exists(const char* name);

/// Bytes of memory still available for allocation, as the system accounts for it.
long free_memory_bytes();
