// The main report on standard output and the ordered rankings.
#pragma once

#include <cstdint>
#include <cstdio>

void main_report();
void rank_print(std::FILE* out, int16_t mode);  // 0 year/week, 1 week/year
