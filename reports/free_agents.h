// The free-agent list: every free agent, position by position.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/diagnostics.h"
#include "league/season.h"

/// One listed free agent.
struct FreeAgentRow {
  const PlayerStatNode* player;
  std::string name;  // "last, first"
  std::string team_code;
  bool has_stats;  // false: the query failed ("<stats unavailable>")
  BatStats bat;
  PitchStats pitch;
  std::string status_word;  // empty when none shows
  std::string status_date;
};

/// One group: the free agents of a position (bit 0: those without a position).
struct FreeAgentGroup {
  uint16_t bit;
  const char* title;
  std::vector<FreeAgentRow> rows;
};

/// The groups of the list, in the order of the position bits, then "Unknown". A waiver mark shows
/// only in the week in which it was set. Problems are reported through `diag` when not null.
std::vector<FreeAgentGroup> compute_free_agents(const Season& season, const Diagnostics* diag);

/// Writes the list.
void print_free_agents(std::FILE* out, const std::vector<FreeAgentGroup>& groups);
