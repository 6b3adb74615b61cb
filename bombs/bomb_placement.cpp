/*
 * Turns a left press into a bomb: the press must pass the gates on level, bomb count and tag, then
 * its pixel becomes a cell, and the bomb stands at that cell's corner, wherever in the cell the
 * press fell.
 */
#include "bombs/bomb_placement.h"

#include "level/game_state.h"
#include "level/level_map.h"
#include "mice/spawning.h"
#include "platform/system/platform.h"
#include "platform/system/properties.h"
#include "words/kinds.h"
#include "words/sounds.h"
#include "words/states.h"

void OnCanvasLeftDown(int x, int y, int) {
  if (current_level == 0) return;
  // The limit is tested before the cell: with five bombs alive every press is refused.
  if (CountObjectsOfKind(KIND_BOMB) >= BOMB_LIMIT || ReadProperty(PROP_TAG) == TAG_CLOSED) {
    PlaySound(SND_REFUSE);
    return;
  }
  int column = 1;
  int row = 1;
  // From here a press without a floor cell ends silently.
  if (!PixelToCell(x, y, column, row)) return;
  if (current_map(column, row) != CELL_FLOOR) return;
  int left = 0;
  int top = 0;
  CellToPixel(column, row, left, top);
  SpriteCanvas& canvas = Canvas();
  const ObjectId bomb = canvas.CreateObject(动画物体_炸弹, left, top, true);
  canvas.PrepareObject(bomb);
  canvas.StartFuse(bomb, 1, true, BOMB_FRAME_MS, 0);
}
