/*
 * Plans a random walk that enters no wall and no cell twice. PlanWanderPath checks the start, then
 * ExtendWander recurses cell by cell until the steps run out or no neighbour is free.
 */
#include "mice/wander_path.h"

#include "level/game_state.h"
#include "platform/system/platform.h"

namespace {

struct Direction {
  int dc, dr;
};
/// Up, left, right, down: the order in which candidates are collected.
constexpr Direction WANDER_DIRECTIONS[4] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};

}  // namespace

bool PlanWanderPath(int x, int y, WanderPath& path) {
  int column = 1;
  int row = 1;
  if (!PixelToCell(x, y, column, row)) return false;
  if (current_map(column, row) == CELL_WALL) return false;
  LevelMap visited(current_map.Columns(), current_map.Rows());
  path.clear();
  path.reserve(3 * (WANDER_STEPS + 1));  // one triple per cell, the first included
  ExtendWander(column, row, visited, path, WANDER_STEPS, x, y);
  return true;
}

void ExtendWander(int column, int row, LevelMap& visited, WanderPath& path, int steps, int x0, int y0) {
  visited(column, row) = 1;
  int px = 0;
  int py = 0;
  CellToPixel(column, row, px, py);
  path.push_back(0);
  // Offsets count from the starting pixel, not its cell: x0 = 25 lies in column 2, whose left edge
  // is 20, giving -5.
  path.push_back(px - x0);
  path.push_back(py - y0);
  if (steps <= 0) return;

  int kept[4];
  int count = 0;
  for (int d = 0; d < 4; ++d) {
    const int c = column + WANDER_DIRECTIONS[d].dc;
    const int r = row + WANDER_DIRECTIONS[d].dr;
    if (IsInsideMap(c, r) && current_map(c, r) != CELL_WALL && visited(c, r) == 0) kept[count++] = d;
  }
  if (count == 0) return;  // a dead end: the walk stops here
  // kept is packed from the front: with only left and down free it holds 1, 3, and k = 2 picks
  // down.
  const int k = RandomInt(1, count);
  const Direction dir = WANDER_DIRECTIONS[kept[k - 1]];
  ExtendWander(column + dir.dc, row + dir.dr, visited, path, steps - 1, x0, y0);
}
