/*
 * Turns the canvas's objects into the look a simulated player is given. LookAtCanvas filters them
 * by kind and visibility, then has MouseShows test each remaining corner against the terrain;
 * nothing is kept between looks.
 */
#include "tools/sim/eye.h"
#include "words/kinds.h"


namespace {

// The bounds come before the lookup, so MouseShows can ask about the neighbours of an edge cell
// without reading off the map.
bool CellIs(const LevelMap& terrain, int column, int row, int value) {
  return column >= 1 && row >= 1 && column <= terrain.Columns() && row <= terrain.Rows() &&
         terrain(column, row) == value;
}

}  // namespace

bool MouseShows(const LevelMap& terrain, int left, int top) {
  // The game's own pixel-to-cell rule: the nearest top-left corner.
  const int column = (left + 10) / CELL_PIXELS + 1;
  const int row = (top + 10) / CELL_PIXELS + 1;
  // Integer division rounds toward zero, so a left of -11 would otherwise count as column 1.
  if (left + 10 < 0 || top + 10 < 0) return false;
  if (CellIs(terrain, column, row, CELL_FLOOR)) return true;
  if (!CellIs(terrain, column, row, CELL_TUNNEL)) return false;
  return CellIs(terrain, column, row - 1, CELL_FLOOR) || CellIs(terrain, column, row + 1, CELL_FLOOR) ||
         CellIs(terrain, column - 1, row, CELL_FLOOR) || CellIs(terrain, column + 1, row, CELL_FLOOR);
}

Sight LookAtCanvas(const SpriteCanvas& canvas, const LevelMap& terrain) {
  Sight sight;
  sight.at_ms = canvas.NowMs();
  const int count = canvas.ObjectCount();
  for (int i = 0; i < count; ++i) {
    const ObjectId obj = canvas.ObjectAt(i);
    const int kind = canvas.GetKind(obj);
    SeenKind seen = SeenKind::kYoung;
    if (kind == KIND_MALE) {
      seen = SeenKind::kMale;
    } else if (kind == KIND_FEMALE) {
      seen = SeenKind::kFemale;
    } else if (kind != KIND_YOUNG) {
      // Anything that is not a mouse is left out of the look.
      continue;
    }
    if (!canvas.IsVisible(obj)) continue;
    const int left = canvas.GetLeft(obj);
    const int top = canvas.GetTop(obj);
    if (!MouseShows(terrain, left, top)) continue;
    sight.mice.push_back(SeenMouse{seen, left, top});
  }
  return sight;
}
