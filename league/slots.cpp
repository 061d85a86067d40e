/*
 * Keeps the slot table, whose row numbers are what roster entries store; names are looked up by a
 * scan that ignores case.
 */
#include "league/slots.h"

#include <cstring>
#include <new>

#include "base/text.h"

int16_t SlotTable::index(const char* word) const {
  if (std::strlen(word) > 3) return -1;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (compare_nocase(rows_[i].name.c_str(), word) == 0) return static_cast<int16_t>(i);
  }
  return -1;
}

const SlotDef* SlotTable::def(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  // Points into the vector, so an add that grows the table makes the pointer invalid.
  return &rows_[static_cast<std::size_t>(index)];
}

bool SlotTable::is_pitcher_slot(int index) const {
  const SlotDef* row = def(index);
  return row != nullptr && !row->name.empty() && row->name[0] == 'P';
}

void SlotTable::add(const SlotDef& row, const Diagnostics& diag) {
  if (index(row.name.c_str()) >= 0) return;
  // A roster entry names its slot in a signed 8-bit field; a slot it cannot name is not made.
  if (count() >= kMaxSlots) {
    diag.error_line("Can't allocate slots table.", "");
    return;
  }
  if (count() == capacity_) {
    try {
      // Reserving first, and raising capacity_ only afterwards, leaves the table unchanged on
      // failure, and the next add tries again.
      rows_.reserve(static_cast<std::size_t>(capacity_) + 10);
    } catch (const std::bad_alloc&) {
      diag.error_line("Can't allocate slots table.", "");
      return;
    }
    capacity_ = static_cast<int16_t>(capacity_ + 10);
  }
  rows_.push_back(row);
}
