/*
 * Holds the program-wide option values, both zero until they are set.
 */
#include "app/settings.h"

int16_t verbose_level = 0;
int16_t ibm_chars = 0;
