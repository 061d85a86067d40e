/*
 * Declares the league's name, teams, owners and roster slots from the words of a line. Each
 * handler checks its word count first, then passes the words after the fixed ones to the league as
 * a count and a pointer. An owner line needs its team to be declared already. Bad input is
 * reported and returns 1, so reading goes on; a team that cannot be added returns 0 and stops the
 * run.
 */
#include "app/league_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/league.h"
#include "playerdb/positions.h"

int16_t league(CommandContext& context, int16_t count, char** argv) {
  if (count < 2) return context.usage_error();
  append_league_name(context.season.league, static_cast<int16_t>(count - 1), argv + 1,
                     context.diag.err);
  return 1;
}

int16_t team(CommandContext& context, int16_t count, char** argv) {
  if (count < 3) return context.usage_error();
  // The command and the team key take two words, so a line of 5 words passes 3 words of full name.
  if (add_team(context.season.league, argv[1], static_cast<int16_t>(count - 2), argv + 2,
               context.season.calendar.current_interval) == nullptr) {
    std::fputs("Ran out of memory.\n", context.diag.err);
    return 0;
  }
  return 1;
}

int16_t owner(CommandContext& context, int16_t count, char** argv) {
  if (count < 3) return context.usage_error();
  const Diagnostics& diag = context.diag;
  if (diag.traces(5)) {
    std::fprintf(diag.err, "Owner of %s", argv[1]);
    std::fprintf(diag.err, " is %s.\n", argv[2]);
  }
  RotoTeam* found = find_team(context.season.league, argv[1]);
  if (found == nullptr) {
    diag.error_line("Owner  - Team Keyword Not Found: ", argv[1]);
    return 1;
  }
  append_owner(*found, static_cast<int16_t>(count - 2), argv + 2);
  return 1;
}

int16_t slot(CommandContext& context, int16_t count, char** argv) {
  if (count < 2) return context.usage_error();
  const Diagnostics& diag = context.diag;
  if (diag.traces(4)) {
    std::fprintf(diag.err, "Define slot %s; position list: %s", argv[1], count > 2 ? argv[2] : "");
    for (int16_t i = 3; i < count; ++i) std::fprintf(diag.err, ", %s", argv[i]);
    std::fputs("\n", diag.err);
  }
  SlotDef def;
  // Slot names keep at most 3 characters, so "PITCH" is stored as "PIT".
  def.name.assign(argv[1], std::min<std::size_t>(std::strlen(argv[1]), 3));
  def.positions = 0;
  // An unknown position is reported and skipped; the valid ones on the line still count.
  for (int16_t i = 2; i < count; ++i) {
    uint16_t bit = position_mask(argv[i]);
    if (bit == 0) {
      diag.error_line("Unknown position: ", argv[i]);
    } else {
      def.positions = static_cast<uint16_t>(def.positions | bit);
    }
  }
  // Also reached when the line gives no positions at all, and then the slot is not added.
  if (def.positions == 0) {
    diag.error_line("Slot has no valid positions: ", def.name.c_str());
  } else {
    context.season.league.slots.add(def, diag);
  }
  return 1;
}
