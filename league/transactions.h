// The in-season roster moves.
#pragma once

#include <cstdint>

// Declares the five roster-move handlers, which share one signature: a count and argument strings.
int16_t move(int16_t count, char** argv);
int16_t release(int16_t count, char** argv);
int16_t claim(int16_t count, char** argv);
int16_t reserve(int16_t count, char** argv);
int16_t activate(int16_t count, char** argv);
