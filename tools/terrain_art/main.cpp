// quobble-terrain-art ASSET_ROOT: writes the floor strip and the four tile sets under
// ASSET_ROOT/terrain/.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/terrain_art/terrain_art.h"

// Draws all pictures in memory, then writes them in order, creating folders as needed. It returns
// 2 for a wrong argument count, 1 as soon as a stream reports failure, leaving the files before it
// on disk, and 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s ASSET_ROOT\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root = argv[1];
  for (const TerrainArtFile& file : DrawTerrainArt()) {
    const std::filesystem::path path = root / file.path;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.bytes.data()),
              static_cast<std::streamsize>(file.bytes.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
      return 1;
    }
  }
  return 0;
}
