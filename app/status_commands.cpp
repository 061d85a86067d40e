/*
 * Sets what a player's record says about him: hidden from the free-agent list, or a status word
 * with its date. Both handlers find the record by the two key words and change it in place; a
 * player who is not found is reported and reading goes on.
 */
#include "app/status_commands.h"

#include <cstdio>
#include <cstring>

#include "base/text.h"
#include "playerdb/player_db.h"

namespace {

// Reports a word longer than `limit` with the whole word, then cuts it.
void cut_word(const Diagnostics& diag, char* word, std::size_t limit, const char* message) {
  if (std::strlen(word) > limit) {
    diag.error_line(message, word);
    word[limit] = '\0';
  }
}

}  // namespace

int16_t hide(CommandContext& context, int16_t count, char** argv) {
  if (count < 3) return context.usage_error();
  PlayerStatus* status = pdb_player_status(context.season.players, argv[1], argv[2]);
  if (status == nullptr) {
    context.diag.error_line("Hide - Player not found: ", argv[1]);
    return 1;
  }
  // The status word and date are kept; just the availability changes.
  status->availability = kHidden;
  return 1;
}

int16_t status(CommandContext& context, int16_t count, char** argv) {
  if (count < 3) return context.usage_error();
  const Diagnostics& diag = context.diag;
  PlayerStatus* found = pdb_player_status(context.season.players, argv[1], argv[2]);
  if (found == nullptr) {
    diag.error_line("Status - Player not found: ", argv[1]);
    return 1;
  }
  if (diag.traces(5)) {
    std::fprintf(diag.err, "Status for %s: ", argv[1]);
    std::fprintf(diag.err, "%s.\n", count > 3 ? argv[3] : "");
  }
  // With a word and a date both are stored, with a word alone the current date is used, and with
  // neither both fields are cleared.
  if (count >= 4) {
    // The cut changes the line's own word, so "SUSPENDED" is reported whole and then stored as
    // "SUSP".
    cut_word(diag, argv[3], 4, "Status - Truncating status word: ");
    copy_field(found->status_word, argv[3], 4);
    if (count >= 5) {
      cut_word(diag, argv[4], 5, "Status - Truncating date string: ");
      copy_field(found->status_date, argv[4], 5);
    } else {
      copy_field(found->status_date, context.season.calendar.current_date, 5);
    }
  } else {
    found->status_word[0] = '\0';
    found->status_date[0] = '\0';
  }
  // Traced from the record after the change, so it shows the values as stored, cuts included.
  if (diag.traces(6)) {
    std::fprintf(diag.err, "Set status for %s: \"%s\" on \"%s\".\n", argv[1], found->status_word,
                 found->status_date);
  }
  return 1;
}
