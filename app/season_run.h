// One run of the program over its data files: the season read, then its reports written.
#pragma once

#include <cstdint>
#include <cstdio>

#include "base/file_identity.h"
#include "base/temporary_files.h"

/// What a run asks for besides its data files.
struct RunSettings {
  int16_t verbose_level = 0;
  bool ibm_chars = false;
  int16_t weeks = 30;                    // at least 1
  const char* freelist_file = nullptr;   // the free-agent list's file, or none
  const char* worksheet_file = nullptr;  // the worksheet's file, or none
};

/// Reads the `count` data files in turn into a new season, then writes the main report to `out`,
/// the free-agent list and the worksheet into their files (each through a temporary file listed in
/// `temporaries` while it is written); messages go to `err`. Returns the exit
/// status: 1 when a data file was not read through (nothing is written then), `out` could not be
/// written or an output file's write failed; else 0.
int run_season(const RunSettings& settings, const char* const* data_files, int count,
               FileRegistry& files, TemporaryFiles& temporaries, std::FILE* out, std::FILE* err);
