// quobble-sprite-art ASSET_DIR [PAGE_DIR]: writes the game's pictures, pointer and sounds under
// ASSET_DIR and, given PAGE_DIR (platform/web), the web page's icons under it. Running it again
// writes the same bytes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/sprite_art/sprite_art.h"

namespace {

bool WriteAll(const std::filesystem::path& root, const std::vector<ArtFile>& files) {
  for (const ArtFile& file : files) {
    const std::filesystem::path path = root / file.path;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.bytes.data()),
              static_cast<std::streamsize>(file.bytes.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
      return false;
    }
    std::printf("%-28s %7zu bytes\n", file.path.c_str(), file.bytes.size());
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s ASSET_DIR [PAGE_DIR]\n", argv[0]);
    return 2;
  }
  if (!WriteAll(argv[1], GenerateSpriteArt())) return 1;
  if (argc == 3 && !WriteAll(argv[2], GeneratePageIcons())) return 1;
  return 0;
}
