#pragma once
// The pictures the terrain is drawn from: one floor strip shared by every theme, and for each theme
// a set of 21 tiles (BMP file images built into the program, under assets/terrain/).

#include <cstdint>
#include <span>
#include <string>

/// The tiles of a theme's set, by number. Edge and corner tiles are 10 by 10 quarters, the mouth
/// covers one 80 by 20 strip, surfaces and decorations 20 by 20.
enum TileNumber : int {
  TILE_EDGE_E = 1,      ///< east-facing slope band
  TILE_INNER_NE = 2,    ///< concave corner: east band from above meets north band from the right
  TILE_INNER_SE = 3,    ///< concave corner: south band from the right meets east band from below
  TILE_EDGE_W = 4,      ///< west-facing slope band
  TILE_INNER_NW = 5,    ///< concave corner: west band from above meets north band from the left
  TILE_INNER_SW = 6,    ///< concave corner: south band from the left meets west band from below
  TILE_EDGE_N = 7,      ///< north-facing slope band
  TILE_OUTER_NE = 8,    ///< convex corner: north band turning into east band
  TILE_OUTER_NW = 9,    ///< convex corner: north band turning into west band
  TILE_EDGE_S = 10,     ///< south-facing slope band
  TILE_OUTER_SE = 11,   ///< convex corner: east band turning into south band
  TILE_OUTER_SW = 12,   ///< convex corner: west band turning into south band
  TILE_MOUTHS = 13,     ///< four 20 by 20 tunnel-mouth covers at x = 0 (N), 20 (S), 40 (W), 60 (E)
  TILE_SURFACE_1 = 14,  ///< plain surface, four variants 14 to 17
  TILE_SURFACE_2 = 15,
  TILE_SURFACE_3 = 16,
  TILE_SURFACE_4 = 17,
  TILE_DECOR_1 = 18,  ///< a small object on the surface, four kinds 18 to 21
  TILE_DECOR_2 = 19,
  TILE_DECOR_3 = 20,
  TILE_DECOR_4 = 21,
};

inline constexpr int TILE_COUNT = 21;
inline constexpr int TILE_THEME_COUNT = 4;
/// Pixel side of the edge and corner tiles: a quarter of a cell.
inline constexpr int TILE_QUARTER_PIXELS = 10;
/// Pure magenta, the see-through colour of every terrain picture and layer (0xRRGGBB).
inline constexpr std::uint32_t TILE_TRANSPARENT = 0xFF00FF;

/// The floor strip: 80 by 20, four 20 by 20 floor variants side by side at x = 0, 20, 40, 60.
std::span<const std::uint8_t> GROUND_STRIP();
/// Where picture `tile` (1 to 21) of `theme` (0 to 3) lies under assets/, e.g.
/// "terrain/snow/tile_07.bmp"; empty outside those ranges.
std::string TilePicturePath(int theme, int tile);
/// The BMP bytes of picture `tile` of `theme`; empty outside the ranges.
std::span<const std::uint8_t> TilePicture(int theme, int tile);
