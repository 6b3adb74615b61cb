#pragma once
// The terrain renderer: turns a level map and a theme into the three pictures of the playing area:
// the floor (ground), the raised surface with its bevels (walls) and the tunnel covers (overlay).

#include "level/level_map.h"
#include "platform/bitmap/bitmap.h"

/// Draws `map` in `theme` (0 grass, 1 desert, 2 snow, 3 lava) into the three layers, each
/// columns*20 by rows*20 pixels, format 4, pure magenta (0xFF00FF) wherever the layer is empty.
/// Draws one RandomInt per cell for the textures, then 1..32665 (and 18..21 on a multiple of 10) per
/// wall cell walled all round. False, and no layer created, for a map with no columns or rows.
/// current_map must hold the same map: neighbours are bounded by IsInsideMap.
bool RenderTerrain(const LevelMap& map, Bitmap& ground, Bitmap& walls, Bitmap& overlay, int theme);
