#pragma once
// The wander planner: a self-avoiding random walk of at most 16 cells over the walkable cells of
// current_map, written as pixel offsets from the position it was planned from.

#include <cstdint>
#include <vector>

#include "level/level_map.h"

/// Triples (0, dx, dy), one per cell of the walk in walking order; dx, dy are the cell's top-left
/// pixel minus the planning position.
using WanderPath = std::vector<std::int32_t>;

/// Steps a plan may take after its start cell: a walk that never gets stuck has 16 waypoints.
inline constexpr int WANDER_STEPS = 15;

/// Plans a walk from the object at (x, y) (its left and top, pixels). False, and path untouched,
/// when the position lies outside current_map or on a wall.
bool PlanWanderPath(int x, int y, WanderPath& path);
/// Enters (column, row), appends its waypoint, and walks on with `steps` left. Directions are
/// collected up, left, right, down; one is drawn from 1 to their count. No backtracking.
void ExtendWander(int column, int row, LevelMap& visited, WanderPath& path, int steps, int x0, int y0);
