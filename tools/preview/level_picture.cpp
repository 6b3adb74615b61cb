#include "tools/preview/level_picture.h"

#include <algorithm>

namespace {

// Flat colours per cell value, 0xRRGGBB. The wall takes the theme's tint so a sheet shows the
// four groups of ten at a glance.
constexpr std::uint32_t PREVIEW_FLOOR = 0x3a3a3a;
constexpr std::uint32_t PREVIEW_TUNNEL = 0xd8c070;
constexpr std::uint32_t PREVIEW_WALL_BY_THEME[4] = {0x5f8a3c, 0xb89a62, 0xa9b8c8, 0x8a3b2a};
constexpr std::uint32_t PREVIEW_GRID = 0x000000;

}  // namespace

void PreviewImage::Set(int x, int y, std::uint32_t colour) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
  p[0] = static_cast<std::uint8_t>(colour >> 16);
  p[1] = static_cast<std::uint8_t>(colour >> 8);
  p[2] = static_cast<std::uint8_t>(colour);
}

std::uint32_t PreviewImage::Get(int x, int y) const {
  const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
  return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}

void PreviewImage::Fill(int x, int y, int w, int h, std::uint32_t colour) {
  for (int yy = std::max(y, 0); yy < std::min(y + h, height); ++yy) {
    for (int xx = std::max(x, 0); xx < std::min(x + w, width); ++xx) Set(xx, yy, colour);
  }
}

PreviewImage DrawLevelPicture(const LevelMap& map, int level) {
  PreviewImage image(MAP_COLUMNS * CELL_PIXELS, MAP_ROWS * CELL_PIXELS);
  const int theme = std::clamp((level - 1) / 10, 0, 3);
  for (int column = 1; column <= map.Columns(); ++column) {
    for (int row = 1; row <= map.Rows(); ++row) {
      const std::int32_t v = map(column, row);
      const std::uint32_t colour = v == CELL_FLOOR    ? PREVIEW_FLOOR
                                   : v == CELL_TUNNEL ? PREVIEW_TUNNEL
                                                      : PREVIEW_WALL_BY_THEME[theme];
      const int x = (column - 1) * CELL_PIXELS;
      const int y = (row - 1) * CELL_PIXELS;
      image.Fill(x, y, CELL_PIXELS, CELL_PIXELS, colour);
      // A one-pixel seam on the right and bottom of each cell makes single cells countable.
      image.Fill(x + CELL_PIXELS - 1, y, 1, CELL_PIXELS, PREVIEW_GRID);
      image.Fill(x, y + CELL_PIXELS - 1, CELL_PIXELS, 1, PREVIEW_GRID);
    }
  }
  return image;
}
