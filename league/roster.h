// Roster entries: building them, and the moves that start and end stints.
#pragma once

#include <cstdint>
#include <string>

#include "base/diagnostics.h"
#include "league/league.h"
#include "league/season.h"

/// 1 when the word is all digits and not 0 as a number.
int16_t salary_ok(const char* word);
/// 1 for an empty word or one of the letters a, b, o or a digit 1 to 9.
int16_t contract_ok(const char* word);
/// The contract code of a contract word: a 1, b 2, o 4 (either case), else 8 + 256 * its number.
uint16_t contract_code(const char* word);
/// The letter or digit a contract code is shown as.
std::string contract_text(uint16_t code);

/// What a new roster entry is made of.
struct EntryWords {
  const char* last;
  const char* first;
  const char* slot;  // slot name
  int16_t salary;
  uint16_t contract;
  int16_t name_count;  // words of the full name
  char* const* name;
};

/// A fresh active entry: the full name joined from its words (a word that would pass 40
/// characters is reported and it and the rest dropped), key parts in capitals, the slot by name
/// ("Build - unknown slot: " and -1 when none). Start, end and kind are left to the caller.
RosterEntry build_entry(const SlotTable& slots, const EntryWords& words, const Diagnostics& diag);

enum StateFilter { kActiveOnly, kActiveOrReserved, kReservedOnly };

/// True when the entry's state is one of those `filter` takes.
bool in_states(const RosterEntry& entry, StateFilter filter);
/// True when the entry's key matches the two key words (cut to the key's fields, as the entry's
/// key was), letters compared without regard to case.
bool entry_is(const RosterEntry& entry, const char* last, const char* first);
/// The index in the roster of the first entry in the given states whose key matches the two key
/// words, as entry_is matches them; -1 when none.
int entry_index(const RotoTeam& team, const char* last, const char* first, StateFilter filter);
/// The entry entry_index finds; nullptr when none.
RosterEntry* find_entry(RotoTeam& team, const char* last, const char* first, StateFilter filter);

/// Appends an entry to the roster, made by the moves of the current week; nullptr without memory.
RosterEntry* append_entry(Season& season, RotoTeam& team, RosterEntry entry, EntryOrigin origin);
/// Ends the entry's stint with the current week (a reserved one already ended) and releases it.
void release_entry(Season& season, RosterEntry& entry, bool on_waivers);
/// Ends the active entry's stint with the current week and reserves it.
void reserve_entry(Season& season, RosterEntry& entry);
/// Releases a reserved entry so that a new stint can start.
void close_reserved_entry(Season& season, RosterEntry& entry);
/// Gives the entry another slot for its whole stint.
void move_entry(Season& season, RosterEntry& entry, int8_t slot);
