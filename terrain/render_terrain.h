#pragma once
// The terrain renderer: turns a level map and a theme into the ground, wall and overlay pictures.

#include "level/level_map.h"
#include "platform/bitmap/bitmap.h"

/// Draws `map` in `theme` into the three layers (each columns*20 by rows*20, magenta where empty).
/// False, and no layer created, for a map with no columns or rows. current_map must hold the map.
bool RenderTerrain(const LevelMap& map, Bitmap& ground, Bitmap& walls, Bitmap& overlay, int theme);
