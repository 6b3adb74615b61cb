// The wander planner: a self-avoiding random walk of up to 16 walkable cells, written as pixel
// offsets from the position the plan was made from.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game_fixture.h"
#include "mice/wander_path.h"

namespace {

using Cell = std::pair<int, int>;  // (column, row)
using Draw = std::pair<int, int>;  // (lo, hi) of one RandomInt

class WanderPathTest : public GameTest {
 protected:
  /// The cells a path walks through, given the position it was planned from.
  static std::vector<Cell> CellsOf(const WanderPath& path, int x0, int y0) {
    std::vector<Cell> cells;
    for (std::size_t i = 0; i + 2 < path.size(); i += 3) {
      cells.emplace_back((x0 + path[i + 1]) / 20 + 1, (y0 + path[i + 2]) / 20 + 1);
    }
    return cells;
  }

  /// An open field of floor `columns` by `rows` inside a ring of walls.
  static std::vector<std::string> Field(int columns, int rows) {
    std::vector<std::string> map(static_cast<std::size_t>(rows) + 2, std::string(columns + 2, '.'));
    for (std::string& line : map) line.front() = line.back() = '#';
    map.front() = map.back() = std::string(columns + 2, '#');
    return map;
  }
};

TEST_F(WanderPathTest, TheFirstWaypointSnapsToTheNearestCellCorner) {
  const struct {
    int x, y;
    Cell cell;
    int dx, dy;
  } cases[] = {
      {200, 100, {11, 6}, 0, 0},   // exactly on a corner
      {209, 95, {11, 6}, -9, 5},   // 219 div 20 = 10, 105 div 20 = 5
      {210, 95, {12, 6}, 10, 5},   // ten pixels past a corner goes to the farther cell
      {190, 110, {11, 7}, 10, 10},
      {20, 20, {2, 2}, 0, 0},
  };
  EnterTinyLevel(Field(14, 8));
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    WanderPath path;
    ASSERT_TRUE(PlanWanderPath(c.x, c.y, path));
    ASSERT_GE(path.size(), 3u);
    EXPECT_EQ(path[0], 0);
    EXPECT_EQ(path[1], c.dx);
    EXPECT_EQ(path[2], c.dy);
    EXPECT_EQ(CellsOf(path, c.x, c.y).front(), c.cell);
  }
}

TEST_F(WanderPathTest, ABoxedInCellGivesOneWaypointAndDrawsNothing) {
  const struct {
    const char* name;
    std::vector<std::string> map;
    int x, y;
  } cases[] = {
      {"walls all round", {"###", "#.#", "###"}, 20, 20},
      {"a whole map of one cell", {"."}, 0, 0},
      {"a tunnel between walls", {"#o#", "###"}, 20, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EnterTinyLevel(c.map);
    sys().ClearDraws();
    WanderPath path = {5, 5, 5};
    ASSERT_TRUE(PlanWanderPath(c.x, c.y, path));
    EXPECT_EQ(path, (WanderPath{0, 0, 0}));
    EXPECT_TRUE(sys().Draws().empty());
  }
}

TEST_F(WanderPathTest, ANeighbourBeyondTheMapEdgeIsNeverACandidate) {
  // The top-left cell of the map: up and left lie outside, right is a wall, only down is open.
  EnterTinyLevel({".#",
                  "o#"});
  sys().ClearDraws();
  WanderPath path;
  ASSERT_TRUE(PlanWanderPath(0, 0, path));
  EXPECT_EQ(path, (WanderPath{0, 0, 0, 0, 0, 20}));
  EXPECT_EQ(sys().Draws(), (std::vector<Draw>{{1, 1}}));
}

TEST_F(WanderPathTest, ADeadEndAfterFiveStepsStopsTheWalkWithoutBackingUp) {
  EnterTinyLevel({"#########",
                  "#...o...#",
                  "#.#######",
                  "#.#######",
                  "#########"});
  // From (3, 2): left or right; right (2) leads five cells into the dead end at (8, 2), while the
  // way back past the start to (2, 2) and down stays open.
  sys().ScriptRandom({2, 1, 1, 1, 1});
  sys().ClearDraws();
  WanderPath path;
  ASSERT_TRUE(PlanWanderPath(40, 20, path));
  EXPECT_EQ(CellsOf(path, 40, 20), (std::vector<Cell>{{3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}}));
  EXPECT_EQ(path, (WanderPath{0, 0, 0, 0, 20, 0, 0, 40, 0, 0, 60, 0, 0, 80, 0, 0, 100, 0}));
  EXPECT_EQ(sys().Draws(), (std::vector<Draw>{{1, 2}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}));
  EXPECT_EQ(sys().ScriptedLeft(), 0u);
}

TEST_F(WanderPathTest, AWalkCanTrapItselfInOpenFloorBeforeSixteenCells) {
  // Start above the cell (3, 3), walk round it clockwise and step into it: all four of its
  // neighbours are then in the path, with most of the field still free.
  EnterTinyLevel(Field(7, 7));
  sys().ScriptRandom({2, 2, 3, 1, 2, 1, 2});
  sys().ClearDraws();
  WanderPath path;
  ASSERT_TRUE(PlanWanderPath(40, 20, path));
  EXPECT_EQ(CellsOf(path, 40, 20),
            (std::vector<Cell>{{3, 2}, {4, 2}, {4, 3}, {4, 4}, {3, 4}, {2, 4}, {2, 3}, {3, 3}}));
  // Each draw is RandomInt(1, number of candidates), and none follows the trap.
  EXPECT_EQ(sys().Draws(), (std::vector<Draw>{{1, 3}, {1, 2}, {1, 3}, {1, 3}, {1, 3}, {1, 2}, {1, 2}}));
}

TEST_F(WanderPathTest, TheDrawCountsTheCandidatesInTheOrderUpLeftRightDown) {
  // At (3, 3) the left is a wall: the candidates are up, right and down (a tunnel).
  const struct {
    int draw;
    Cell next;
  } cases[] = {{1, {3, 2}}, {2, {4, 3}}, {3, {3, 4}}};
  EnterTinyLevel({"#####",
                  "##.##",
                  "##..#",
                  "##o##",
                  "#####"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.draw);
    sys().ScriptRandom({c.draw});
    sys().ClearDraws();
    WanderPath path;
    ASSERT_TRUE(PlanWanderPath(40, 40, path));
    const std::vector<Cell> cells = CellsOf(path, 40, 40);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[1], c.next);
    EXPECT_EQ(sys().Draws(), (std::vector<Draw>{{1, 3}}));
  }
}

TEST_F(WanderPathTest, AWallOrAnOutsideStartLeavesTheCallersPathAlone) {
  const struct {
    const char* name;
    int x, y;
  } cases[] = {
      {"on a wall", 0, 0},
      {"on a wall, snapped", 30, 30},     // inside the pixels of floor (2, 2), nearest to wall (3, 3)
      {"past the right edge", 90, 20},    // column 6 of a 5-column map
      {"past the bottom edge", 20, 150},
      {"far outside", 100000, 100000},
  };
  EnterTinyLevel({"#####",
                  "#...#",
                  "#.#.#",
                  "#...#",
                  "#####"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sys().ClearDraws();
    WanderPath path = {0, 1, 2, 0, 3, 4};
    EXPECT_FALSE(PlanWanderPath(c.x, c.y, path));
    EXPECT_EQ(path, (WanderPath{0, 1, 2, 0, 3, 4}));
    EXPECT_TRUE(sys().Draws().empty());
  }
}

TEST_F(WanderPathTest, NothingIsPlannedOnTheTitleScreen) {
  ASSERT_TRUE(current_map.Empty());
  WanderPath path = {0, 7, 7};
  EXPECT_FALSE(PlanWanderPath(20, 20, path));
  EXPECT_EQ(path, (WanderPath{0, 7, 7}));
}

TEST_F(WanderPathTest, EveryPlanOnLevelOneIsAShortSelfAvoidingWalkOverWalkableCells) {
  LevelMap level;
  ASSERT_TRUE(LoadLevelMap(1, level));
  current_map = level;
  current_level = 1;
  sys().SetSeed(20240611);

  int plans = 0;
  int short_walks = 0;
  for (int row = 1; row <= level.Rows(); ++row) {
    for (int column = 1; column <= level.Columns(); ++column) {
      if (level(column, row) == CELL_WALL) continue;
      // From the corner and from points around it that snap back to this cell.
      for (const auto& [ox, oy] : std::vector<std::pair<int, int>>{{0, 0}, {-9, 9}, {9, -9}, {-7, 3}}) {
        const int x0 = (column - 1) * 20 + ox;
        const int y0 = (row - 1) * 20 + oy;
        if (x0 < 0 || y0 < 0) continue;
        for (int repeat = 0; repeat < 8; ++repeat) {
          WanderPath path;
          ASSERT_TRUE(PlanWanderPath(x0, y0, path)) << column << "," << row;
          ++plans;
          ASSERT_EQ(path.size() % 3, 0u);
          const std::size_t n = path.size() / 3;
          ASSERT_GE(n, 1u);
          ASSERT_LE(n, 16u);
          EXPECT_EQ(path[1], -ox);
          EXPECT_EQ(path[2], -oy);

          std::set<Cell> seen;
          Cell last{0, 0};
          for (std::size_t i = 0; i < n; ++i) {
            ASSERT_EQ(path[3 * i], 0);
            const int x = x0 + path[3 * i + 1];
            const int y = y0 + path[3 * i + 2];
            ASSERT_EQ(x % 20, 0);
            ASSERT_EQ(y % 20, 0);
            const Cell cell{x / 20 + 1, y / 20 + 1};
            ASSERT_TRUE(cell.first >= 1 && cell.first <= 32 && cell.second >= 1 && cell.second <= 32);
            ASSERT_NE(level(cell.first, cell.second), CELL_WALL);
            ASSERT_TRUE(seen.insert(cell).second) << "cell visited twice";
            if (i > 0) {
              const int step = std::abs(cell.first - last.first) + std::abs(cell.second - last.second);
              ASSERT_EQ(step, 1) << "consecutive cells must be orthogonal neighbours";
            }
            last = cell;
          }
          if (n < 16) {
            // A short walk ends only where no neighbour is inside, walkable and unvisited.
            ++short_walks;
            for (const auto& [dc, dr] : std::vector<std::pair<int, int>>{{0, -1}, {-1, 0}, {1, 0}, {0, 1}}) {
              const Cell next{last.first + dc, last.second + dr};
              const bool open = IsInsideMap(next.first, next.second) && level(next.first, next.second) != CELL_WALL;
              EXPECT_FALSE(open && seen.count(next) == 0) << "the walk stopped with a free neighbour";
            }
          }
        }
      }
    }
  }
  EXPECT_GT(plans, 5000);
  EXPECT_GT(short_walks, 0) << "level 1 has dead ends; some walks must end in one";
}

}  // namespace
