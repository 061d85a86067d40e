// The commands that put players on rosters and move them: add, create, claim, release, reserve,
// activate and move.
#pragma once

#include <cstdint>

#include "app/command_context.h"

int16_t add(CommandContext& context, int16_t count, char** argv);
int16_t create(CommandContext& context, int16_t count, char** argv);
int16_t claim(CommandContext& context, int16_t count, char** argv);
int16_t release(CommandContext& context, int16_t count, char** argv);
int16_t reserve(CommandContext& context, int16_t count, char** argv);
int16_t activate(CommandContext& context, int16_t count, char** argv);
int16_t move(CommandContext& context, int16_t count, char** argv);
