/*
 * Two handlers check that enough arguments came, then hand them to the league code with the
 * context's season, files and diagnostics.
 */
#include "app/week_commands.h"

#include "base/text.h"
#include "league/weeks.h"

int16_t interval(CommandContext& context, int16_t count, char** argv) {
  if (count < 3) return context.usage_error();
  // The third argument is optional; null marks its absence.
  return declare_week(context.season, argv[1], argv[2], count > 3 ? argv[3] : nullptr,
                      context.files, context.diag)
             ? 1
             : 0;
}

int16_t oposf(CommandContext& context, int16_t count, char** argv) {
  if (count <= 2) return context.usage_error();
  read_last_year_positions(context.season, argv[1], atol16(argv[2]), context.files, context.diag);
  return 1;
}
