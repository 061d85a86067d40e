// One season of a league: its players, its RotoTeams and slots, and its calendar.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "league/league.h"
#include "playerdb/player_db.h"

/// The weeks declared so far.
struct Calendar {
  int16_t current_interval = 0;    // weeks declared so far; the current week of every command
  char current_date[6] = "";       // date of the last declared week
  std::vector<std::string> dates;  // the date of each declared week, week 1 first
};

struct Season {
  /// A season of `weeks` weeks with no league yet.
  explicit Season(int16_t weeks) : players(1, weeks) {}

  PlayerDb players;
  League league;
  Calendar calendar;
};
