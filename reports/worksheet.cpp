#include "reports/worksheet.h"

#include <cstdio>

#include "league/league.h"
#include "reports/team_page.h"
#include "reports/totals.h"

bool worksheet(const char* file_name) {
  std::FILE* out = std::fopen(file_name, "w");
  if (out == nullptr) {
    std::fprintf(stderr, "worksheet: can not open file \"%s\"\n", file_name);
    return true;
  }
  team_totals();
  for (RotoTeam& team : teams) print_team_page(out, team);
  bool written = !std::ferror(out);
  if (std::fclose(out) != 0) written = false;
  if (!written) std::fprintf(stderr, "worksheet: can not write file \"%s\"\n", file_name);
  return written;
}
