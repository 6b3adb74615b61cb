// The game's icon and the PNG writer that makes it: what the writer encodes, SDL_image (the
// window's icon loader) decodes to the same pixels, and every built-in icon is a picture of its
// size with a clear outside and a solid middle.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "platform/assets/assets.h"
#include "tools/sprite_art/art_formats.h"
#include "tools/sprite_art/art_raster.h"
#include "tools/sprite_art/sprite_art.h"

namespace {

/// The picture in `png` as RGBA rows; empty when SDL_image cannot read it.
std::vector<std::uint8_t> DecodeRgba(std::span<const std::uint8_t> png, int& w, int& h) {
  SDL_Surface* const loaded = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
  if (loaded == nullptr) return {};
  SDL_Surface* const rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) return {};
  w = rgba->w;
  h = rgba->h;
  std::vector<std::uint8_t> out;
  for (int y = 0; y < h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
    out.insert(out.end(), row, row + w * 4);
  }
  SDL_FreeSurface(rgba);
  return out;
}

TEST(PngWriter, DecodesToTheSamePixels) {
  // Noise, flat runs longer than a match (258 bytes) and rows repeating far back, so that every
  // filter, short and long matches, and distances past 16 KiB all occur.
  struct Case {
    int w, h;
    int noise_every;  ///< one noisy pixel in so many; 1 all noise
  };
  for (const Case c : {Case{1, 1, 1}, Case{7, 5, 1}, Case{300, 40, 1}, Case{256, 256, 9}, Case{129, 64, 1000000}}) {
    ArtRng rng(static_cast<std::uint64_t>(c.w * 1000 + c.h));
    std::vector<std::uint8_t> rgba(static_cast<size_t>(c.w * c.h * 4));
    for (size_t i = 0; i < rgba.size(); i += 4) {
      const bool noisy = rng.Range(1, c.noise_every) == 1;
      for (size_t k = 0; k < 4; ++k) {
        rgba[i + k] = noisy ? static_cast<std::uint8_t>(rng.Range(0, 255)) : static_cast<std::uint8_t>(40 * k + 7);
      }
    }
    const std::vector<std::uint8_t> png = EncodePng(rgba, c.w, c.h);
    int w = 0, h = 0;
    const std::vector<std::uint8_t> back = DecodeRgba(png, w, h);
    ASSERT_EQ(w, c.w) << IMG_GetError();
    ASSERT_EQ(h, c.h);
    EXPECT_TRUE(back == rgba) << c.w << " x " << c.h;
  }
}

TEST(GameIcon, EverySizeIsBuiltInAndReadable) {
  for (const int size : ICON_SIZES) {
    const std::span<const std::uint8_t> png = AssetBytes(IconPath(size));
    ASSERT_FALSE(png.empty()) << IconPath(size);
    int w = 0, h = 0;
    const std::vector<std::uint8_t> rgba = DecodeRgba(png, w, h);
    ASSERT_EQ(w, size) << IMG_GetError();
    ASSERT_EQ(h, size);
    const auto alpha = [&](int x, int y) { return rgba[static_cast<size_t>((y * size + x) * 4 + 3)]; };
    // The tile's rounded corners are (nearly, at 16 pixels) clear, its middle solid.
    EXPECT_LT(alpha(0, 0), 64) << size;
    EXPECT_LT(alpha(size - 1, size - 1), 64) << size;
    EXPECT_EQ(alpha(size / 2, size / 2), 255) << size;
  }
}

}  // namespace
