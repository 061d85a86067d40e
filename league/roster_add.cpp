/*
 * Carries out the "add" and "create" commands and turns word lists into roster entries. For an
 * add, check_add tests the words and only then has build_entry fill the entry; add puts it on the
 * team's roster and registers the player in the player database. The claim and activate commands
 * call build_entry directly with lists of the same layout. In add, an error in the words is
 * reported and still returns 1; it returns 0 only when the roster cannot grow.
 */
#include "league/roster_add.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "app/errors.h"
#include "app/interpreter.h"
#include "app/settings.h"
#include "app/text.h"
#include "league/slots.h"

namespace {

const char* word_or_empty(int16_t count, char** argv, int16_t i) {
  return i < count ? argv[i] : "";
}

void upper_key_part(char* field, const char* word, std::size_t limit) {
  copy_field(field, word, limit);
  upper_case(field);
}

}  // namespace

int16_t salary_ok(const char* word) {
  for (const char* p = word; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return 0;
  }
  return atol16(word) != 0 ? 1 : 0;
}

int16_t contract_ok(const char* word) {
  if (word[0] == '\0') return 1;
  return word[1] == '\0' && std::strchr("abo123456789", word[0]) != nullptr ? 1 : 0;
}

const char* contract_text(uint16_t code) {
  // Holds the digit between calls, so the next call with a numbered contract overwrites the text;
  // callers that keep it must copy it.
  static char digit[2];
  switch (code) {
    case 1:
      return "A";
    case 2:
      return "B";
    case 4:
      return "O";
    default:
      digit[0] = static_cast<char>('0' + (code >> 8));
      digit[1] = '\0';
      return digit;
  }
}

// Appends to full_name and leaves start, end and the key's batter flag alone, so the entry must be
// fresh and the caller fills in the rest. Words 2 to 6 must exist; with a count of 7 the name
// stays empty.
void build_entry(RosterEntry* entry, int16_t count, char** argv) {
  for (int16_t i = 7; i < count; ++i) {
    std::size_t added = std::strlen(argv[i]) + (i > 7 ? 1 : 0);
    if (entry->full_name.size() + added > kFullNameLimit) {
      error_line("Build - Player name too long, truncating.", argv[i]);
      break;
    }
    if (i > 7) entry->full_name += ' ';
    entry->full_name += argv[i];
  }
  entry->key.team_code[0] = '\0';
  upper_key_part(entry->key.last, argv[2], sizeof entry->key.last - 1);
  upper_key_part(entry->key.first, argv[3], sizeof entry->key.first - 1);
  int16_t index = slot_index(argv[4]);
  if (index == -1) error_line("Build - unknown slot: ", argv[4]);
  entry->slot = static_cast<int8_t>(index);
  entry->state = kActive;
  entry->salary = atol16(argv[5]);
  char letter = argv[6][0];
  // Claim passes a capital A, while contract_ok lets only small letters through, so both cases
  // must work here.
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  if (letter == 'a') {
    entry->contract = 1;
  } else if (letter == 'b') {
    entry->contract = 2;
  } else if (letter == 'o') {
    entry->contract = 4;
  } else {
    entry->contract = static_cast<uint16_t>(8 + 256 * atol16(argv[6]));
  }
}

int16_t check_add(RosterEntry* entry, int16_t count, char** argv) {
  // Makes argv[2] to argv[7] readable for the steps below, so at least one name word is required.
  if (count < 8) {
    error_line("Add ", commands[current_command].help);
    return 0;
  }
  if (!salary_ok(argv[5])) {
    error_line("Add - Incomprehensible salary: ", argv[5]);
    return 0;
  }
  if (!contract_ok(argv[6])) {
    error_line("Add - Unknown contract: ", argv[6]);
    return 0;
  }
  if (slot_index(argv[4]) == -1) {
    error_line("Add - Invalid Slot.", argv[4]);
    return 0;
  }
  if (std::strlen(argv[2]) > 15) {
    error_line("Add - Player key, part 1, too long.", argv[2]);
    return 0;
  }
  if (std::strlen(argv[3]) > 3) {
    error_line("Add - Player key, part 2, too long.", argv[3]);
    return 0;
  }
  build_entry(entry, count, argv);
  return 1;
}

int16_t add(int16_t count, char** argv) {
  if (verbose_level >= 5) {
    std::fprintf(stderr, "\tAdding to %s", word_or_empty(count, argv, 1));
    std::fprintf(stderr, " %s.\n", word_or_empty(count, argv, 2));
  }
  if (count == 1) {
    error_line("Add ", commands[current_command].help);
    return 1;
  }
  RotoTeam* team = find_team(argv[1]);
  if (team == nullptr) {
    error_line("Add  - Team Keyword Not Found: ", argv[1]);
    return 1;
  }
  RosterEntry entry{};
  if (!check_add(&entry, count, argv)) return 1;
  entry.start = 1;
  entry.end = 1;
  try {
    // Stored before the player database is touched, so a failure here creates no player record.
    team->roster.push_back(entry);
  } catch (const std::bad_alloc&) {
    std::fputs("Unable to get memory.\n", stderr);
    return 0;
  }
  PlayerKey key;
  // The slot decides whether the player is registered as a pitcher (0) or a batter (1).
  make_key(&key, "", entry.key.last, entry.key.first, is_pitcher_slot(entry.slot) ? 0 : 1);
  if (pdb_addplayer(&key)) {
    pdb_setstatus(&key, "", "", kOnRoster, 1);
  } else {
    std::fprintf(stderr, "add: Can't create player data for %s, %s\n", key.last, key.first);
  }
  return 1;
}

int16_t create(int16_t count, char** argv) {
  if (verbose_level >= 5) {
    std::fprintf(stderr, "\tCreating player %s", word_or_empty(count, argv, 1));
    std::fprintf(stderr, " %s.\n", word_or_empty(count, argv, 2));
  }
  if (count < 3) return usage_error();
  uint16_t positions = 0;
  for (int16_t i = 3; i < count; ++i) {
    uint16_t bit = position_mask(argv[i]);
    if (bit == 0) {
      error_line("Unknown position: ", argv[i]);
    } else {
      positions = static_cast<uint16_t>(positions | bit);
    }
  }
  PlayerKey key;
  // A pitcher's bit among the positions makes him a pitcher; with no valid position he is a
  // batter.
  make_key(&key, "", argv[1], argv[2], (positions & kPitcherBit) ? 0 : 1);
  upper_case(key.last);
  upper_case(key.first);
  if (!pdb_addplayer(&key)) error_line("Can't create ", key.last);
  PlayerStatus* status = pdb_status(argv[1], argv[2], 1);
  if (status == nullptr) status = pdb_status(argv[1], argv[2], 0);
  if (status != nullptr) status->availability = kFreeAgent;
  uint16_t old_positions;
  if (pdb_getpos(&key, &old_positions)) {
    // Merged with the stored positions, so a repeated create can add positions but not remove any.
    pdb_setpos(&key, static_cast<uint16_t>(old_positions | positions));
  }
  return 1;
}
