// quobble-sprite-art ASSET_DIR: writes the game's pictures, pointer and sounds under ASSET_DIR.
// Running it again writes the same bytes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/sprite_art/sprite_art.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s ASSET_DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root = argv[1];
  for (const ArtFile& file : GenerateSpriteArt()) {
    const std::filesystem::path path = root / file.path;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.bytes.data()),
              static_cast<std::streamsize>(file.bytes.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
      return 1;
    }
    std::printf("%-28s %7zu bytes\n", file.path.c_str(), file.bytes.size());
  }
  return 0;
}
