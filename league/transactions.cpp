/*
 * Carries out the commands that move, release, claim, reserve and activate players. Each finds the
 * team by keyword; all but claim then find the roster entry by key and state. A reserve ends a
 * stint but keeps the entry, an activate closes that entry and opens a new one, and a release ends
 * it for good. Stints end with the current week and new ones start with the next. Release, claim
 * and activate also update the player's status in the database.
 */
#include "league/transactions.h"

#include <cstdio>
#include <new>

#include "app/errors.h"
#include "app/interpreter.h"
#include "app/settings.h"
#include "app/text.h"
#include "league/league.h"
#include "league/roster_add.h"
#include "league/slots.h"
#include "playerdb/interval.h"
#include "playerdb/player_db.h"

namespace {

enum StateFilter { kActiveOnly, kActiveOrReserved, kReservedOnly };

bool passes(const RosterEntry& entry, StateFilter filter) {
  switch (filter) {
    case kActiveOnly:
      return entry.state == kActive;
    case kActiveOrReserved:
      return entry.state == kActive || entry.state == kReserved;
    case kReservedOnly:
      return entry.state == kReserved;
  }
  return false;
}

// The first entry of the roster in the given states whose key matches the two key words. The
// words are cut to the key's fields, as the entry's key was.
RosterEntry* find_entry(RotoTeam& team, const char* last, const char* first, StateFilter filter) {
  PlayerKey wanted;
  make_key(&wanted, "", last, first, 1);
  // A player can have several entries, one for each stint; released ones pass no filter, so a
  // closed stint is not found again.
  for (RosterEntry& entry : team.roster) {
    if (passes(entry, filter) && compare_nocase(entry.key.last, wanted.last) == 0 &&
        compare_nocase(entry.key.first, wanted.first) == 0) {
      return &entry;
    }
  }
  return nullptr;
}

// The batter of that key, else the pitcher. `is_batter` tells which was found (0 when neither).
PlayerStatus* find_player(const char* last, const char* first, uint8_t* is_batter = nullptr) {
  PlayerStatus* status = pdb_status(last, first, 1);
  if (is_batter != nullptr) *is_batter = status != nullptr ? 1 : 0;
  if (status == nullptr) status = pdb_status(last, first, 0);
  return status;
}

// Appends a fresh entry built from an "add"-style word list; nullptr when memory runs out.
RosterEntry* append_entry(RotoTeam& team, int16_t count, char** list) {
  RosterEntry* entry;
  try {
    entry = &team.roster.emplace_back();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  build_entry(entry, count, list);
  return entry;
}

}  // namespace

int16_t move(int16_t count, char** argv) {
  if (count < 5) return usage_error();
  if (verbose_level >= 4) {
    std::fprintf(stderr, "Move %s to slot ", argv[2]);
    std::fprintf(stderr, "%s.\n", argv[4]);
  }
  RotoTeam* team = find_team(argv[1]);
  if (team == nullptr) {
    error_line("Move  - Roto team Not Found: ", argv[1]);
    return 1;
  }
  RosterEntry* entry = find_entry(*team, argv[2], argv[3], kActiveOnly);
  if (entry == nullptr) {
    error_line("Move - Player not on active roster: ", argv[2]);
    return 1;
  }
  int16_t index = slot_index(argv[4]);
  if (index == -1) {
    error_line("Move - Invalid slot: ", argv[4]);
    return 1;
  }
  // Start and end stay as they are, so the new slot holds for the whole stint.
  entry->slot = static_cast<int8_t>(index);
  return 1;
}

int16_t release(int16_t count, char** argv) {
  if (count < 4) return usage_error();
  if (verbose_level >= 4) {
    std::fprintf(stderr, "\tRelease from %s: ", argv[1]);
    std::fprintf(stderr, "%s.\n", argv[2]);
  }
  RotoTeam* team = find_team(argv[1]);
  if (team == nullptr) {
    error_line("Release  - Team Not Found: ", argv[1]);
    return 1;
  }
  RosterEntry* entry = find_entry(*team, argv[2], argv[3], kActiveOrReserved);
  if (entry == nullptr) {
    error_line("Release - Player not on active roster: ", argv[2]);
    return 1;
  }
  // A reserved player's stint already ended when he was reserved.
  if (entry->state == kActive) entry->end = current_interval;
  entry->state = kReleased;
  if (PlayerStatus* status = find_player(argv[2], argv[3])) {
    status->availability = kFreeAgent;
    // Exactly one extra word, whatever it says, sets the waiver status; otherwise the status word
    // is emptied.
    copy_field(status->status_word, count == 5 ? "WAIV" : "", 4);
    copy_field(status->status_date, current_date, 5);
    status->status_week = current_interval;
  }
  return 1;
}

int16_t claim(int16_t count, char** argv) {
  if (count < 5) return usage_error();
  if (verbose_level >= 4) {
    std::fprintf(stderr, "\tClaim for %s,", argv[1]);
    std::fprintf(stderr, " %s.\n", argv[2]);
  }
  RotoTeam* team = find_team(argv[1]);
  if (team == nullptr) {
    error_line("Claim  - Team Not Found: ", argv[1]);
    return 1;
  }
  uint8_t is_batter;
  PlayerStatus* status = find_player(argv[2], argv[3], &is_batter);
  if (status == nullptr || status->availability != kFreeAgent) {
    error_line("Claim - Player not free agent: ", argv[2]);
  }
  // Tested here because append_entry adds the entry to the roster even when build_entry cannot
  // find its slot.
  if (slot_index(argv[4]) == -1) {
    error_line("Claim - Invalid slot: ", argv[4]);
    return 1;
  }
  // The entry is built as "add" would build it, at the claim salary and contract; the argument
  // vector keeps within the interpreter's 20 words.
  char salary[] = "10";
  char contract[] = "A";
  char* list[kMaxWords] = {argv[0], argv[1], argv[2], argv[3], argv[4], salary, contract};
  int16_t list_count = 7;
  // Name words move from index 5 to index 7, behind the salary and contract: with a count of 7,
  // argv[5] and argv[6] become list[7] and list[8] and list_count ends at 9.
  for (int16_t i = 5; i < count && list_count < kMaxWords; ++i) list[list_count++] = argv[i];
  RosterEntry* entry = append_entry(*team, list_count, list);
  if (entry == nullptr) {
    error_line("Claim - Unable to get memory!", "");
    return 0;
  }
  entry->key.is_batter = is_batter;
  // The stint opens with the coming week: a claim in week 5 gives a start and end of 6.
  entry->start = static_cast<int16_t>(current_interval + 1);
  entry->end = entry->start;
  pdb_setstatus(&entry->key, "", current_date, kOnRoster, entry->start);
  return 1;
}

int16_t reserve(int16_t count, char** argv) {
  if (count < 4) return usage_error();
  RotoTeam* team = find_team(argv[1]);
  if (team == nullptr) {
    error_line("Reserve  - Team Not Found: ", argv[1]);
    return 1;
  }
  RosterEntry* entry = find_entry(*team, argv[2], argv[3], kActiveOnly);
  if (entry == nullptr) {
    error_line("Reserve - Player not on active roster: ", argv[2]);
    return 1;
  }
  // The current week is the last of the stint; release and activate leave this end alone for a
  // reserved entry.
  entry->end = current_interval;
  entry->state = kReserved;
  return 1;
}

int16_t activate(int16_t count, char** argv) {
  if (count < 4) return usage_error();
  RotoTeam* team = find_team(argv[1]);
  if (team == nullptr) {
    error_line("Activate  - Team Not Found: ", argv[1]);
    return 1;
  }
  RosterEntry* old_entry = find_entry(*team, argv[2], argv[3], kReservedOnly);
  if (old_entry == nullptr) {
    error_line("Activate - Player not on reserved roster: ", argv[2]);
    return 1;
  }
  // Taken out of the reserved state so that a later activate does not find it again; its end stays
  // at the week he was reserved.
  old_entry->state = kReleased;
  // The new stint copies the old entry; only its slot may change.
  std::string slot_word;
  if (count >= 5) {
    slot_word = argv[4];
  } else {
    const SlotDef* def = slot_def(old_entry->slot);
    slot_word = def != nullptr ? def->name : "??";
  }
  // build_entry reads words, so the numbers are turned back into text. The contract survives the
  // round trip: code 776 becomes "3" and then 8 + 256 * 3 = 776 again.
  std::string salary = format_text("%d", old_entry->salary);
  std::string contract = contract_text(old_entry->contract);
  std::string full_name = old_entry->full_name;
  // The list points into the strings above, which must live until append_entry returns. The full
  // name goes in as one word with its spaces, so build_entry joins nothing and its at most 40
  // characters fit.
  char* list[8] = {argv[0],          argv[1],       argv[2],         argv[3],
                   slot_word.data(), salary.data(), contract.data(), full_name.data()};
  RosterEntry* entry = append_entry(*team, 8, list);
  if (entry == nullptr) {
    error_line("Activate - Unable to get memory!", "");
    return 0;
  }
  // Weeks between the two stints belong to neither: reserved in week 3 and activated in week 5, he
  // has one stint ending at 3 and one starting at 6.
  entry->start = static_cast<int16_t>(current_interval + 1);
  entry->end = entry->start;
  if (PlayerStatus* status = find_player(argv[2], argv[3])) {
    status->status_word[0] = '\0';
    status->status_date[0] = '\0';
  }
  return 1;
}
