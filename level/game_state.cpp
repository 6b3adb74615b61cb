/*
 * Starts the shared globals as the title screen has them.
 */
#include "level/game_state.h"

int current_level = 0;
LevelMap current_map;
int kill_count = 0;
