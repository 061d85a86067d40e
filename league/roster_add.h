// The "add" and "create" commands and the building of roster entries.
#pragma once

#include <cstdint>

#include "league/league.h"

int16_t salary_ok(const char* word);
int16_t contract_ok(const char* word);
const char* contract_text(uint16_t code);
/// Fills a fresh entry from: team, key part 1, key part 2, slot, salary, contract, full name words.
void build_entry(RosterEntry* entry, int16_t count, char** argv);
int16_t check_add(RosterEntry* entry, int16_t count, char** argv);

int16_t add(int16_t count, char** argv);
int16_t create(int16_t count, char** argv);
