// The terrain: which tile lands in which quarter, the mouths of the tunnels, the random draws and
// their order, the three layers of whole levels, and the 85 built-in pictures themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "level/game_state.h"
#include "level/level_map.h"
#include "platform/assets/assets.h"
#include "platform/bitmap/bitmap.h"
#include "platform/headless/headless_platform.h"
#include "terrain/render_terrain.h"
#include "terrain/tile_sets.h"
#include "tools/terrain_art/terrain_art.h"

namespace {

constexpr std::uint32_t MAGENTA = 0xFF00FF;
constexpr int GRASS = 0;

/// A map from rows of text, the top row first: '#' wall, '.' floor, 'o' tunnel, a digit its value.
LevelMap MapFrom(const std::vector<std::string>& rows) {
  LevelMap map(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int r = 1; r <= map.Rows(); ++r) {
    for (int c = 1; c <= map.Columns(); ++c) {
      const char ch = rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
      map(c, r) = ch == '#' ? CELL_WALL : ch == '.' ? CELL_FLOOR : ch == 'o' ? CELL_TUNNEL : ch - '0';
    }
  }
  return map;
}

Bitmap Load(std::span<const std::uint8_t> bytes) {
  Bitmap b;
  EXPECT_TRUE(LoadBitmapFromBytes(b, bytes));
  return b;
}

/// Whether the w by h block at (x, y) of a equals the block at (sx, sy) of b.
bool SameBlock(const Bitmap& a, int x, int y, const Bitmap& b, int sx, int sy, int w, int h) {
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      if (a.pixels[static_cast<std::size_t>((y + j) * a.width + x + i)] !=
          b.pixels[static_cast<std::size_t>((sy + j) * b.width + sx + i)]) {
        return false;
      }
    }
  }
  return true;
}

bool AllMagenta(const Bitmap& a, int x, int y, int w, int h) {
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      if (a.pixels[static_cast<std::size_t>((y + j) * a.width + x + i)] != MAGENTA) return false;
    }
  }
  return true;
}

/// Renders maps with a scripted random source and tells which tile lies where.
class TerrainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.Install();
    host_.system().KeepDrawLog(true);
    for (int i = 1; i <= TILE_COUNT; ++i) tiles_[static_cast<std::size_t>(i)] = Load(TilePicture(GRASS, i));
  }
  void TearDown() override { current_map = LevelMap(); }

  /// Draws `map` (also made the current map) with the random numbers `script` first.
  void Render(const LevelMap& map, std::vector<int> script = {}, int theme = GRASS) {
    current_map = map;
    host_.system().ScriptRandom(std::move(script));
    host_.system().ClearDraws();
    ASSERT_TRUE(RenderTerrain(map, ground_, walls_, overlay_, theme));
  }

  /// The edge or corner tile (1 to 12) in quarter q (0 NW, 1 NE, 2 SW, 3 SE) of a cell of `layer`;
  /// 0 when the quarter still shows what pass 1 left there: surface `surface` or magenta.
  int QuarterTile(const Bitmap& layer, int column, int row, int q, int surface) const {
    const int x = (column - 1) * 20 + (q % 2) * 10, y = (row - 1) * 20 + (q / 2) * 10;
    int found = -1;
    for (int t = 1; t <= 12; ++t) {
      if (SameBlock(layer, x, y, tiles_[static_cast<std::size_t>(t)], 0, 0, 10, 10)) {
        EXPECT_EQ(found, -1) << "two tiles match";
        found = t;
      }
    }
    if (found > 0) return found;
    if (surface == 0 ? AllMagenta(layer, x, y, 10, 10)
                     : SameBlock(layer, x, y, tiles_[static_cast<std::size_t>(surface)], (q % 2) * 10,
                                 (q / 2) * 10, 10, 10)) {
      return 0;
    }
    return -1;
  }

  std::array<int, 4> Quarters(const Bitmap& layer, int column, int row, int surface) const {
    return {QuarterTile(layer, column, row, 0, surface), QuarterTile(layer, column, row, 1, surface),
            QuarterTile(layer, column, row, 2, surface), QuarterTile(layer, column, row, 3, surface)};
  }

  bool CellIs(const Bitmap& layer, int column, int row, int tile, int sx = 0) const {
    return SameBlock(layer, (column - 1) * 20, (row - 1) * 20, tiles_[static_cast<std::size_t>(tile)], sx, 0,
                     20, 20);
  }

  HeadlessHost host_;
  std::array<Bitmap, TILE_COUNT + 1> tiles_;
  Bitmap ground_, walls_, overlay_;
};

/// Pass 1 draws for a 3 by 3 map: every wall gets surface 14, every other cell floor 0.
std::vector<int> Pass1(const LevelMap& map, std::vector<int> then = {}) {
  std::vector<int> script;
  for (int r = 1; r <= map.Rows(); ++r) {
    for (int c = 1; c <= map.Columns(); ++c) script.push_back(map(c, r) == CELL_WALL ? TILE_SURFACE_1 : 0);
  }
  script.insert(script.end(), then.begin(), then.end());
  return script;
}

TEST_F(TerrainTest, TheGrassQuartersCanBeToldApart) {
  // The tests below identify tiles by their pixels; that needs no two alike, nor one like a
  // quarter of a surface.
  for (int a = 1; a <= 12; ++a) {
    for (int b = a + 1; b <= 12; ++b) {
      EXPECT_FALSE(SameBlock(tiles_[static_cast<std::size_t>(a)], 0, 0, tiles_[static_cast<std::size_t>(b)],
                             0, 0, 10, 10))
          << a << " " << b;
    }
    for (int q = 0; q < 4; ++q) {
      EXPECT_FALSE(SameBlock(tiles_[static_cast<std::size_t>(a)], 0, 0, tiles_[TILE_SURFACE_1], (q % 2) * 10,
                             (q / 2) * 10, 10, 10));
    }
  }
}

struct WallCase {
  const char* what;
  std::vector<std::string> rows;  ///< 3 by 3; the cell looked at is the centre
  std::array<int, 4> quarters;    ///< NW, NE, SW, SE; 0 keeps the surface
};

TEST_F(TerrainTest, WallQuartersFollowTheFloorAround) {
  const std::vector<WallCase> cases = {
      {"floor all round",
       {"...", ".#.", "..."},
       {TILE_OUTER_NW, TILE_OUTER_NE, TILE_OUTER_SW, TILE_OUTER_SE}},
      {"floor to the north", {"#.#", "###", "###"}, {TILE_EDGE_N, TILE_EDGE_N, 0, 0}},
      {"floor to the south", {"###", "###", "#.#"}, {0, 0, TILE_EDGE_S, TILE_EDGE_S}},
      {"floor to the east", {"###", "##.", "###"}, {0, TILE_EDGE_E, 0, TILE_EDGE_E}},
      {"floor north and west", {"#.#", ".##", "###"}, {TILE_EDGE_N, TILE_EDGE_N, TILE_EDGE_W, 0}},
      {"floor north, west and north-west",
       {"..#", ".##", "###"},
       {TILE_OUTER_NW, TILE_EDGE_N, TILE_EDGE_W, 0}},
      {"north and south: the north band wins above",
       {"#.#", "###", "#.#"},
       {TILE_EDGE_N, TILE_EDGE_N, TILE_EDGE_S, TILE_EDGE_S}},
      {"west and south: the west band wins below",
       {"###", ".##", "#.#"},
       {TILE_EDGE_W, 0, TILE_EDGE_W, TILE_EDGE_S}},
      {"floor only north-east", {"##.", "###", "###"}, {0, TILE_INNER_NE, 0, 0}},
      {"floor only north-west", {".##", "###", "###"}, {TILE_INNER_NW, 0, 0, 0}},
      {"floor only south-west", {"###", "###", ".##"}, {0, 0, TILE_INNER_SW, 0}},
      {"floor only south-east", {"###", "###", "##."}, {0, 0, 0, TILE_INNER_SE}},
      {"the diagonal alone with a side: the side's band",
       {"#..", "###", "###"},
       {TILE_EDGE_N, TILE_EDGE_N, 0, 0}},
      {"a tunnel is not floor", {"#o#", "o#o", "#o#"}, {0, 0, 0, 0}},
      {"an unknown value is not floor", {"575", "7#7", "575"}, {0, 0, 0, 0}},
  };
  for (const WallCase& c : cases) {
    SCOPED_TRACE(c.what);
    const LevelMap map = MapFrom(c.rows);
    // Walled all round but for tunnels or strange values, a cell would draw 1..32665: 11 draws nothing.
    Render(map, Pass1(map, std::vector<int>(9, 11)));
    EXPECT_EQ(Quarters(walls_, 2, 2, TILE_SURFACE_1), c.quarters);
  }
}

TEST_F(TerrainTest, WallWalledAllRoundGetsADecorationOnAMultipleOfTen) {
  // A 3 by 3 block of walls: the outside counts as wall, so every cell, the outer ring included,
  // is walled all round and draws 1..32665; a multiple of 10 draws a decoration 18..21 next.
  const LevelMap map = MapFrom({"###", "###", "###"});
  Render(map,
         Pass1(map, {10, TILE_DECOR_3, 11, 9, 1, 32660, TILE_DECOR_1, 32665, 21, 20, TILE_DECOR_4, 32661}));
  const std::array<int, 9> expected = {TILE_DECOR_3,   TILE_SURFACE_1, TILE_SURFACE_1,
                                       TILE_SURFACE_1, TILE_DECOR_1,   TILE_SURFACE_1,
                                       TILE_SURFACE_1, TILE_DECOR_4,   TILE_SURFACE_1};
  for (int i = 0; i < 9; ++i) {
    EXPECT_TRUE(CellIs(walls_, 1 + i % 3, 1 + i / 3, expected[static_cast<std::size_t>(i)])) << "cell " << i;
  }
  EXPECT_EQ(host_.system().ScriptedLeft(), 0u);
  EXPECT_EQ(host_.system().Draws().size(), 9u + 9u + 3u);
}

struct TunnelCase {
  const char* what;
  std::vector<std::string> rows;
  int mouth;                    ///< offset of the mouth block, or -1 for quarter tiles
  std::array<int, 4> quarters;  ///< when no mouth; 0 leaves magenta
};

TEST_F(TerrainTest, TunnelCoversAndMouths) {
  const std::vector<TunnelCase> cases = {
      {"floor north and south: north wins", {"#.#", "#o#", "#.#"}, 0, {}},
      {"floor south only", {"###", "#o#", "#.#"}, 20, {}},
      {"floor west and east: west before east", {"###", ".o.", "###"}, 40, {}},
      {"floor east only", {"###", "#o.", "###"}, 60, {}},
      {"floor all round", {"...", ".o.", "..."}, 0, {}},
      {"floor at a diagonal is no mouth",
       {".#.", "#o#", ".#."},
       -1,
       {TILE_EDGE_N, TILE_EDGE_N, TILE_EDGE_W, TILE_EDGE_E}},
      {"horizontal run", {"###", "ooo", "###"}, -1, {TILE_EDGE_N, TILE_EDGE_N, TILE_EDGE_S, TILE_EDGE_S}},
      {"vertical run", {"#o#", "#o#", "#o#"}, -1, {TILE_EDGE_W, TILE_EDGE_E, TILE_EDGE_W, TILE_EDGE_E}},
      {"bend from west to south",
       {"###", "oo#", "#o#"},
       -1,
       {TILE_EDGE_N, TILE_OUTER_NE, TILE_INNER_SW, TILE_EDGE_E}},
      {"crossing", {"#o#", "ooo", "#o#"}, -1, {TILE_INNER_NW, TILE_INNER_NE, TILE_INNER_SW, TILE_INNER_SE}},
      {"a lone tunnel cell",
       {"###", "#o#", "###"},
       -1,
       {TILE_OUTER_NW, TILE_OUTER_NE, TILE_OUTER_SW, TILE_OUTER_SE}},
  };
  for (const TunnelCase& c : cases) {
    SCOPED_TRACE(c.what);
    const LevelMap map = MapFrom(c.rows);
    Render(map, Pass1(map, std::vector<int>(9, 11)));
    if (c.mouth >= 0) {
      EXPECT_TRUE(CellIs(overlay_, 2, 2, TILE_MOUTHS, c.mouth));
    } else {
      EXPECT_EQ(Quarters(overlay_, 2, 2, 0), c.quarters);
    }
    // Under the tunnel: floor variant 0 on the ground, nothing on the walls.
    EXPECT_TRUE(SameBlock(ground_, 20, 20, Load(GROUND_STRIP()), 0, 0, 20, 20));
    EXPECT_TRUE(AllMagenta(walls_, 20, 20, 20, 20));
  }
}

TEST_F(TerrainTest, MapOutsideCountsAsWallForTunnels) {
  // A tunnel cell in a 1 by 1 map: everything around it is outside, marked like a wall.
  const LevelMap map = MapFrom({"o"});
  Render(map, {2});
  EXPECT_EQ(Quarters(overlay_, 1, 1, 0),
            (std::array<int, 4>{TILE_OUTER_NW, TILE_OUTER_NE, TILE_OUTER_SW, TILE_OUTER_SE}));
  EXPECT_TRUE(SameBlock(ground_, 0, 0, Load(GROUND_STRIP()), 40, 0, 20, 20));
}

TEST_F(TerrainTest, NeighboursAreBoundedByTheCurrentMap) {
  // The values come from the map drawn, the bounds from current_map. With current_map empty,
  // every neighbour lies outside, so a lone wall counts as walled all round.
  const LevelMap map = MapFrom({"...", ".#.", "..."});
  current_map = LevelMap();
  host_.system().ScriptRandom(Pass1(map, {10, TILE_DECOR_2}));
  host_.system().ClearDraws();
  ASSERT_TRUE(RenderTerrain(map, ground_, walls_, overlay_, GRASS));
  EXPECT_TRUE(CellIs(walls_, 2, 2, TILE_DECOR_2));

  // Same bounds, other contents: the map drawn decides the tiles.
  current_map = MapFrom({"###", "###", "###"});
  host_.system().ScriptRandom(Pass1(map));
  ASSERT_TRUE(RenderTerrain(map, ground_, walls_, overlay_, GRASS));
  EXPECT_EQ(Quarters(walls_, 2, 2, TILE_SURFACE_1),
            (std::array<int, 4>{TILE_OUTER_NW, TILE_OUTER_NE, TILE_OUTER_SW, TILE_OUTER_SE}));
}

TEST_F(TerrainTest, DrawsComeInTheirOrderAndRanges) {
  // Row by row: pass 1 gives every cell one draw, pass 2 one per wall walled all round and a
  // second one when that is a multiple of 10. Here only (1,1) and (2,1) are walled all round: the
  // others touch the floor at (4,2) or the tunnel at (2,3).
  const LevelMap map = MapFrom({"####", "###.", "#o##"});
  Render(map, {14, 15, 16, 17, 14, 15, 16, 3, 17, 2, 14, 15, 20, TILE_DECOR_4, 7});
  const std::pair<int, int> floor{0, 3}, surface{14, 17}, decor_draw{1, 32665}, decor{18, 21};
  const std::vector<std::pair<int, int>> expected = {
      surface, surface, surface, surface, surface,    surface, surface,    floor,
      surface, floor,   surface, surface, decor_draw, decor,   decor_draw,
  };
  EXPECT_EQ(host_.system().Draws(), expected);
  EXPECT_TRUE(CellIs(walls_, 1, 1, TILE_DECOR_4));
  EXPECT_TRUE(CellIs(walls_, 2, 1, TILE_SURFACE_2));
  EXPECT_TRUE(CellIs(walls_, 2, 2, TILE_SURFACE_2));  // beside the tunnel: no bevel
  const Bitmap strip = Load(GROUND_STRIP());
  EXPECT_TRUE(SameBlock(ground_, 60, 20, strip, 60, 0, 20, 20));  // (4,2) drew 3
  EXPECT_TRUE(SameBlock(ground_, 20, 40, strip, 40, 0, 20, 20));  // (2,3) drew 2
}

TEST_F(TerrainTest, LayersTakeTheMapsSizeAndFormat) {
  const LevelMap map = MapFrom({"#.#", "o.#"});
  Render(map);
  for (const Bitmap* layer : {&ground_, &walls_, &overlay_}) {
    EXPECT_EQ(BitmapWidth(*layer), 60);
    EXPECT_EQ(BitmapHeight(*layer), 40);
    EXPECT_EQ(BitmapFormat(*layer), 4);
  }
}

TEST_F(TerrainTest, AMapWithoutCellsDrawsNothing) {
  ASSERT_TRUE(CreateBlankBitmap(ground_, 2, 2, 4, 0x123456));
  current_map = LevelMap();
  host_.system().ClearDraws();
  EXPECT_FALSE(RenderTerrain(LevelMap(), ground_, walls_, overlay_, GRASS));
  EXPECT_FALSE(RenderTerrain(LevelMap(0, 5), ground_, walls_, overlay_, GRASS));
  EXPECT_EQ(BitmapWidth(ground_), 2);  // no layer created: what the caller had stays
  EXPECT_EQ(BitmapWidth(walls_), 0);
  EXPECT_EQ(BitmapWidth(overlay_), 0);
  EXPECT_TRUE(host_.system().Draws().empty());
}

TEST_F(TerrainTest, AThemeOutsideTheFourDrawsOnlyTheFloor) {
  // Both passes still run and draw the same numbers; only the floor strip has pictures.
  const LevelMap map = MapFrom({"#.##", "####", "#o##"});
  host_.system().SetSeed(7);
  host_.system().SeedRandom();
  Render(map, {}, GRASS);
  const std::vector<std::pair<int, int>> grass_draws = host_.system().Draws();
  host_.system().SeedRandom();
  Render(map, {}, 4);
  EXPECT_EQ(host_.system().Draws(), grass_draws);
  EXPECT_TRUE(AllMagenta(walls_, 0, 0, 80, 60));
  EXPECT_TRUE(AllMagenta(overlay_, 0, 0, 80, 60));
  EXPECT_FALSE(AllMagenta(ground_, 20, 0, 20, 20));
  EXPECT_FALSE(AllMagenta(ground_, 20, 40, 20, 20));
}

/// Level 1 as the game ships it; the built-in block when it is there.
LevelMap LevelOne() {
  LevelMap map;
  if (LoadLevelMap(1, map)) return map;
  return MapFrom({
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
  });
}

TEST_F(TerrainTest, WholeLevelLayersInEveryTheme) {
  // Level 1 in all four themes, every other built-in level in its own.
  std::vector<std::pair<LevelMap, int>> cases;
  for (int theme = 0; theme < 4; ++theme) cases.emplace_back(LevelOne(), theme);
  for (int level = 2; level <= LEVEL_COUNT; ++level) {
    LevelMap map;
    if (LoadLevelMap(level, map)) cases.emplace_back(map, (level - 1) / 10);
  }
  for (std::size_t m = 0; m < cases.size(); ++m) {
    const auto& [map, theme] = cases[m];
    SCOPED_TRACE("case " + std::to_string(m) + " theme " + std::to_string(theme));
    host_.system().SetSeed(static_cast<std::uint32_t>(m + 1));
    Render(map, {}, theme);
    ASSERT_EQ(BitmapWidth(ground_), 640);
    for (int r = 1; r <= map.Rows(); ++r) {
      for (int c = 1; c <= map.Columns(); ++c) {
        const int x = (c - 1) * 20, y = (r - 1) * 20;
        const bool wall = map(c, r) == CELL_WALL;
        // The ground is empty exactly under the walls, the walls exactly elsewhere, and the
        // overlay holds pixels only over tunnels.
        bool ground_magenta = false, walls_magenta = false, overlay_any = false;
        for (int j = 0; j < 20; ++j) {
          for (int i = 0; i < 20; ++i) {
            const std::size_t at = static_cast<std::size_t>((y + j) * 640 + x + i);
            ground_magenta = ground_magenta || ground_.pixels[at] == MAGENTA;
            walls_magenta = walls_magenta || walls_.pixels[at] == MAGENTA;
            overlay_any = overlay_any || overlay_.pixels[at] != MAGENTA;
          }
        }
        ASSERT_EQ(AllMagenta(ground_, x, y, 20, 20), wall) << c << "," << r;
        ASSERT_EQ(ground_magenta, wall) << c << "," << r;
        ASSERT_EQ(walls_magenta, !wall) << c << "," << r;
        ASSERT_EQ(AllMagenta(walls_, x, y, 20, 20), !wall) << c << "," << r;
        if (overlay_any) {
          ASSERT_EQ(map(c, r), CELL_TUNNEL) << c << "," << r;
        }
      }
    }
  }
}

// ---- the pictures ------------------------------------------------------------------------------

std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

constexpr std::array<std::uint32_t, 16> STANDARD_16 = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
    0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

struct Header {
  int width, height, bits, colours;
  std::uint32_t offset;
};

/// Checks the parts of a picture's file every tile shares, and returns its header.
Header CheckFile(std::span<const std::uint8_t> b) {
  Header h{};
  EXPECT_GE(b.size(), 54u);
  if (b.size() < 54) return h;
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(U32(b, 2), b.size());
  EXPECT_EQ(U32(b, 14), 40u);                                // BITMAPINFOHEADER
  EXPECT_EQ(b[26] | b[27] << 8, 1);                          // planes
  EXPECT_EQ(U32(b, 30), 0u);                                 // uncompressed
  EXPECT_LT(static_cast<std::int32_t>(U32(b, 22)), 0x8000);  // positive height: bottom-up
  h.width = static_cast<int>(U32(b, 18));
  h.height = static_cast<int>(U32(b, 22));
  h.bits = b[28] | b[29] << 8;
  h.colours = static_cast<int>(U32(b, 46));
  h.offset = U32(b, 10);
  EXPECT_EQ(h.offset, 54u + 4u * static_cast<std::uint32_t>(h.colours == 0 ? 1 << h.bits : h.colours));
  return h;
}

TEST(TerrainArt, FloorStripIsAn8BitGreyFloorWithSingleBlackPixels) {
  const std::span<const std::uint8_t> bytes = GROUND_STRIP();
  const Header h = CheckFile(bytes);
  EXPECT_EQ(h.width, 80);
  EXPECT_EQ(h.height, 20);
  EXPECT_EQ(h.bits, 8);
  EXPECT_TRUE(h.colours == 256 || h.colours == 0);
  const Bitmap strip = Load(bytes);
  std::array<std::vector<std::uint32_t>, 4> variants;
  for (int v = 0; v < 4; ++v) {
    int black = 0;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) {
        const std::uint32_t p = strip.pixels[static_cast<std::size_t>(y * 80 + v * 20 + x)];
        variants[static_cast<std::size_t>(v)].push_back(p);
        ASSERT_TRUE(p == 0x646464 || p == 0) << std::hex << p;
        if (p != 0) continue;
        ++black;
        // Single pixels: no black neighbour, within the variant or across into the next cell.
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            if ((dx != 0 || dy != 0)) {
              const int nx = (x + dx + 20) % 20, ny = (y + dy + 20) % 20;
              EXPECT_NE(strip.pixels[static_cast<std::size_t>(ny * 80 + v * 20 + nx)], 0u)
                  << v << ":" << x << "," << y;
            }
          }
        }
      }
    }
    EXPECT_GE(black, 28) << v;  // about one pixel in ten
    EXPECT_LE(black, 52) << v;
  }
  for (int a = 0; a < 4; ++a) {
    for (int b = a + 1; b < 4; ++b)
      EXPECT_NE(variants[static_cast<std::size_t>(a)], variants[static_cast<std::size_t>(b)]);
  }
}

TEST(TerrainArt, TilesAre4BitWithTheStandardTableInTheirSizes) {
  for (int theme = 0; theme < TILE_THEME_COUNT; ++theme) {
    for (int tile = 1; tile <= TILE_COUNT; ++tile) {
      SCOPED_TRACE(TilePicturePath(theme, tile));
      const std::span<const std::uint8_t> bytes = TilePicture(theme, tile);
      const Header h = CheckFile(bytes);
      const int w = tile <= 12 ? 10 : tile == 13 ? 80 : 20;
      const int hh = tile <= 12 ? 10 : 20;
      EXPECT_EQ(h.width, w);
      EXPECT_EQ(h.height, hh);
      EXPECT_EQ(h.bits, 4);
      EXPECT_TRUE(h.colours == 16 || h.colours == 0);
      for (std::size_t i = 0; i < 16 && bytes.size() >= 54 + 64; ++i) {
        const std::size_t at = 54 + i * 4;
        EXPECT_EQ(static_cast<std::uint32_t>(bytes[at + 2] << 16 | bytes[at + 1] << 8 | bytes[at]),
                  STANDARD_16[i])
            << i;
      }
      const Bitmap b = Load(bytes);
      if (tile != TILE_MOUTHS) {
        for (const std::uint32_t p : b.pixels) ASSERT_NE(p, MAGENTA);
      }
    }
  }
}

TEST(TerrainArt, MagentaOnlyInTheFourHalfDiscHoles) {
  // Offsets 0, 20, 40, 60: the hole against the top, bottom, left and right edge.
  struct Hole {
    double cx, cy;  ///< centre of the half-disc, on the edge
    bool checkered;
  };
  const std::array<Hole, 4> holes = {{{9.5, 0, false}, {9.5, 19, true}, {0, 9.5, false}, {19, 9.5, true}}};
  for (int theme = 0; theme < TILE_THEME_COUNT; ++theme) {
    const Bitmap mouths = Load(TilePicture(theme, TILE_MOUTHS));
    ASSERT_EQ(mouths.width, 80);
    for (int block = 0; block < 4; ++block) {
      SCOPED_TRACE("theme " + std::to_string(theme) + " block " + std::to_string(block));
      const Hole& hole = holes[static_cast<std::size_t>(block)];
      int min_x = 99, max_x = -1, min_y = 99, max_y = -1, magenta = 0, black_rim = 0, checker_pairs = 0;
      const auto at = [&](int x, int y) {
        return x < 0 || y < 0 || x >= 20 || y >= 20
                   ? 1u
                   : mouths.pixels[static_cast<std::size_t>(y * 80 + block * 20 + x)];
      };
      for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
          const std::uint32_t p = mouths.pixels[static_cast<std::size_t>(y * 80 + block * 20 + x)];
          const double d2 = (x - hole.cx) * (x - hole.cx) + (y - hole.cy) * (y - hole.cy);
          if (p == MAGENTA) {
            ++magenta;
            EXPECT_LE(d2, 10.0 * 10.0) << x << "," << y;  // nowhere but in the hole
            min_x = std::min(min_x, x), max_x = std::max(max_x, x);
            min_y = std::min(min_y, y), max_y = std::max(max_y, y);
            if (at(x + 1, y) == 0 && at(x, y + 1) == 0) ++checker_pairs;
          } else if (p == 0 && (at(x + 1, y) == MAGENTA || at(x - 1, y) == MAGENTA ||
                                at(x, y + 1) == MAGENTA || at(x, y - 1) == MAGENTA)) {
            ++black_rim;
          }
        }
      }
      const bool vertical_edge = block >= 2;
      const int across = vertical_edge ? max_y - min_y + 1 : max_x - min_x + 1;
      const int deep = vertical_edge ? max_x - min_x + 1 : max_y - min_y + 1;
      EXPECT_GE(across, 16);
      EXPECT_LE(across, 18);
      EXPECT_GE(deep, 8);
      EXPECT_LE(deep, 9);
      // Against its own edge and centred on it.
      const std::array<bool, 4> touches = {min_y == 0, max_y == 19, min_x == 0, max_x == 19};
      EXPECT_TRUE(touches[static_cast<std::size_t>(block)]);
      const double centre = vertical_edge ? (min_y + max_y) / 2.0 : (min_x + max_x) / 2.0;
      EXPECT_NEAR(centre, 9.5, 1.0);
      if (hole.checkered) {
        EXPECT_GE(checker_pairs, 8);  // black and magenta alternate in its shade
        EXPECT_GE(black_rim, 20);
      } else {
        EXPECT_GE(black_rim, 1);  // a few specks on the rim, no shading
        EXPECT_LE(black_rim, 8);
        EXPECT_GE(magenta, 100);
      }
    }
  }
}

/// Mean brightness of a tile, 0 to 765.
double Brightness(const Bitmap& b) {
  double sum = 0;
  for (const std::uint32_t p : b.pixels) sum += (p >> 16 & 255) + (p >> 8 & 255) + (p & 255);
  return sum / static_cast<double>(b.pixels.size());
}

TEST(TerrainArt, LightFallsFromTheUpperLeft) {
  for (int theme = 0; theme < TILE_THEME_COUNT; ++theme) {
    SCOPED_TRACE(theme);
    const double n = Brightness(Load(TilePicture(theme, TILE_EDGE_N)));
    const double w = Brightness(Load(TilePicture(theme, TILE_EDGE_W)));
    const double e = Brightness(Load(TilePicture(theme, TILE_EDGE_E)));
    const double s = Brightness(Load(TilePicture(theme, TILE_EDGE_S)));
    EXPECT_GT(n, e);
    EXPECT_GT(n, s);
    EXPECT_GT(w, e);
    EXPECT_GT(w, s);
  }
  // Snow shows it plainest: white, silver, grey, black.
  const std::array<std::pair<int, std::uint32_t>, 4> snow = {
      {{TILE_EDGE_N, 0xFFFFFF}, {TILE_EDGE_W, 0xC0C0C0}, {TILE_EDGE_E, 0x808080}, {TILE_EDGE_S, 0x000000}}};
  for (const auto& [tile, colour] : snow) {
    for (const std::uint32_t p : Load(TilePicture(2, tile)).pixels) ASSERT_EQ(p, colour) << tile;
  }
}

TEST(TerrainArt, CornersAreCutFromTheBandsThatMeetThere) {
  struct Corner {
    int tile;
    bool main_diagonal;  ///< top-left to bottom-right; else top-right to bottom-left
    int upper, lower;    ///< the band above the diagonal and below it
  };
  const std::array<Corner, 8> corners = {{
      {TILE_OUTER_NW, true, TILE_EDGE_N, TILE_EDGE_W},
      {TILE_INNER_NW, true, TILE_EDGE_W, TILE_EDGE_N},
      {TILE_OUTER_NE, false, TILE_EDGE_N, TILE_EDGE_E},
      {TILE_INNER_NE, false, TILE_EDGE_E, TILE_EDGE_N},
      {TILE_OUTER_SW, false, TILE_EDGE_W, TILE_EDGE_S},
      {TILE_INNER_SW, false, TILE_EDGE_S, TILE_EDGE_W},
      {TILE_OUTER_SE, true, TILE_EDGE_E, TILE_EDGE_S},
      {TILE_INNER_SE, true, TILE_EDGE_S, TILE_EDGE_E},
  }};
  // Each half continues its band pixel for pixel, so a band runs on into the corners at its ends
  // without a seam; the diagonal itself may belong to either.
  for (int theme = 0; theme < TILE_THEME_COUNT; ++theme) {
    for (const Corner& c : corners) {
      SCOPED_TRACE("theme " + std::to_string(theme) + " tile " + std::to_string(c.tile));
      const Bitmap corner = Load(TilePicture(theme, c.tile));
      const Bitmap upper = Load(TilePicture(theme, c.upper));
      const Bitmap lower = Load(TilePicture(theme, c.lower));
      for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
          const std::size_t at = static_cast<std::size_t>(y * 10 + x);
          const int side = c.main_diagonal ? x - y : 9 - x - y;  // > 0 above the diagonal
          if (side > 0) {
            ASSERT_EQ(corner.pixels[at], upper.pixels[at]) << x << "," << y;
          } else if (side < 0) {
            ASSERT_EQ(corner.pixels[at], lower.pixels[at]) << x << "," << y;
          } else {
            ASSERT_TRUE(corner.pixels[at] == upper.pixels[at] || corner.pixels[at] == lower.pixels[at]);
          }
        }
      }
    }
  }
}

/// The number of 8-connected patches of the given colours in a picture.
int Patches(const Bitmap& b, const std::vector<std::uint32_t>& colours) {
  std::vector<int> seen(b.pixels.size(), 0);
  const auto wanted = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= b.width || y >= b.height) return false;
    return std::find(colours.begin(), colours.end(), b.pixels[static_cast<std::size_t>(y * b.width + x)]) !=
           colours.end();
  };
  int patches = 0;
  for (int start = 0; start < b.width * b.height; ++start) {
    if (seen[static_cast<std::size_t>(start)] != 0 || !wanted(start % b.width, start / b.width)) continue;
    ++patches;
    std::vector<int> stack = {start};
    seen[static_cast<std::size_t>(start)] = 1;
    while (!stack.empty()) {
      const int p = stack.back();
      stack.pop_back();
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int x = p % b.width + dx, y = p / b.width + dy;
          if (wanted(x, y) && seen[static_cast<std::size_t>(y * b.width + x)] == 0) {
            seen[static_cast<std::size_t>(y * b.width + x)] = 1;
            stack.push_back(y * b.width + x);
          }
        }
      }
    }
  }
  return patches;
}

TEST(TerrainArt, LavaSurfacesBurnWithOneFlameThenMore) {
  const std::vector<std::uint32_t> flame = {0xFFFF00, 0xFFFFFF};
  EXPECT_EQ(Patches(Load(TilePicture(3, TILE_SURFACE_1)), flame), 1);
  for (const int tile : {TILE_SURFACE_2, TILE_SURFACE_3, TILE_SURFACE_4}) {
    EXPECT_GE(Patches(Load(TilePicture(3, tile)), flame), 2) << tile;
  }
}

TEST(TerrainArt, TheGeneratorRedrawsTheCommittedFiles) {
  const std::vector<TerrainArtFile> files = DrawTerrainArt();
  ASSERT_EQ(files.size(), 85u);
  EXPECT_EQ(files[0].path, "terrain/ground_strip.bmp");
  const std::span<const std::uint8_t> strip = GROUND_STRIP();
  EXPECT_EQ(files[0].bytes, std::vector<std::uint8_t>(strip.begin(), strip.end()));
  for (int theme = 0; theme < TILE_THEME_COUNT; ++theme) {
    for (int tile = 1; tile <= TILE_COUNT; ++tile) {
      const TerrainArtFile& file = files[static_cast<std::size_t>(1 + theme * TILE_COUNT + tile - 1)];
      EXPECT_EQ(file.path, TilePicturePath(theme, tile));
      const std::span<const std::uint8_t> built_in = TilePicture(theme, tile);
      EXPECT_EQ(file.bytes, std::vector<std::uint8_t>(built_in.begin(), built_in.end())) << file.path;
    }
  }
}

}  // namespace
