// The year-to-date and single-week standings, and the ordered rankings.
#pragma once

#include <cstdio>

#include "league/season.h"
#include "reports/standings_data.h"

/// Writes the year-to-date standings, a form feed, the single-week standings and a form feed.
void print_standings(std::FILE* out, const Season& season, const Standings& standings);
void print_standings_year(std::FILE* out, const Season& season, const Standings& standings);
void print_standings_week(std::FILE* out, const Standings& standings);

/// Writes the ordered rankings of one pass: the year with the week beside it (year_first), or the
/// week with the year beside it.
void print_rankings(std::FILE* out, const Standings& standings, bool year_first);
