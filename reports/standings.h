// The year-to-date and single-week standings.
#pragma once

#include <cstdio>

void standings(std::FILE* out);
void standings_year(std::FILE* out);
void standings_week(std::FILE* out);
