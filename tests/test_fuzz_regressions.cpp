// Inputs the fuzzers found (fuzz/regressions/<reader>/<case>), fed again to the same readers with the
// same checks as their fuzz targets, in the normal and the sanitizer builds. One folder per reader.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "level/game_state.h"
#include "level/level_map.h"
#include "mice/state_tag.h"
#include "platform/bitmap/bitmap.h"
#include "platform/headless/headless_platform.h"
#include "terrain/render_terrain.h"
#include "tools/replay/replay.h"
#if QUOBBLE_FUZZ_HAVE_SDL
#include "platform/bitmap/cursor_file.h"
#include "platform/sdl/sdl_message.h"
#endif

namespace {

namespace fs = std::filesystem;
using Input = std::vector<std::uint8_t>;

fs::path RegressionDir() {
  if (const char* root = std::getenv("QUOBBLE_SOURCE_DIR")) return fs::path(root) / "fuzz" / "regressions";
  return fs::path(__FILE__).parent_path().parent_path() / "fuzz" / "regressions";
}

Input ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Input(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void StateTag(const Input& data) {
  const std::string text(data.begin(), data.end());
  std::string state = "unchanged";
  std::int32_t value = 77;
  const bool ok = ParseStateTag(text, state, value);
  EXPECT_EQ(ok, std::count(text.begin(), text.end(), ':') == 1);
  if (!ok) {
    EXPECT_TRUE(state.empty() && value == 77);
  }
}

void LevelBlock(const Input& data) {
  if (data.empty()) return;
  const int level = data[0] % 8 - 1;
  const std::span<const std::uint8_t> block(data.data() + 1, data.size() - 1);
  LevelMap map;
  const bool ok = LoadLevelMapFrom(block, level, map);
  EXPECT_EQ(ok, level >= 1 && block.size() >= static_cast<std::size_t>(level) * LEVEL_SIZE_BYTES);
  if (!ok) return;
  HeadlessHost host;
  host.Install();
  current_map = map;
  Bitmap ground, walls, overlay;
  EXPECT_TRUE(RenderTerrain(map, ground, walls, overlay, level % 4));
  current_map = LevelMap();
}

void BitmapBytes(const Input& data) {
  Bitmap bmp;
  if (!LoadBitmapFromBytes(bmp, data)) return;
  ASSERT_EQ(bmp.pixels.size(), static_cast<std::size_t>(bmp.width) * static_cast<std::size_t>(bmp.height));
  Bitmap again;
  ASSERT_TRUE(LoadBitmapFromBytes(again, BitmapToBytes(bmp)));
  EXPECT_EQ(again.pixels, bmp.pixels);
}

void RecordingText(const Input& data) {
  Recording rec;
  std::string error;
  if (!RecordingFromText(std::string(data.begin(), data.end()), rec, error)) return;
  Recording again;
  ASSERT_TRUE(RecordingFromText(RecordingToText(rec), again, error)) << error;
  EXPECT_EQ(again, rec);
}

#if QUOBBLE_FUZZ_HAVE_SDL
void CursorFile(const Input& data) {
  CursorImage image;
  if (!ParseCursorFile(data, image)) return;
  EXPECT_EQ(image.argb.size(), static_cast<std::size_t>(image.width * image.height));
  EXPECT_TRUE(image.hot_x >= 0 && image.hot_x < image.width && image.hot_y >= 0 && image.hot_y < image.height);
}

void Utf8(const Input& data) {
  const std::vector<char32_t> chars = DecodeUtf8(std::string(data.begin(), data.end()));
  EXPECT_LE(chars.size(), data.size());
  for (const char32_t c : chars) EXPECT_LE(static_cast<std::uint32_t>(c), 0x10FFFFu);
}
#endif

const std::map<std::string, void (*)(const Input&)>& Readers() {
  static const std::map<std::string, void (*)(const Input&)> readers = {
      {"state_tag", StateTag}, {"level_block", LevelBlock}, {"bitmap", BitmapBytes}, {"recording", RecordingText},
#if QUOBBLE_FUZZ_HAVE_SDL
      {"cursor", CursorFile},  {"utf8", Utf8},
#endif
  };
  return readers;
}

TEST(FuzzRegressions, EveryKeptInputPassesItsReader) {
  const fs::path dir = RegressionDir();
  ASSERT_TRUE(fs::is_directory(dir)) << dir;
  int cases = 0;
  for (const fs::directory_entry& reader_dir : fs::directory_iterator(dir)) {
    if (!reader_dir.is_directory()) continue;
    const std::string reader = reader_dir.path().filename().string();
    const auto it = Readers().find(reader);
    if (it == Readers().end()) {
      if (reader == "cursor" || reader == "utf8") continue;  // built without the SDL front end
      ADD_FAILURE() << "no reader for the folder " << reader_dir.path();
      continue;
    }
    for (const fs::directory_entry& input : fs::directory_iterator(reader_dir.path())) {
      SCOPED_TRACE(input.path().string());
      it->second(ReadAll(input.path()));
      ++cases;
    }
  }
  EXPECT_GT(cases, 0);
}

}  // namespace
