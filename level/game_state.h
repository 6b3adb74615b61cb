#pragma once
// GameState: the three globals every part of the game shares. Created at start-up and reset by
// EnterScreen on every change of screen.

#include "level/level_map.h"

/// 0 while the title screen is shown, 1 to 40 the level being played.
extern int current_level;
/// A copy of the map of the level being played; empty on the title screen.
extern LevelMap current_map;
/// Mice killed by blasts in the current level.
extern int kill_count;
