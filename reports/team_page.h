// One RotoTeam's page: the batting and the pitching part.
#pragma once

#include <cstdio>

#include "league/league.h"

void print_roster_batting(std::FILE* out, RotoTeam& team);
void print_roster_pitching(std::FILE* out, RotoTeam& team);
/// The league name centred, both parts, and a form feed.
void print_team_page(std::FILE* out, RotoTeam& team);
