// The "=" command: the next interval of the season.
#pragma once

#include <cstdint>

extern int16_t current_interval;  // intervals declared so far
extern char current_date[6];      // date of the last declared interval

/// Handler of "= Date Filename [Pfilename]".
int16_t interval_cmd(int16_t count, char** argv);
