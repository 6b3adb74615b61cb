#pragma once
// The terrain pictures, drawn by program: the floor strip and the 21 tiles of each of the four
// themes, as BMP file images. The same bytes on every run, so the committed files can be checked.

#include <cstdint>
#include <string>
#include <vector>

struct TerrainArtFile {
  std::string path;                 ///< under assets/, e.g. "terrain/lava/tile_13.bmp"
  std::vector<std::uint8_t> bytes;  ///< a complete BMP file image
};

/// All 85 pictures: the floor strip first, then theme 0 tiles 1 to 21, theme 1, theme 2, theme 3.
std::vector<TerrainArtFile> DrawTerrainArt();
