// Fielding positions and the league's roster slots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PositionDef {
  const char* code;
  uint16_t bit;
  const char* title;
};

extern const PositionDef position_table[8];

struct SlotDef {
  std::string name;  // at most 3 characters, as written
  uint16_t positions;
};

/// The most slots a roster entry can name.
constexpr int16_t kMaxSlots = 128;

extern std::vector<SlotDef> slots;  // in the order of the "slot" lines; rows never move
extern int16_t slot_count;
extern int16_t slot_capacity;

uint16_t position_mask(const char* code);
const char* position_code(uint16_t mask);   // nullptr when no single position has that bit
const char* position_title(uint16_t mask);  // nullptr likewise
const SlotDef* slot_def(int index);         // nullptr outside the table
int16_t slot_index(const char* word);       // -1 when none (or the word is over 3 characters)
void slot_add(const SlotDef& def);
/// A pitcher's slot is one whose name begins with a capital P; an index naming no slot is not.
bool is_pitcher_slot(int index);

int16_t slot(int16_t count, char** argv);
