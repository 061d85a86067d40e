// The few services of the operating system that diamax needs.
#pragma once

#include <cstdio>

class FileRegistry;

/// Opens a file for reading as text and remembers it among the files the run reads; a
/// folder cannot be opened (errno EISDIR). nullptr on failure.
std::FILE* open_text_file(const char* name, FileRegistry& files);

/// True when something of that name exists.
bool file_exists(const char* name);

/// Bytes of memory still available for allocation, as the system accounts for it.
long free_memory_bytes();

/// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so that no file the run
/// opens lands on a standard descriptor.
void fill_standard_descriptors();

/// A program's main: fills the standard descriptors, runs `body` and returns its status; memory
/// that runs out ends the program through fatal_error, naming `who` and `what`.
int run_program(int argc, char** argv, int (*body)(int, char**), const char* who, const char* what);
