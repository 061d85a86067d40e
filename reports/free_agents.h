// The free-agent list: every free agent, position by position.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "base/diagnostics.h"
#include "league/season.h"

/// One listed free agent.
struct FreeAgentRow {
  const PlayerStatNode* player;
  PlayerKey named;  // the names and team code the list shows
  bool has_stats;   // false: the query failed ("<stats unavailable>")
  union {           // year to date: pitching in the pitchers' group, else batting
    BatStats bat;
    PitchStats pitch;
  };
  char status_word[5];  // empty when none shows
  char status_date[6];
};

/// "last, first" as the list shows it.
std::string listed_name(const FreeAgentRow& row);

/// One group: the free agents of a position (bit 0: those without a position).
struct FreeAgentGroup {
  uint16_t bit;
  const char* title;
  std::deque<FreeAgentRow> rows;  // in blocks: a large group is never copied to grow
};

/// The position bit of each group in the order of the list: the positions, then 0 ("Unknown").
std::vector<uint16_t> free_agent_group_bits();

/// Every group of the list, from one walk of the players. A waiver mark shows only in the week
/// in which it was set. Problems are reported through `diag` when not null, group by group.
std::vector<FreeAgentGroup> compute_free_agents(const Season& season, const Diagnostics* diag);

/// Computes and writes the list from one walk of the players, a few rows at a time, so that no
/// group is held whole.
void write_free_agents(std::FILE* out, const Season& season, const Diagnostics* diag);
