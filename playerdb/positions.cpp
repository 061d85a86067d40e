/*
 * Linear searches of position_table turn a code into its bit and one bit into its code or title.
 */
#include "playerdb/positions.h"

#include "base/text.h"

uint16_t position_mask(const char* code) {
  for (const PositionDef& row : position_table) {
    if (compare_nocase(code, row.code) == 0) return row.bit;
  }
  return 0;
}

const char* position_code(uint16_t mask) {
  for (const PositionDef& row : position_table) {
    // Whole masks are compared, so a combined set such as 0x0006 gives nullptr.
    if (row.bit == mask) return row.code;
  }
  return nullptr;
}

const char* position_title(uint16_t mask) {
  for (const PositionDef& row : position_table) {
    if (row.bit == mask) return row.title;
  }
  return nullptr;
}
