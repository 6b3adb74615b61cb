#include "level/level_map.h"

#include "level/game_state.h"
#include "platform/assets/assets.h"

#include <cstddef>
#include <utility>

LevelMap::LevelMap(int columns, int rows)
    : columns_(columns > 0 && rows > 0 ? columns : 0),
      rows_(columns > 0 && rows > 0 ? rows : 0),
      cells_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), CELL_FLOOR) {}

namespace {
/// The block given to UseLevelBlock; empty: the built-in one.
std::span<const std::uint8_t> level_block_in_use;
}  // namespace

std::span<const std::uint8_t> LEVEL_BLOCK() { return AssetBytes("levels.bin"); }

bool LoadLevelMap(int level, LevelMap& map) {
  return LoadLevelMapFrom(level_block_in_use.empty() ? LEVEL_BLOCK() : level_block_in_use, level, map);
}

void UseLevelBlock(std::span<const std::uint8_t> block) { level_block_in_use = block; }

bool LoadLevelMapFrom(std::span<const std::uint8_t> block, int level, LevelMap& map) {
  // Levels below 1 have no slice: the first level starts at offset 0 and nothing lies before it.
  if (level < 1) return false;
  const std::size_t start = static_cast<std::size_t>(level - 1) * LEVEL_SIZE_BYTES;
  // A slice that reaches past the end of the block comes back short or empty: no full level.
  if (start >= block.size() || block.size() - start < LEVEL_SIZE_BYTES) return false;
  const std::span<const std::uint8_t> slice = block.subspan(start, LEVEL_SIZE_BYTES);

  LevelMap loaded(MAP_COLUMNS, MAP_ROWS);
  for (int row = 1; row <= MAP_ROWS; ++row) {
    for (int column = 1; column <= MAP_COLUMNS; ++column) {
      const std::size_t offset = static_cast<std::size_t>((row - 1) * MAP_COLUMNS + (column - 1));
      loaded(column, row) = static_cast<std::int32_t>(slice[offset]);
    }
  }
  map = std::move(loaded);
  return true;
}

bool IsInsideMap(int column, int row) {
  return column >= 1 && column <= current_map.Columns() && row >= 1 && row <= current_map.Rows();
}

bool PixelToCell(int x, int y, int& column, int& row) {
  // The quotient drops its fraction, so it rounds toward zero: x from -19 to 19 all give 0 before
  // the shift of 10. No caller passes a position further left than -10.
  const int candidate_column = (x + 10) / CELL_PIXELS + 1;
  const int candidate_row = (y + 10) / CELL_PIXELS + 1;
  if (IsInsideMap(candidate_column, candidate_row)) {
    column = candidate_column;
    row = candidate_row;
    return true;
  }
  column = 1;
  row = 1;
  return false;
}

void CellToPixel(int column, int row, int& x, int& y) {
  x = (column - 1) * CELL_PIXELS;
  y = (row - 1) * CELL_PIXELS;
}
