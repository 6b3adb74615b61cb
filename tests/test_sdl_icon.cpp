// The game's icon and the PNG writer that makes it: what the writer encodes, SDL_image (the
// window's icon loader) decodes to the same pixels, and every built-in icon is a picture of its
// size with a clear outside and a solid middle. The page's maskable icon keeps the mouse and the
// bomb inside the circle a launcher may cut it to.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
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

TEST(GameIcon, MaskableIconIsOpaqueWithItsPictureInsideTheSafeCircle) {
  const int size = PAGE_MASKABLE_SIZE;
  int w = 0, h = 0;
  const std::vector<std::uint8_t> rgba = DecodeRgba(MakeMaskableIconPng(size), w, h);
  ASSERT_EQ(w, size) << IMG_GetError();
  ASSERT_EQ(h, size);
  // Outside the circle of 0.4 size only the field's greens (green well over red and blue): any
  // pink of the mouse, black of the bomb or orange of the flame there would be cut away.
  int clear = 0, off_field = 0, inside_not_field = 0;
  const float middle = static_cast<float>(size) / 2, safe = 0.4f * static_cast<float>(size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const std::uint8_t* p = &rgba[static_cast<size_t>((y * size + x) * 4)];
      clear += p[3] != 255;
      const bool field = p[1] > p[0] + 60 && p[1] > p[2] + 60;
      if (std::hypot(static_cast<float>(x) + 0.5f - middle, static_cast<float>(y) + 0.5f - middle) > safe) {
        off_field += !field;
      } else {
        inside_not_field += !field;
      }
    }
  }
  EXPECT_EQ(clear, 0);
  EXPECT_EQ(off_field, 0);
  // And the picture is there, not shrunk to a dot: a good part of the circle is mouse and bomb.
  EXPECT_GT(inside_not_field, size * size / 6);
}

}  // namespace
