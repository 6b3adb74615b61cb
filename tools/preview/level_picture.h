#pragma once
// The picture of one level as the preview shows it: the game's own terrain layers over the title
// picture, the canvas's background; and a sheet of the tile sets themselves.

#include "level/level_map.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// An RGB picture, 3 bytes a pixel, rows from the top.
struct PreviewImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;

  PreviewImage(int w, int h) : width(w), height(h), rgb(static_cast<std::size_t>(w) * h * 3, 0) {}
  void Set(int x, int y, std::uint32_t colour);
  std::uint32_t Get(int x, int y) const;
  /// Fills the rectangle (x, y, w, h), clipped to the picture.
  void Fill(int x, int y, int w, int h, std::uint32_t colour);
};

/// Draws the level (its map and its number, 1 to 40) at 640 by 640 pixels, 20 per cell: its
/// ground, wall and overlay layers in the level's theme over the title picture (plain green if
/// that will not decode). Uses current_map while it draws and restores it.
PreviewImage DrawLevelPicture(const LevelMap& map, int level);
/// Each theme's 21 tiles enlarged eight times, one band per theme in theme order, magenta shown
/// as it is.
PreviewImage DrawTileSheet();
