// The commands that declare the league: league, team, owner and slot.
#pragma once

#include <cstdint>

#include "app/command_context.h"

int16_t league(CommandContext& context, int16_t count, char** argv);
int16_t team(CommandContext& context, int16_t count, char** argv);
int16_t owner(CommandContext& context, int16_t count, char** argv);
int16_t slot(CommandContext& context, int16_t count, char** argv);
