// Program-wide settings filled by the option scan and read everywhere else.
#pragma once

#include <cstdint>

extern int16_t verbose_level;  // -v[n]: tracing thresholds
extern int16_t ibm_chars;      // -i: draw rules and bars with code page 437 box characters
