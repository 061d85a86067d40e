// The "status" and "hide" commands.
#pragma once

#include <cstdint>

int16_t status(int16_t count, char** argv);
int16_t hide(int16_t count, char** argv);
