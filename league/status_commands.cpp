/*
 * Carries out the "status" and "hide" commands on a player's record in the player database. Both
 * look the player up as a batter first and then as a pitcher, and write straight into the record
 * found. A player who is not found is reported and nothing changes, yet the command returns 1.
 */
#include "league/status_commands.h"

#include <cstdio>
#include <cstring>

#include "app/errors.h"
#include "app/settings.h"
#include "app/text.h"
#include "playerdb/interval.h"
#include "playerdb/player_db.h"

namespace {

// The batter of that key, else the pitcher.
PlayerStatus* find_player(const char* last, const char* first) {
  PlayerStatus* status = pdb_status(last, first, 1);
  return status != nullptr ? status : pdb_status(last, first, 0);
}

// Reports a word longer than `limit` with the whole word, then cuts it.
void cut_word(char* word, std::size_t limit, const char* message) {
  if (std::strlen(word) > limit) {
    error_line(message, word);
    // Cuts the caller's own word, so argv holds the short form afterwards: "ABCDEF" with a limit
    // of 4 becomes "ABCD".
    word[limit] = '\0';
  }
}

}  // namespace

int16_t hide(int16_t count, char** argv) {
  if (count < 3) return usage_error();
  PlayerStatus* status = find_player(argv[1], argv[2]);
  if (status == nullptr) {
    error_line("Hide - Player not found: ", argv[1]);
    return 1;
  }
  status->availability = kHidden;
  return 1;
}

int16_t status(int16_t count, char** argv) {
  if (count < 3) return usage_error();
  PlayerStatus* found = find_player(argv[1], argv[2]);
  if (found == nullptr) {
    error_line("Status - Player not found: ", argv[1]);
    return 1;
  }
  if (verbose_level >= 5) {
    std::fprintf(stderr, "Status for %s: ", argv[1]);
    std::fprintf(stderr, "%s.\n", count > 3 ? argv[3] : "");
  }
  if (count >= 4) {
    cut_word(argv[3], 4, "Status - Truncating status word: ");
    copy_field(found->status_word, argv[3], 4);
    if (count >= 5) {
      cut_word(argv[4], 5, "Status - Truncating date string: ");
      copy_field(found->status_date, argv[4], 5);
    } else {
      // Without a date word the current date is used.
      copy_field(found->status_date, current_date, 5);
    }
  } else {
    // With only the key words given, the command clears the status.
    found->status_word[0] = '\0';
    found->status_date[0] = '\0';
  }
  if (verbose_level >= 6) {
    std::fprintf(stderr, "Set status for %s: \"%s\" on \"%s\".\n", argv[1], found->status_word,
                 found->status_date);
  }
  return 1;
}
