// The league's roster slots and the positions each one accepts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/diagnostics.h"

struct SlotDef {
  std::string name;  // at most 3 characters, as written
  uint16_t positions;
};

/// The most slots a roster entry can name: it keeps its slot in a signed 8-bit field.
constexpr int16_t kMaxSlots = 128;

/// The slot table, in the order of the "slot" lines; rows never move.
class SlotTable {
 public:
  /// The row of that name, letters compared without regard to case; -1 when none (or the word
  /// has more than 3 characters).
  int16_t index(const char* word) const;
  /// The row at an index; nullptr outside the table.
  const SlotDef* def(int index) const;
  /// A pitcher's slot is one whose name begins with a capital P; an index naming no slot is not.
  bool is_pitcher_slot(int index) const;
  /// Adds a row unless one of that name is there. A table that cannot grow (no memory, or the
  /// most slots an entry can name) reports "Can't allocate slots table." and keeps its rows.
  void add(const SlotDef& def, const Diagnostics& diag);
  int16_t count() const { return static_cast<int16_t>(rows_.size()); }
  int16_t capacity() const { return capacity_; }

 private:
  std::vector<SlotDef> rows_;
  int16_t capacity_ = 0;  // grows by ten rows at a time
};
