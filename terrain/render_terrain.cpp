#include "terrain/render_terrain.h"

#include <array>

#include "level/level_map.h"
#include "platform/system/platform.h"
#include "terrain/tile_sets.h"

namespace {

/// The values around a cell, k = 1 to 8 (index 0 unused): NW, N, NE, W, E, SW, S, SE.
using NeighbourFlags = std::array<int, 9>;

enum Neighbour : int { NB_NW = 1, NB_N = 2, NB_NE = 3, NB_W = 4, NB_E = 5, NB_SW = 6, NB_S = 7, NB_SE = 8 };

struct NeighbourStep {
  int dc, dr;
};
constexpr std::array<NeighbourStep, 9> NEIGHBOUR_STEPS = {{
    {0, 0},
    {-1, -1},
    {0, -1},
    {1, -1},
    {-1, 0},
    {1, 0},
    {-1, 1},
    {0, 1},
    {1, 1},
}};

/// One quarter of a cell: where it lies, which neighbours it looks at, and the tile of each rule.
struct QuarterRule {
  int x, y;                               ///< offset inside the cell, pixels
  int diagonal, first_side, second_side;  ///< neighbour numbers k
  int outer, first_edge, second_edge, inner;
};

// Taken in this order. The first side is N for the upper quarters and W or E for the lower ones,
// so where both sides are marked the upper quarters show the north band, never the south one.
constexpr std::array<QuarterRule, 4> QUARTER_RULES = {{
    {0, 0, NB_NW, NB_N, NB_W, TILE_OUTER_NW, TILE_EDGE_N, TILE_EDGE_W, TILE_INNER_NW},
    {10, 0, NB_NE, NB_N, NB_E, TILE_OUTER_NE, TILE_EDGE_N, TILE_EDGE_E, TILE_INNER_NE},
    {0, 10, NB_SW, NB_W, NB_S, TILE_OUTER_SW, TILE_EDGE_W, TILE_EDGE_S, TILE_INNER_SW},
    {10, 10, NB_SE, NB_E, NB_S, TILE_OUTER_SE, TILE_EDGE_E, TILE_EDGE_S, TILE_INNER_SE},
}};

/// Mouth covers: the first side with floor picks the 20 by 20 block of TILE_MOUTHS at this x.
struct MouthRule {
  int side;
  int offset;
};
constexpr std::array<MouthRule, 4> MOUTH_RULES = {{{NB_N, 0}, {NB_S, 20}, {NB_W, 40}, {NB_E, 60}}};

constexpr int TERRAIN_FORMAT = 4;
constexpr int DECOR_DRAW_MAX = 32665;  // not 32767: a multiple of 10 comes up 3266 times in 32665

/// Tiles 1 to 21 of a theme; index 0 unused.
using TileSet = std::array<Bitmap, TILE_COUNT + 1>;

/// Tile t of the set; an empty picture for a number the set does not hold, which draws nothing.
const Bitmap& Tile(const TileSet& tiles, int t) {
  static const Bitmap none;
  return t >= 1 && t <= TILE_COUNT ? tiles[static_cast<std::size_t>(t)] : none;
}

NeighbourFlags ReadNeighbours(const LevelMap& map, int column, int row) {
  NeighbourFlags flags{};
  for (int k = 1; k <= 8; ++k) {
    const int c = column + NEIGHBOUR_STEPS[static_cast<std::size_t>(k)].dc;
    const int r = row + NEIGHBOUR_STEPS[static_cast<std::size_t>(k)].dr;
    // IsInsideMap measures current_map; the value comes from the map being drawn. Should the two
    // ever differ in size, a cell beyond the drawn map counts as outside rather than being read.
    const bool inside = IsInsideMap(c, r) && c <= map.Columns() && r <= map.Rows();
    flags[static_cast<std::size_t>(k)] = inside ? map(c, r) : 1;
  }
  return flags;
}

/// Edge and corner tiles of one cell onto `layer`; a neighbour is marked when its flag is `marked`.
void DrawQuarters(const NeighbourFlags& flags, int marked, const TileSet& tiles, Bitmap& layer, int x,
                  int y) {
  const auto is_marked = [&](int k) { return flags[static_cast<std::size_t>(k)] == marked; };
  for (const QuarterRule& q : QUARTER_RULES) {
    int tile = 0;
    if (is_marked(q.diagonal) && is_marked(q.first_side) && is_marked(q.second_side)) {
      tile = q.outer;
    } else if (is_marked(q.first_side)) {
      tile = q.first_edge;
    } else if (is_marked(q.second_side)) {
      tile = q.second_edge;
    } else if (is_marked(q.diagonal)) {
      tile = q.inner;
    }
    if (tile != 0) {
      CopyBitmapRect(Tile(tiles, tile), 0, 0, TILE_QUARTER_PIXELS, TILE_QUARTER_PIXELS, layer, x + q.x,
                     y + q.y);
    }
  }
}

void DrawLayers(const LevelMap& map, const Bitmap& strip, const TileSet& tiles, Bitmap& ground, Bitmap& walls,
                Bitmap& overlay) {
  // Pass 1: one texture draw per cell, floor variants under everything that is not wall.
  for (int row = 1; row <= map.Rows(); ++row) {
    for (int column = 1; column <= map.Columns(); ++column) {
      int x = 0, y = 0;
      CellToPixel(column, row, x, y);
      if (map(column, row) != CELL_WALL) {
        const int s = RandomInt(0, 3);
        CopyBitmapRect(strip, s * CELL_PIXELS, 0, CELL_PIXELS, CELL_PIXELS, ground, x, y);
      } else {
        const int t = RandomInt(TILE_SURFACE_1, TILE_SURFACE_4);
        CopyBitmapRect(Tile(tiles, t), 0, 0, CELL_PIXELS, CELL_PIXELS, walls, x, y);
      }
    }
  }

  // Pass 2: bevels and decorations on the walls, covers on the overlay.
  for (int row = 1; row <= map.Rows(); ++row) {
    for (int column = 1; column <= map.Columns(); ++column) {
      const std::int32_t v = map(column, row);
      if (v == CELL_FLOOR) continue;
      const NeighbourFlags flags = ReadNeighbours(map, column, row);
      int x = 0, y = 0;
      CellToPixel(column, row, x, y);
      if (v == CELL_WALL) {
        bool walled_all_round = true;
        for (int k = 1; k <= 8; ++k)
          walled_all_round = walled_all_round && flags[static_cast<std::size_t>(k)] == 1;
        if (walled_all_round) {
          const int n = RandomInt(1, DECOR_DRAW_MAX);
          if (n % 10 < 1) {
            const int t = RandomInt(TILE_DECOR_1, TILE_DECOR_4);
            CopyBitmapRect(Tile(tiles, t), 0, 0, CELL_PIXELS, CELL_PIXELS, walls, x, y);
          }
        } else {
          DrawQuarters(flags, CELL_FLOOR, tiles, walls, x, y);
        }
      } else if (v == CELL_TUNNEL) {
        bool mouth = false;
        for (const MouthRule& m : MOUTH_RULES) {
          if (flags[static_cast<std::size_t>(m.side)] == CELL_FLOOR) {
            CopyBitmapRect(tiles[TILE_MOUTHS], m.offset, 0, CELL_PIXELS, CELL_PIXELS, overlay, x, y);
            mouth = true;
            break;
          }
        }
        // Over a tunnel the marked neighbour is a wall (or the outside): the cover is a raised strip.
        if (!mouth) DrawQuarters(flags, CELL_WALL, tiles, overlay, x, y);
      }
    }
  }
}

}  // namespace

bool RenderTerrain(const LevelMap& map, Bitmap& ground, Bitmap& walls, Bitmap& overlay, int theme) {
  Bitmap strip;
  TileSet tiles;
  bool drawn = false;
  if (map.Columns() != 0 && map.Rows() != 0) {
    CreateBlankBitmap(ground, map.Columns() * CELL_PIXELS, map.Rows() * CELL_PIXELS, TERRAIN_FORMAT,
                      TILE_TRANSPARENT);
    CreateBlankBitmap(walls, BitmapWidth(ground), BitmapHeight(ground), BitmapFormat(ground),
                      TILE_TRANSPARENT);
    CreateBlankBitmap(overlay, BitmapWidth(ground), BitmapHeight(ground), BitmapFormat(ground),
                      TILE_TRANSPARENT);
    LoadBitmapFromBytes(strip, GROUND_STRIP());
    if (theme >= 0 && theme < TILE_THEME_COUNT) {
      for (int i = 1; i <= TILE_COUNT; ++i)
        LoadBitmapFromBytes(tiles[static_cast<std::size_t>(i)], TilePicture(theme, i));
    }
    DrawLayers(map, strip, tiles, ground, walls, overlay);
    drawn = true;
  }
  ReleaseBitmap(strip);
  for (Bitmap& tile : tiles) ReleaseBitmap(tile);
  return drawn;
}
