// The weeks of a season: declaring the next one with its statistics and positions, and last
// year's positions.
#pragma once

#include <cstdint>

#include "base/diagnostics.h"
#include "base/file_identity.h"
#include "league/season.h"

/// Declares the next week: reads the statistics file into it (the file is the error location
/// meanwhile), makes `date` the current date (one of more than 5 characters is reported and cut
/// in place) and reads the position file, when there is one, with a minimum of 1 game. False
/// when the statistics file is missing or rejected: the run must stop.
bool declare_week(Season& season, char* date, const char* stats_file, const char* position_file,
                  FileRegistry& files, Diagnostics& diag);

/// Reads last year's position file (the file is the error location meanwhile) and marks every
/// player known by then as carried over.
void read_last_year_positions(Season& season, const char* file, int16_t min_games,
                              FileRegistry& files, Diagnostics& diag);
