// The "=" command (the next week) and "oposf" (last year's positions).
#pragma once

#include <cstdint>

#include "app/command_context.h"

int16_t interval(CommandContext& context, int16_t count, char** argv);
int16_t oposf(CommandContext& context, int16_t count, char** argv);
