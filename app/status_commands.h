// The "status" and "hide" commands.
#pragma once

#include <cstdint>

#include "app/command_context.h"

int16_t status(CommandContext& context, int16_t count, char** argv);
int16_t hide(CommandContext& context, int16_t count, char** argv);
