/*
 * Writes one page per team, in the order of `teams`, to the named file.
 */
#include "reports/worksheet.h"

#include <cstdio>

#include "app/output_file.h"
#include "league/league.h"
#include "reports/team_page.h"
#include "reports/totals.h"

bool worksheet(const char* file_name) {
  return write_output_file(file_name, "worksheet", "worksheet: can not open file \"%s\"\n",
                           "worksheet: can not write file \"%s\"\n", [](std::FILE* out) {
                             // Totals and year ranking are refreshed before the first page is
                             // printed.
                             team_totals();
                             for (RotoTeam& team : teams) print_team_page(out, team);
                           });
}
