// The level reader over any block: the first byte picks the level (-1 to 6), the rest is the block.
// A level that reads is the block's bytes, column by row; one that does not leaves the map alone.
// A map that reads is then drawn and played for a while: the terrain renderer and the mice (spawn,
// wander, grow, mate) must cope with any cell values on a full 32 by 32 map.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "level/game_state.h"
#include "level/level_map.h"
#include "mice/spawning.h"
#include "platform/bitmap/bitmap.h"
#include "platform/headless/headless_platform.h"
#include "platform/system/properties.h"
#include "shell/game.h"
#include "shell/shell.h"
#include "terrain/render_terrain.h"

namespace {

HeadlessHost* g_host = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_host = new HeadlessHost();
  g_host->system().SetSeed(1);
  g_host->Install();
  OpenMainWindow();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int level = data[0] % 8 - 1;
  const std::span<const std::uint8_t> block(data + 1, size - 1);
  LevelMap map(3, 2);
  map(2, 2) = 9;
  const LevelMap before = map;
  const bool ok = LoadLevelMapFrom(block, level, map);
  const bool full = level >= 1 && block.size() >= static_cast<std::size_t>(level) * LEVEL_SIZE_BYTES;
  if (ok != full) std::abort();
  if (!ok) {
    if (!(map == before)) std::abort();
    return 0;
  }
  if (map.Columns() != MAP_COLUMNS || map.Rows() != MAP_ROWS) std::abort();
  const std::size_t start = static_cast<std::size_t>(level - 1) * LEVEL_SIZE_BYTES;
  for (int row = 1; row <= MAP_ROWS; ++row) {
    for (int column = 1; column <= MAP_COLUMNS; ++column) {
      if (map(column, row) != block[start + static_cast<std::size_t>((row - 1) * MAP_COLUMNS + column - 1)]) {
        std::abort();
      }
    }
  }

  // Drawn and played as a level of the grass theme, raw cell values and all.
  g_host->system().SetSeed(data[0]);
  g_host->system().SeedRandom();
  EnterScreen(0);
  g_host->canvas().DestroyAllObjects();
  current_map = map;
  current_level = 1;
  WriteProperty(PROP_TAG, std::string());
  Bitmap ground, walls, overlay;
  if (!RenderTerrain(map, ground, walls, overlay, level % 4)) std::abort();
  if (BitmapWidth(ground) != 640 || BitmapHeight(overlay) != 640) std::abort();
  int placed = 0;
  for (int row = 1; row <= MAP_ROWS && placed < 12; row += 3) {
    for (int column = 1; column <= MAP_COLUMNS && placed < 12; column += 5) {
      if (map(column, row) == CELL_FLOOR) {
        SpawnYoungMouse(column, row, placed % 2 == 0 ? 0 : 1500);
        ++placed;
      }
    }
  }
  g_host->Run(12000);
  g_host->system().ClearRecords();
  EnterScreen(0);
  return 0;
}
