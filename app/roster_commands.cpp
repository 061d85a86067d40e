/*
 * Changes team rosters, and the player records that go with them, for the commands that add, move
 * or drop players. A typical handler checks its word count, finds the team and the roster entry,
 * changes the roster through the league functions and then brings the player's status into line.
 * Words 1 to 3 are the team and the two parts of the player key, except in create, which has no
 * team and begins with the key. Bad input is reported and returns 1, so reading goes on; an entry
 * that cannot be appended returns 0 and stops the run.
 */
#include "app/roster_commands.h"

#include <cstdio>
#include <cstring>

#include "app/interpreter.h"
#include "base/text.h"
#include "league/roster.h"
#include "playerdb/positions.h"

namespace {

// Lets a trace line print words before the count has been checked.
const char* word_or_empty(int16_t count, char** argv, int16_t i) {
  return i < count ? argv[i] : "";
}

// The checks of an "add" line after its team; false after reporting the first that fails.
bool add_words_ok(const CommandContext& context, int16_t count, char** argv) {
  const Diagnostics& diag = context.diag;
  // Eight words are the command, the team, two key parts, slot, salary, contract and at least one
  // word of name. This test must come first, because the later ones read up to argv[6].
  if (count < 8) {
    diag.error_line("Add ", context.command->help);
    return false;
  }
  // Salary and contract are checked here because add converts them afterwards without looking for
  // errors.
  if (!salary_ok(argv[5])) {
    diag.error_line("Add - Incomprehensible salary: ", argv[5]);
    return false;
  }
  if (!contract_ok(argv[6])) {
    diag.error_line("Add - Unknown contract: ", argv[6]);
    return false;
  }
  if (context.season.league.slots.index(argv[4]) == -1) {
    diag.error_line("Add - Invalid Slot.", argv[4]);
    return false;
  }
  // The key parts are limited to 15 and 3 characters; a longer one rejects the line instead of
  // being cut.
  if (std::strlen(argv[2]) > 15) {
    diag.error_line("Add - Player key, part 1, too long.", argv[2]);
    return false;
  }
  if (std::strlen(argv[3]) > 3) {
    diag.error_line("Add - Player key, part 2, too long.", argv[3]);
    return false;
  }
  return true;
}

// The entry of the line's player (words 2 and 3) on the roster of its team (word 1), in the given
// states, and the team through `team_of` when asked; nullptr after reporting the team or the entry
// that was not found.
RosterEntry* line_entry(const CommandContext& context, char** argv, StateFilter filter,
                        const char* no_team, const char* no_entry, RotoTeam** team_of = nullptr) {
  RotoTeam* team = find_team(context.season.league, argv[1]);
  if (team == nullptr) {
    context.diag.error_line(no_team, argv[1]);
    return nullptr;
  }
  // Set before the entry is looked up, so the caller gets the team even when the result is
  // nullptr.
  if (team_of != nullptr) *team_of = team;
  RosterEntry* entry = find_entry(*team, argv[2], argv[3], filter);
  if (entry == nullptr) context.diag.error_line(no_entry, argv[2]);
  return entry;
}

}  // namespace

int16_t add(CommandContext& context, int16_t count, char** argv) {
  const Diagnostics& diag = context.diag;
  Season& season = context.season;
  if (diag.traces(5)) {
    std::fprintf(diag.err, "\tAdding to %s", word_or_empty(count, argv, 1));
    std::fprintf(diag.err, " %s.\n", word_or_empty(count, argv, 2));
  }
  // The command word alone has no team to look up, so argv[1] must not be used beyond this point
  // without this test.
  if (count == 1) {
    diag.error_line("Add ", context.command->help);
    return 1;
  }
  RotoTeam* team = find_team(season.league, argv[1]);
  if (team == nullptr) {
    diag.error_line("Add  - Team Keyword Not Found: ", argv[1]);
    return 1;
  }
  // The team is looked up before this, so a line with an unknown team reports that and not its
  // other mistakes.
  if (!add_words_ok(context, count, argv)) return 1;
  // The name starts at word 7: a line of 9 words has count - 7 = 2 name words, argv[7] and
  // argv[8].
  EntryWords words{argv[2],
                   argv[3],
                   argv[4],
                   atol16(argv[5]),
                   contract_code(argv[6]),
                   static_cast<int16_t>(count - 7),
                   argv + 7};
  RosterEntry entry = build_entry(season.league.slots, words, diag);
  // An added player starts in interval 1 whatever the current interval is, unlike a claimed or
  // activated one, who starts in the next.
  entry.start = 1;
  entry.end = 1;
  RosterEntry* added = append_entry(season, *team, entry, EntryOrigin::kAdded);
  // Returning 0 makes parse_data stop reading and the run end without reports.
  if (added == nullptr) {
    std::fputs("Unable to get memory.\n", diag.err);
    return 0;
  }
  PlayerKey key;
  // The key is built from the stored entry rather than from the line. Its last argument is 0 for a
  // pitcher slot and 1 for any other.
  make_key(&key, "", added->key.last, added->key.first,
           season.league.slots.is_pitcher_slot(added->slot) ? 0 : 1);
  // The status is set once the player has a record; if that fails, the roster entry stays and the
  // failure is reported.
  if (pdb_addplayer(season.players, &key)) {
    pdb_setstatus(season.players, &key, "", "", kOnRoster, 1);
  } else {
    std::fprintf(diag.err, "add: Can't create player data for %s, %s\n", key.last, key.first);
  }
  return 1;
}

int16_t create(CommandContext& context, int16_t count, char** argv) {
  const Diagnostics& diag = context.diag;
  PlayerDb& db = context.season.players;
  if (diag.traces(5)) {
    std::fprintf(diag.err, "\tCreating player %s", word_or_empty(count, argv, 1));
    std::fprintf(diag.err, " %s.\n", word_or_empty(count, argv, 2));
  }
  if (count < 3) return context.usage_error();
  uint16_t positions = 0;
  // Positions are optional. With none, or none that is known, the mask stays 0 and the key below
  // is made with 1, as for a batter.
  for (int16_t i = 3; i < count; ++i) {
    uint16_t bit = position_mask(argv[i]);
    if (bit == 0) {
      diag.error_line("Unknown position: ", argv[i]);
    } else {
      positions = static_cast<uint16_t>(positions | bit);
    }
  }
  PlayerKey key;
  // One pitcher position among several is enough to make this a pitcher's key.
  make_key(&key, "", argv[1], argv[2], (positions & kPitcherBit) ? 0 : 1);
  upper_case(key.last);
  upper_case(key.first);
  // A failure is reported but does not end the command; the two steps below test their own
  // lookups.
  if (!pdb_addplayer(db, &key)) diag.error_line("Can't create ", key.last);
  if (PlayerStatus* status = pdb_player_status(db, argv[1], argv[2])) {
    status->availability = kFreeAgent;
  }
  uint16_t old_positions;
  // New positions are added to the recorded ones, so a second create line for a player widens his
  // list and removes nothing from it.
  if (pdb_getpos(db, &key, &old_positions)) {
    pdb_setpos(db, &key, static_cast<uint16_t>(old_positions | positions));
  }
  return 1;
}

int16_t move(CommandContext& context, int16_t count, char** argv) {
  if (count < 5) return context.usage_error();
  const Diagnostics& diag = context.diag;
  if (diag.traces(4)) {
    std::fprintf(diag.err, "Move %s to slot ", argv[2]);
    std::fprintf(diag.err, "%s.\n", argv[4]);
  }
  // A reserved player cannot be moved: the search covers active entries, and the entry is looked
  // for before the slot is checked.
  RosterEntry* entry =
      line_entry(context, argv, kActiveOnly,
                 "Move  - Roto team Not Found: ", "Move - Player not on active roster: ");
  if (entry == nullptr) return 1;
  int16_t index = context.season.league.slots.index(argv[4]);
  if (index == -1) {
    diag.error_line("Move - Invalid slot: ", argv[4]);
    return 1;
  }
  // The index was tested for -1 above, so a slot that is not defined does not reach the roster.
  move_entry(context.season, *entry, static_cast<int8_t>(index));
  return 1;
}

int16_t release(CommandContext& context, int16_t count, char** argv) {
  if (count < 4) return context.usage_error();
  const Diagnostics& diag = context.diag;
  Season& season = context.season;
  if (diag.traces(4)) {
    std::fprintf(diag.err, "\tRelease from %s: ", argv[1]);
    std::fprintf(diag.err, "%s.\n", argv[2]);
  }
  // Reserved players can be released as well as active ones, whereas move and reserve look for
  // active entries.
  RosterEntry* entry =
      line_entry(context, argv, kActiveOrReserved,
                 "Release  - Team Not Found: ", "Release - Player not on active roster: ");
  if (entry == nullptr) return 1;
  // The fifth word counts by being there; its text is not looked at.
  bool on_waivers = count == 5;
  release_entry(season, *entry, on_waivers);
  // The roster change above stands even when the player has no status record.
  if (PlayerStatus* status = pdb_player_status(season.players, argv[2], argv[3])) {
    status->availability = kFreeAgent;
    // A plain release clears any earlier status word, while the date and week are stamped in both
    // cases.
    copy_field(status->status_word, on_waivers ? "WAIV" : "", 4);
    copy_field(status->status_date, season.calendar.current_date, 5);
    status->status_week = season.calendar.current_interval;
  }
  return 1;
}

int16_t claim(CommandContext& context, int16_t count, char** argv) {
  if (count < 5) return context.usage_error();
  const Diagnostics& diag = context.diag;
  Season& season = context.season;
  if (diag.traces(4)) {
    std::fprintf(diag.err, "\tClaim for %s,", argv[1]);
    std::fprintf(diag.err, " %s.\n", argv[2]);
  }
  // The team is checked before the player, so an unknown team ends the command with nothing
  // changed.
  RotoTeam* team = find_team(season.league, argv[1]);
  if (team == nullptr) {
    diag.error_line("Claim  - Team Not Found: ", argv[1]);
    return 1;
  }
  uint8_t is_batter;
  PlayerStatus* status = pdb_player_status(season.players, argv[2], argv[3], &is_batter);
  if (status == nullptr || status->availability != kFreeAgent) {
    diag.error_line("Claim - Player not free agent: ", argv[2]);
  }
  // Checked before the entry is built, so a bad slot leaves the roster untouched.
  if (season.league.slots.index(argv[4]) == -1) {
    diag.error_line("Claim - Invalid slot: ", argv[4]);
    return 1;
  }
  // A claimed player costs 10 units on an A contract. Of his full name, the words that fit an
  // "add" line of 20 words after its seven fixed ones are kept.
  auto name_count = static_cast<int16_t>(count - 5 < kMaxWords - 7 ? count - 5 : kMaxWords - 7);
  EntryWords words{argv[2], argv[3], argv[4], 10, contract_code("A"), name_count, argv + 5};
  RosterEntry built = build_entry(season.league.slots, words, diag);
  built.key.is_batter = is_batter;
  // A claim takes effect in the next interval: made in interval 4, the entry starts and ends at 5.
  built.start = static_cast<int16_t>(season.calendar.current_interval + 1);
  built.end = built.start;
  RosterEntry* entry = append_entry(season, *team, built, EntryOrigin::kClaimed);
  if (entry == nullptr) {
    diag.error_line("Claim - Unable to get memory!", "");
    return 0;
  }
  // The player record gets the same starting interval as the roster entry, so the two agree.
  pdb_setstatus(season.players, &entry->key, "", season.calendar.current_date, kOnRoster,
                entry->start);
  return 1;
}

int16_t reserve(CommandContext& context, int16_t count, char** argv) {
  if (count < 4) return context.usage_error();
  // The player must be active; one already in reserve is reported as not found and left as he is.
  RosterEntry* entry =
      line_entry(context, argv, kActiveOnly,
                 "Reserve  - Team Not Found: ", "Reserve - Player not on active roster: ");
  if (entry == nullptr) return 1;
  reserve_entry(context.season, *entry);
  return 1;
}

int16_t activate(CommandContext& context, int16_t count, char** argv) {
  if (count < 4) return context.usage_error();
  const Diagnostics& diag = context.diag;
  Season& season = context.season;
  RotoTeam* team = nullptr;
  // The team is fetched as well, because the new stint is appended to it below.
  RosterEntry* old_entry = line_entry(context, argv, kReservedOnly, "Activate  - Team Not Found: ",
                                      "Activate - Player not on reserved roster: ", &team);
  if (old_entry == nullptr) return 1;
  // Activation ends the reserved stint and appends a new entry instead of changing the old one, so
  // the roster keeps both.
  close_reserved_entry(season, *old_entry);
  // The new stint copies the old entry; only its slot may change.
  std::string slot_word;
  if (count >= 5) {
    slot_word = argv[4];
  } else {
    const SlotDef* def = season.league.slots.def(old_entry->slot);
    slot_word = def != nullptr ? def->name : "??";
  }
  // The stored name is passed as a single word, spaces included. This string and slot_word must
  // outlive build_entry, because words holds pointers into them.
  std::string full_name = old_entry->full_name;
  char* name_words[] = {full_name.data()};
  EntryWords words{argv[2], argv[3],   slot_word.c_str(), old_entry->salary, old_entry->contract,
                   1,       name_words};
  RosterEntry built = build_entry(season.league.slots, words, diag);
  // The new stint starts in the next interval, as a claim does.
  built.start = static_cast<int16_t>(season.calendar.current_interval + 1);
  built.end = built.start;
  if (append_entry(season, *team, built, EntryOrigin::kActivated) == nullptr) {
    diag.error_line("Activate - Unable to get memory!", "");
    return 0;
  }
  // Only the status word and date are emptied; availability is left as it was.
  if (PlayerStatus* status = pdb_player_status(season.players, argv[2], argv[3])) {
    status->status_word[0] = '\0';
    status->status_date[0] = '\0';
  }
  return 1;
}
