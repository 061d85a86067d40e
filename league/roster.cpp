/*
 * Turns command words into roster entries, finds entries by player name and state, and applies the
 * moves that change them later. A built entry joins a team through append_entry, which stamps it
 * with the current week. Each later move first has note_change record the old slot, state and end,
 * then overwrites the entry in place, so entry_as_of can still answer for earlier weeks.
 */
#include "league/roster.h"

#include <cstring>
#include <new>

#include "base/text.h"

int16_t salary_ok(const char* word) {
  for (const char* p = word; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return 0;
  }
  return atol16(word) != 0 ? 1 : 0;
}

int16_t contract_ok(const char* word) {
  if (word[0] == '\0') return 1;
  // The empty word has returned by now, which matters because strchr would also find the
  // terminating NUL.
  return word[1] == '\0' && std::strchr("abo123456789", word[0]) != nullptr ? 1 : 0;
}

uint16_t contract_code(const char* word) {
  switch (fold_ascii(word[0])) {
    case 'A':
      return 1;
    case 'B':
      return 2;
    case 'O':
      return 4;
    default:
      // The number sits above the low byte: "3" gives 8 + 768 = 776, and contract_text gets 3 back
      // as 776 >> 8.
      return static_cast<uint16_t>(8 + 256 * atol16(word));
  }
}

std::string contract_text(uint16_t code) {
  switch (code) {
    case 1:
      return "A";
    case 2:
      return "B";
    case 4:
      return "O";
    default:
      return std::string(1, static_cast<char>('0' + (code >> 8)));
  }
}

RosterEntry build_entry(const SlotTable& slots, const EntryWords& words, const Diagnostics& diag) {
  RosterEntry entry{};
  for (int16_t i = 0; i < words.name_count; ++i) {
    // Counts the joining space too: after 35 characters a 4-letter word just fits (40), after 36
    // it is dropped.
    std::size_t added = std::strlen(words.name[i]) + (i > 0 ? 1 : 0);
    if (entry.full_name.size() + added > kFullNameLimit) {
      diag.error_line("Build - Player name too long, truncating.", words.name[i]);
      break;
    }
    if (i > 0) entry.full_name += ' ';
    entry.full_name += words.name[i];
  }
  entry.key.team_code[0] = '\0';
  copy_field(entry.key.last, words.last, sizeof entry.key.last - 1);
  upper_case(entry.key.last);
  copy_field(entry.key.first, words.first, sizeof entry.key.first - 1);
  upper_case(entry.key.first);
  int16_t index = slots.index(words.slot);
  if (index == -1) diag.error_line("Build - unknown slot: ", words.slot);
  // The cast loses nothing, as kMaxSlots keeps indexes to 127 at most; an unknown slot still
  // yields an entry, with slot -1.
  entry.slot = static_cast<int8_t>(index);
  entry.state = kActive;
  entry.salary = words.salary;
  entry.contract = words.contract;
  return entry;
}

bool in_states(const RosterEntry& entry, StateFilter filter) {
  switch (filter) {
    case kActiveOnly:
      return entry.state == kActive;
    case kActiveOrReserved:
      return entry.state == kActive || entry.state == kReserved;
    case kReservedOnly:
      return entry.state == kReserved;
  }
  // No filter takes kReleased, so entry_index passes over finished stints of the same player.
  return false;
}

namespace {

// The key an entry's key is compared with: the words cut to its fields, as build_entry cut them.
PlayerKey wanted_key(const char* last, const char* first) {
  PlayerKey wanted;
  // The empty team code and the 1 for batter are mere filler, since key_matches compares the two
  // names alone.
  make_key(&wanted, "", last, first, 1);
  return wanted;
}

bool key_matches(const RosterEntry& entry, const PlayerKey& wanted) {
  return compare_nocase(entry.key.last, wanted.last) == 0 &&
         compare_nocase(entry.key.first, wanted.first) == 0;
}

}  // namespace

bool entry_is(const RosterEntry& entry, const char* last, const char* first) {
  return key_matches(entry, wanted_key(last, first));
}

int entry_index(const RotoTeam& team, const char* last, const char* first, StateFilter filter) {
  const PlayerKey wanted = wanted_key(last, first);
  for (std::size_t i = 0; i < team.roster.size(); ++i) {
    if (in_states(team.roster[i], filter) && key_matches(team.roster[i], wanted)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

RosterEntry* find_entry(RotoTeam& team, const char* last, const char* first, StateFilter filter) {
  const int index = entry_index(team, last, first, filter);
  return index < 0 ? nullptr : &team.roster[static_cast<std::size_t>(index)];
}

RosterEntry* append_entry(Season& season, RotoTeam& team, RosterEntry entry, EntryOrigin origin) {
  entry.made_in = season.calendar.current_interval;
  entry.origin = origin;
  try {
    // Growing a deque at its end leaves its elements where they are, so pointers from find_entry
    // stay valid.
    return &team.roster.emplace_back(std::move(entry));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void release_entry(Season& season, RosterEntry& entry, bool on_waivers) {
  int16_t week = season.calendar.current_interval;
  note_change(entry, week, on_waivers ? EntryMove::kReleasedOnWaivers : EntryMove::kReleased);
  // A reserved player's stint already ended when he was reserved.
  if (entry.state == kActive) entry.end = week;
  // Set only after the test above, which needs the old state: reserved in week 3 and released in
  // week 5, an entry keeps end 3.
  entry.state = kReleased;
}

void reserve_entry(Season& season, RosterEntry& entry) {
  int16_t week = season.calendar.current_interval;
  note_change(entry, week, EntryMove::kReserved);
  entry.end = week;
  entry.state = kReserved;
}

void close_reserved_entry(Season& season, RosterEntry& entry) {
  // Leaves end at the week he was reserved; the noted move tells this from a real release, which
  // ends in the same state.
  note_change(entry, season.calendar.current_interval, EntryMove::kActivated);
  entry.state = kReleased;
}

void move_entry(Season& season, RosterEntry& entry, int8_t slot) {
  note_change(entry, season.calendar.current_interval, EntryMove::kMoved);
  entry.slot = slot;
}
