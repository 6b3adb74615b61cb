#pragma once
// The map grid: 32 columns by 32 rows of 20-pixel cells covering the 640 by 640 canvas. Cells are
// named (column, row) from 1; maps are indexed [column][row].

#include <cstdint>
#include <span>
#include <vector>

/// What a cell holds.
enum CellValue : std::int32_t {
  CELL_FLOOR = 0,   ///< open floor of the channels
  CELL_WALL = 1,    ///< raised terrain surface
  CELL_TUNNEL = 2,  ///< covered passage: walkable, takes no litter and no bomb
};

inline constexpr int MAP_COLUMNS = 32;
inline constexpr int MAP_ROWS = 32;
inline constexpr int CELL_PIXELS = 20;
inline constexpr int LEVEL_COUNT = 40;
inline constexpr int LEVEL_SIZE_BYTES = 1024;

/// A level's cells: columns by rows of 32-bit values, indexed (column, row) from 1. Empty: 0 by 0.
class LevelMap {
 public:
  LevelMap() = default;
  /// columns by rows cells, all 0.
  LevelMap(int columns, int rows);
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  bool Empty() const { return columns_ == 0 || rows_ == 0; }
  /// The cell (column, row), both from 1; the caller keeps them inside the map.
  std::int32_t& operator()(int column, int row) { return cells_[Index(column, row)]; }
  std::int32_t operator()(int column, int row) const { return cells_[Index(column, row)]; }
  bool operator==(const LevelMap& other) const = default;

 private:
  std::size_t Index(int column, int row) const {
    return static_cast<std::size_t>(column - 1) * static_cast<std::size_t>(rows_) +
           static_cast<std::size_t>(row - 1);
  }
  int columns_ = 0;
  int rows_ = 0;
  std::vector<std::int32_t> cells_;
};

/// The built-in block of the forty levels: 40 * 1024 bytes, level 1 first, each level 32 rows of
/// 32 bytes from the top row, each row from the left.
std::span<const std::uint8_t> LEVEL_BLOCK();

/// Cuts level `level` out of LEVEL_BLOCK (or the block given to UseLevelBlock) into map: true and a
/// 32 by 32 map; false and map untouched when the block holds no full level of that number.
bool LoadLevelMap(int level, LevelMap& map);
/// From now on LoadLevelMap cuts levels out of `block`, laid out as LEVEL_BLOCK, instead of the
/// built-in block: for tools that measure levels not yet built in. An empty span goes back to the
/// built-in block. The bytes must stay alive while they are in use.
void UseLevelBlock(std::span<const std::uint8_t> block);
/// The same cut out of any block laid out as LEVEL_BLOCK (for tools and fuzzing).
bool LoadLevelMapFrom(std::span<const std::uint8_t> block, int level, LevelMap& map);
/// Whether the cell lies inside current_map (an empty map has no cell inside).
bool IsInsideMap(int column, int row);
/// The cell of a canvas pixel: column = (x + 10) div 20 + 1, row likewise. False, with column and
/// row both 1, when that cell lies outside current_map.
bool PixelToCell(int x, int y, int& column, int& row);
/// The top-left pixel of a cell: ((column - 1) * 20, (row - 1) * 20). No bounds test.
void CellToPixel(int column, int row, int& x, int& y);
