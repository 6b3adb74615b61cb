#pragma once
// What a player sees of a level on the canvas: the mice that show, and nothing of their state. A
// mouse under a tunnel cover is out of sight unless it stands on a mouth, where the cover has a
// hole.

#include "level/level_map.h"
#include "platform/canvas/sprite_canvas.h"
#include "tools/sim/bot.h"

/// Whether a mouse whose top-left corner is at (left, top) shows on `terrain`: its cell (the one
/// the game would take it to be on) is floor, or a tunnel cell beside floor.
bool MouseShows(const LevelMap& terrain, int left, int top);

/// The mice on the canvas that show, oldest first, at the canvas's time.
Sight LookAtCanvas(const SpriteCanvas& canvas, const LevelMap& terrain);
