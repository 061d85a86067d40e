#include "league/slots.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "app/errors.h"
#include "app/settings.h"
#include "app/text.h"

const PositionDef position_table[8] = {
    {"P", 0x0001, "Pitcher"},     {"C", 0x0002, "Catcher"},
    {"1B", 0x0004, "First Base"}, {"2B", 0x0008, "Second Base"},
    {"3B", 0x0010, "Third Base"}, {"SS", 0x0020, "Shortstop"},
    {"OF", 0x0040, "Outfield"},   {"DH", 0x0080, "Designated Hitter"},
};

std::vector<SlotDef> slots;
int16_t slot_count = 0;
int16_t slot_capacity = 0;

uint16_t position_mask(const char* code) {
  for (const PositionDef& row : position_table) {
    if (compare_nocase(code, row.code) == 0) return row.bit;
  }
  return 0;
}

const char* position_code(uint16_t mask) {
  for (const PositionDef& row : position_table) {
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

const SlotDef* slot_def(int index) {
  if (index < 0 || index >= slot_count) return nullptr;
  return &slots[static_cast<std::size_t>(index)];
}

int16_t slot_index(const char* word) {
  if (std::strlen(word) > 3) return -1;
  for (int16_t i = 0; i < slot_count; ++i) {
    if (compare_nocase(slots[static_cast<std::size_t>(i)].name.c_str(), word) == 0) return i;
  }
  return -1;
}

bool is_pitcher_slot(int index) {
  const SlotDef* def = slot_def(index);
  return def != nullptr && !def->name.empty() && def->name[0] == 'P';
}

void slot_add(const SlotDef& def) {
  if (slot_index(def.name.c_str()) >= 0) return;
  // A roster entry names its slot in a signed 8-bit field; a slot it cannot name is not made.
  if (slot_count >= kMaxSlots) {
    error_line("Can't allocate slots table.", "");
    return;
  }
  if (slot_count == slot_capacity) {
    try {
      slots.reserve(static_cast<std::size_t>(slot_capacity) + 10);
    } catch (const std::bad_alloc&) {
      error_line("Can't allocate slots table.", "");
      return;
    }
    slot_capacity = static_cast<int16_t>(slot_capacity + 10);
  }
  slots.push_back(def);
  ++slot_count;
}

int16_t slot(int16_t count, char** argv) {
  if (count < 2) return usage_error();
  if (verbose_level >= 4) {
    std::fprintf(stderr, "Define slot %s; position list: %s", argv[1], count > 2 ? argv[2] : "");
    for (int16_t i = 3; i < count; ++i) std::fprintf(stderr, ", %s", argv[i]);
    std::fputs("\n", stderr);
  }
  SlotDef def;
  def.name.assign(argv[1], std::min<std::size_t>(std::strlen(argv[1]), 3));
  def.positions = 0;
  for (int16_t i = 2; i < count; ++i) {
    uint16_t bit = position_mask(argv[i]);
    if (bit == 0) {
      error_line("Unknown position: ", argv[i]);
    } else {
      def.positions = static_cast<uint16_t>(def.positions | bit);
    }
  }
  if (def.positions == 0) {
    error_line("Slot has no valid positions: ", def.name.c_str());
  } else {
    slot_add(def);
  }
  return 1;
}
