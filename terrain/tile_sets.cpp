/*
 * Finds the bytes of the built-in terrain pictures. A picture's path is worked out first, and a
 * theme or tile out of range gives an empty path, which TilePicture turns into an empty span
 * without asking for an asset.
 */
#include "terrain/tile_sets.h"

#include <array>
#include <cstdio>

#include "platform/assets/assets.h"

namespace {

// Folder names under assets/terrain/, in the order of TerrainTheme.
constexpr std::array<const char*, TILE_THEME_COUNT> TILE_THEME_FOLDERS = {"grass", "desert", "snow", "lava"};

}  // namespace

std::span<const std::uint8_t> GROUND_STRIP() { return AssetBytes("terrain/ground_strip.bmp"); }

std::string TilePicturePath(int theme, int tile) {
  if (theme < 0 || theme >= TILE_THEME_COUNT || tile < 1 || tile > TILE_COUNT) return {};
  // The longest path, "terrain/desert/tile_21.bmp", takes 26 characters plus the ending zero.
  char name[48];
  std::snprintf(name, sizeof name, "terrain/%s/tile_%02d.bmp",
                TILE_THEME_FOLDERS[static_cast<std::size_t>(theme)], tile);
  return name;
}

std::span<const std::uint8_t> TilePicture(int theme, int tile) {
  const std::string path = TilePicturePath(theme, tile);
  return path.empty() ? std::span<const std::uint8_t>() : AssetBytes(path);
}
