// The level store and the map grid: the forty built-in levels, the cutting of one level out of the
// block, and the conversions between canvas pixels and cells.

#include "level/game_state.h"
#include "level/level_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

/// Floor and tunnel cells each built-in level holds, level 1 first.
constexpr std::array<std::array<int, 2>, LEVEL_COUNT> EXPECTED_COUNTS = {{
    {279, 27},  {246, 58},  {374, 16},  {316, 18},  {284, 30},  {444, 20},  {304, 58},  {232, 96},
    {340, 50},  {197, 141}, {449, 0},   {320, 70},  {304, 88},  {320, 78},  {240, 36},  {140, 148},
    {336, 60},  {372, 36},  {304, 76},  {264, 48},  {276, 81},  {320, 152}, {342, 66},  {281, 160},
    {308, 118}, {352, 28},  {312, 71},  {329, 83},  {333, 88},  {356, 92},  {299, 93},  {244, 112},
    {216, 100}, {368, 88},  {403, 68},  {368, 60},  {294, 144}, {322, 142}, {352, 36},  {288, 150},
}};

/// Level 1 as it was drawn: '#' wall, '.' floor, 'o' tunnel, the top row first.
constexpr std::array<const char*, MAP_ROWS> LEVEL_ONE = {
    "################################", "#..............###.............#",
    "#.####.#######.###.######.####.#", "#.####.#######.###.######.####.#",
    "#.####.#######.###.######.####.#", "#..........###.###.###.........#",
    "#.########.###.###.###.#######.#", "#.########.###.###.###.#######.#",
    "#.########.............#######.#", "#.########.####o#o####.#######.#",
    "#.########.####o#o####.#######.#", "#..........##ooo#ooo##.........#",
    "####.#####.##o#####o##.####.####", "####.#####.##o#####o##.####.####",
    "####.#####.##o#####o##.####.####", "#....#####.##o#####o##.####....#",
    "####.#####.##o#####o##.####.####", "####.#####.##ooooooo##.####.####",
    "####.#####.###########.####.####", "####.#####.###########.####.####",
    "####.###.................##.####", "####.###.####.#####.####.##.####",
    "####.###.####.#####.####.##.####", "#........####.#####.####.......#",
    "#.####.######.......#####.####.#", "#.####.#########.########.####.#",
    "#.####.....#####.#####....####.#", "#.########.#####.#####.#######.#",
    "#.########.#####.#####.#######.#", "#.########.#####.#####.#######.#",
    "#..............................#", "################################",
};

// A failed load is only recorded, since EXPECT_TRUE lets the test run on, and the caller then
// works with whatever the fresh map holds. The map is returned by value, so a test may keep or
// change it freely.
LevelMap Loaded(int level) {
  LevelMap map;
  EXPECT_TRUE(LoadLevelMap(level, map)) << "level " << level;
  return map;
}

// Wall is left out, and so is any value that is none of the three cell kinds, so the flood in
// BrokenRules never passes through a stray value.
bool Walkable(std::int32_t v) { return v == CELL_FLOOR || v == CELL_TUNNEL; }

// Cells count from 1, so column c is read from Columns() + 1 - c: with 32 columns, column 1 takes
// column 32 and column 5 takes column 28. The shape is kept, and mirroring twice gives the first
// map back.
LevelMap MirroredLeftRight(const LevelMap& map) {
  LevelMap out(map.Columns(), map.Rows());
  for (int c = 1; c <= map.Columns(); ++c) {
    for (int r = 1; r <= map.Rows(); ++r) out(c, r) = map(map.Columns() + 1 - c, r);
  }
  return out;
}

// The same reading for rows: with 32 rows, row 2 takes row 31, while each cell stays in its
// column.
LevelMap MirroredTopBottom(const LevelMap& map) {
  LevelMap out(map.Columns(), map.Rows());
  for (int c = 1; c <= map.Columns(); ++c) {
    for (int r = 1; r <= map.Rows(); ++r) out(c, r) = map(c, map.Rows() + 1 - r);
  }
  return out;
}

/// Every rule a built-in level keeps, as one message per broken rule.
std::vector<std::string> BrokenRules(int level, const LevelMap& map) {
  std::vector<std::string> broken;
  const std::string name = "level " + std::to_string(level) + ": ";
  // The shape is settled first and a wrong one ends the check, because the loops below run to
  // MAP_COLUMNS and MAP_ROWS whatever size the map has.
  if (map.Columns() != MAP_COLUMNS || map.Rows() != MAP_ROWS) {
    broken.push_back(name + "is not 32 by 32");
    return broken;
  }
  int floor = 0;
  int tunnel = 0;
  for (int c = 1; c <= MAP_COLUMNS; ++c) {
    for (int r = 1; r <= MAP_ROWS; ++r) {
      const std::int32_t v = map(c, r);
      if (v != CELL_FLOOR && v != CELL_WALL && v != CELL_TUNNEL) {
        broken.push_back(name + "holds value " + std::to_string(v) + " at (" + std::to_string(c) +
                         ", " + std::to_string(r) + ")");
      }
      // A cell with a stray value adds to neither count, so it can also show up as a wrong floor
      // or tunnel count.
      floor += v == CELL_FLOOR ? 1 : 0;
      tunnel += v == CELL_TUNNEL ? 1 : 0;
      const bool ring = c == 1 || r == 1 || c == MAP_COLUMNS || r == MAP_ROWS;
      if (ring && v != CELL_WALL) {
        broken.push_back(name + "outer ring is open at (" + std::to_string(c) + ", " +
                         std::to_string(r) + ")");
      }
    }
  }
  // The table starts at level 1, so level 1 reads entry 0. The level must lie between 1 and
  // LEVEL_COUNT, or the index leaves the table.
  const auto& want = EXPECTED_COUNTS[static_cast<std::size_t>(level - 1)];
  if (floor != want[0]) {
    broken.push_back(name + "floor count " + std::to_string(floor) + ", wants " + std::to_string(want[0]));
  }
  if (tunnel != want[1]) {
    broken.push_back(name + "tunnel count " + std::to_string(tunnel) + ", wants " + std::to_string(want[1]));
  }
  // Each cell is taken as the top left of a two by two square, so both loops stop one short of the
  // edge. Only four cells of the same kind break the rule: three floor cells and one tunnel cell
  // pass.
  for (int c = 1; c < MAP_COLUMNS; ++c) {
    for (int r = 1; r < MAP_ROWS; ++r) {
      for (const std::int32_t v : {std::int32_t{CELL_FLOOR}, std::int32_t{CELL_TUNNEL}}) {
        if (map(c, r) == v && map(c + 1, r) == v && map(c, r + 1) == v && map(c + 1, r + 1) == v) {
          broken.push_back(name + (v == CELL_FLOOR ? "floor" : "tunnel") + " two cells wide at (" +
                           std::to_string(c) + ", " + std::to_string(r) + ")");
        }
      }
    }
  }
  // One network: flood from one walkable cell through shared sides and count what it reaches.
  std::vector<std::array<int, 2>> stack;
  // One flag per cell, row after row: (c, r) sits at (r - 1) * 32 + c - 1, so (1, 1) is 0, (1, 2)
  // is 32 and (32, 32) is 1023.
  std::vector<bool> seen(static_cast<std::size_t>(MAP_COLUMNS * MAP_ROWS), false);
  const auto seen_at = [&](int c, int r) { return seen[static_cast<std::size_t>((r - 1) * MAP_COLUMNS + c - 1)]; };
  // Both loops also test the stack, so the search ends at the first walkable cell and the flood
  // has a single start. A second start would hide a split network.
  for (int c = 1; c <= MAP_COLUMNS && stack.empty(); ++c) {
    for (int r = 1; r <= MAP_ROWS && stack.empty(); ++r) {
      if (Walkable(map(c, r))) stack.push_back({c, r});
    }
  }
  int reached = 0;
  // Cells are marked when pushed, not when popped, so each enters the stack once and is counted
  // once. With no walkable cell at all, reached stays 0 and equals 0 + 0; the count rules above
  // report such a map instead.
  if (!stack.empty()) seen[static_cast<std::size_t>((stack[0][1] - 1) * MAP_COLUMNS + stack[0][0] - 1)] = true;
  while (!stack.empty()) {
    // The pair is copied out of the stack, so it stays valid through the pop and the pushes that
    // follow.
    const auto [c, r] = stack.back();
    stack.pop_back();
    ++reached;
    const int next[4][2] = {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}};
    for (const auto& n : next) {
      // The bounds come first, since both lookups on the next line need a cell within the grid.
      if (n[0] < 1 || n[0] > MAP_COLUMNS || n[1] < 1 || n[1] > MAP_ROWS) continue;
      if (seen_at(n[0], n[1]) || !Walkable(map(n[0], n[1]))) continue;
      seen[static_cast<std::size_t>((n[1] - 1) * MAP_COLUMNS + n[0] - 1)] = true;
      stack.push_back({n[0], n[1]});
    }
  }
  // For level 1 the flood has to reach 279 + 27 = 306 cells. Fewer means that some cells can't be
  // walked to from the start.
  if (reached != floor + tunnel) {
    broken.push_back(name + "floor and tunnel split into separate networks (" + std::to_string(reached) +
                     " of " + std::to_string(floor + tunnel) + " cells reached)");
  }
  return broken;
}

// PixelToCell and IsInsideMap answer for the global current_map, which the tests below overwrite.
// The fixture saves it before each test and puts it back afterwards, so no test hands its map to
// the next.
class LevelTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = current_map; }
  void TearDown() override { current_map = saved_; }

 private:
  LevelMap saved_;
};

TEST_F(LevelTest, BlockHoldsFortyLevels) {
  EXPECT_EQ(LEVEL_BLOCK().size(), static_cast<std::size_t>(LEVEL_COUNT * LEVEL_SIZE_BYTES));
}

TEST_F(LevelTest, EveryLevelKeepsEveryRule) {
  for (int level = 1; level <= LEVEL_COUNT; ++level) {
    // Each message becomes a failure of its own, so one run lists the broken rules of all the
    // levels.
    for (const std::string& message : BrokenRules(level, Loaded(level))) ADD_FAILURE() << message;
  }
}

TEST_F(LevelTest, NoLevelRepeatsOrMirrorsAnother) {
  // Entry 0 of each group is the level as loaded; the others are its two mirror images and both at
  // once, which is a half turn.
  std::vector<std::array<LevelMap, 4>> images;
  for (int level = 1; level <= LEVEL_COUNT; ++level) {
    const LevelMap map = Loaded(level);
    images.push_back({map, MirroredLeftRight(map), MirroredTopBottom(map),
                      MirroredLeftRight(MirroredTopBottom(map))});
  }
  for (std::size_t a = 0; a < images.size(); ++a) {
    for (std::size_t b = a + 1; b < images.size(); ++b) {
      // Setting the four images of one level against the plain form of the other is enough,
      // because each mirroring undoes itself: if b mirrored equals a, then a mirrored equals b. A
      // level is never compared with itself, so a symmetrical one such as level 8 passes.
      for (const LevelMap& image : images[a]) {
        EXPECT_NE(image, images[b][0]) << "level " << b + 1 << " repeats or mirrors level " << a + 1;
      }
    }
  }
}

TEST_F(LevelTest, LevelEightIsMirroredBothWays) {
  const LevelMap map = Loaded(8);
  EXPECT_EQ(MirroredLeftRight(map), map) << "level 8 is not mirrored left to right";
  EXPECT_EQ(MirroredTopBottom(map), map) << "level 8 is not mirrored top to bottom";
}

TEST_F(LevelTest, LevelOneIsTheClassicDrawing) {
  const LevelMap map = Loaded(1);
  for (int r = 1; r <= MAP_ROWS; ++r) {
    for (int c = 1; c <= MAP_COLUMNS; ++c) {
      // The drawing counts from 0 and the map from 1: map(2, 2) is compared with the second
      // character of the second string, a '.', hence floor.
      const char ch = LEVEL_ONE[static_cast<std::size_t>(r - 1)][c - 1];
      const std::int32_t want = ch == '#' ? CELL_WALL : ch == 'o' ? CELL_TUNNEL : CELL_FLOOR;
      ASSERT_EQ(map(c, r), want) << "level 1 at (" << c << ", " << r << ")";
    }
  }
}

TEST_F(LevelTest, LoadReadsColumnsAcrossAndRowsDown) {
  // A reading with columns and rows swapped fails these: the tunnel mouths sit on row 10.
  const LevelMap map = Loaded(1);
  // A swapped reading would fetch (10, 16) here, which is a wall, so the very first check would
  // fail.
  EXPECT_EQ(map(16, 10), CELL_TUNNEL);
  EXPECT_EQ(map(17, 10), CELL_WALL);
  EXPECT_EQ(map(18, 10), CELL_TUNNEL);
  EXPECT_EQ(map(10, 16), CELL_WALL);
  EXPECT_EQ(map(1, 1), CELL_WALL);
  EXPECT_EQ(map(2, 2), CELL_FLOOR);
}

TEST_F(LevelTest, LastLevelIsTheLastKilobyte) {
  const LevelMap map = Loaded(LEVEL_COUNT);
  const auto block = LEVEL_BLOCK();
  // The start is measured from the end of the block, so the last level must finish exactly where
  // the block does. Cells are compared with the raw bytes, 32 to a row.
  const std::size_t base = block.size() - LEVEL_SIZE_BYTES;
  for (int r = 1; r <= MAP_ROWS; ++r) {
    for (int c = 1; c <= MAP_COLUMNS; ++c) {
      ASSERT_EQ(map(c, r), block[base + static_cast<std::size_t>((r - 1) * MAP_COLUMNS + c - 1)])
          << "(" << c << ", " << r << ")";
    }
  }
}

TEST_F(LevelTest, MissingLevelsLeaveTheMapAsItWas) {
  const LevelMap level_three = Loaded(3);
  LevelMap tiny(2, 3);
  tiny(2, 3) = CELL_TUNNEL;
  // An empty map, a small one with a marked cell and a full level: clearing, resizing or partly
  // filling the map before the level number is refused would change at least one of them.
  for (const LevelMap& before : {LevelMap{}, tiny, level_three}) {
    for (const int level : {41, 42, 1000, 0, -1}) {
      LevelMap map = before;
      EXPECT_FALSE(LoadLevelMap(level, map)) << "level " << level;
      EXPECT_EQ(map, before) << "level " << level << " changed the map";
    }
  }
}

TEST_F(LevelTest, LoadReplacesWhatTheMapHeld) {
  // The odd shape and the marked cell show that a load sets the size as well as the cells, with
  // nothing left of the old map.
  LevelMap map(5, 7);
  map(5, 7) = CELL_TUNNEL;
  ASSERT_TRUE(LoadLevelMap(2, map));
  EXPECT_EQ(map.Columns(), MAP_COLUMNS);
  EXPECT_EQ(map.Rows(), MAP_ROWS);
  EXPECT_EQ(map, Loaded(2));
}

// The column and row are expected for refused pixels too, where both must be 1.
struct PixelCase {
  int x, y;
  bool inside;
  int column, row;
};

TEST_F(LevelTest, PixelToCellSnapsToTheNearestCorner) {
  current_map = Loaded(1);
  // Corners lie 20 pixels apart and half way goes to the higher one: 9 goes back to 0, column 1,
  // while 10 goes on to 20, column 2. At the far edge 629 goes to 620, column 32, but 630 goes to
  // 640, column 33, which is outside. At the near edge -10 still comes to 0.
  const PixelCase cases[] = {
      {0, 0, true, 1, 1},      {9, 9, true, 1, 1},       {10, 10, true, 2, 2},   {15, 5, true, 2, 1},
      {29, 29, true, 2, 2},    {30, 30, true, 3, 3},     {629, 629, true, 32, 32}, {610, 0, true, 32, 1},
      {630, 5, false, 1, 1},   {5, 630, false, 1, 1},    {639, 639, false, 1, 1}, {-10, 5, true, 1, 1},
  };
  for (const PixelCase& c : cases) {
    // No case expects -7, so an output left unwritten is noticed.
    int column = -7;
    int row = -7;
    EXPECT_EQ(PixelToCell(c.x, c.y, column, row), c.inside) << "(" << c.x << ", " << c.y << ")";
    EXPECT_EQ(column, c.column) << "(" << c.x << ", " << c.y << ")";
    EXPECT_EQ(row, c.row) << "(" << c.x << ", " << c.y << ")";
  }
}

TEST_F(LevelTest, NothingIsInsideAnEmptyMap) {
  current_map = LevelMap{};
  // The range runs from before the first corner to past 640, and steps of 7 and 13 fall on many
  // different places within a cell.
  for (int x = -10; x < 700; x += 7) {
    for (int y = -10; y < 700; y += 13) {
      int column = -7;
      int row = -7;
      ASSERT_FALSE(PixelToCell(x, y, column, row)) << "(" << x << ", " << y << ")";
      ASSERT_EQ(column, 1);
      ASSERT_EQ(row, 1);
    }
  }
  for (int c = -1; c <= 34; ++c) {
    for (int r = -1; r <= 34; ++r) ASSERT_FALSE(IsInsideMap(c, r)) << "(" << c << ", " << r << ")";
  }
}

TEST_F(LevelTest, IsInsideMapFollowsTheCurrentMapsShape) {
  current_map = Loaded(1);
  EXPECT_TRUE(IsInsideMap(1, 1));
  EXPECT_TRUE(IsInsideMap(32, 32));
  EXPECT_FALSE(IsInsideMap(0, 5));
  EXPECT_FALSE(IsInsideMap(33, 1));
  EXPECT_FALSE(IsInsideMap(5, 0));
  EXPECT_FALSE(IsInsideMap(1, 33));
  // A map that is wider than tall: columns and rows are measured separately.
  current_map = LevelMap(4, 2);
  EXPECT_TRUE(IsInsideMap(4, 2));
  EXPECT_FALSE(IsInsideMap(2, 4));
  EXPECT_FALSE(IsInsideMap(5, 1));
  EXPECT_FALSE(IsInsideMap(1, 3));
}

TEST_F(LevelTest, CellToPixelRoundTripsThroughPixelToCell) {
  current_map = Loaded(1);
  for (int c = 1; c <= MAP_COLUMNS; ++c) {
    for (int r = 1; r <= MAP_ROWS; ++r) {
      int x = -1;
      int y = -1;
      CellToPixel(c, r, x, y);
      // Cell (1, 1) gives (0, 0) and cell (32, 32) gives (620, 620). A corner is its own nearest
      // corner, so the way back must return the same cell.
      ASSERT_EQ(x, (c - 1) * CELL_PIXELS);
      ASSERT_EQ(y, (r - 1) * CELL_PIXELS);
      int column = 0;
      int row = 0;
      ASSERT_TRUE(PixelToCell(x, y, column, row)) << "(" << c << ", " << r << ")";
      ASSERT_EQ(column, c);
      ASSERT_EQ(row, r);
    }
  }
  int x = 0;
  int y = 0;
  CellToPixel(33, -1, x, y);  // no bounds test
  // (33 - 1) * 20 = 640 and (-1 - 1) * 20 = -40.
  EXPECT_EQ(x, 640);
  EXPECT_EQ(y, -40);
}

}  // namespace
