// The game's icon and the PNG writer that makes it: what the writer encodes, SDL_image (the
// window's icon loader) decodes to the same pixels, every built-in icon is a picture of its
// size with a clear outside and a solid middle, and the Windows .ico holds those same pictures.
// The page's maskable icon keeps the mouse and the bomb inside the circle a launcher may cut it to.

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

/// Little-endian fields of an icon file.
unsigned Le16(std::span<const std::uint8_t> b, size_t at) { return b[at] | (b[at + 1] << 8); }
unsigned Le32(std::span<const std::uint8_t> b, size_t at) { return Le16(b, at) | (Le16(b, at + 2) << 16); }

TEST(GameIcon, IcoHoldsEverySizeAsTheBuiltInPicturesShowIt) {
  const std::vector<std::uint8_t> ico = MakeIconIco();
  const std::span<const std::uint8_t> b(ico);
  ASSERT_GE(b.size(), 6u);
  EXPECT_EQ(Le16(b, 0), 0u);
  EXPECT_EQ(Le16(b, 2), 1u);  // an icon
  ASSERT_EQ(Le16(b, 4), std::size(ICON_SIZES));
  size_t next = 6 + 16 * std::size(ICON_SIZES);  // the pictures follow the directory, in its order
  for (size_t i = 0; i < std::size(ICON_SIZES); ++i) {
    const int size = ICON_SIZES[i];
    const size_t entry = 6 + 16 * i;
    EXPECT_EQ(b[entry], size == 256 ? 0 : size) << size;
    EXPECT_EQ(b[entry + 1], size == 256 ? 0 : size) << size;
    EXPECT_EQ(Le16(b, entry + 6), 32u) << size;
    const size_t bytes = Le32(b, entry + 8), at = Le32(b, entry + 12);
    ASSERT_EQ(at, next) << size;
    ASSERT_LE(at + bytes, b.size()) << size;
    next = at + bytes;
    const std::span<const std::uint8_t> picture = b.subspan(at, bytes);

    // What the window icon shows at this size (the built-in PNG), as the reference.
    int w = 0, h = 0;
    const std::vector<std::uint8_t> want = DecodeRgba(AssetBytes(IconPath(size)), w, h);
    ASSERT_EQ(w, size) << IMG_GetError();
    if (size > ICON_ICO_MOST_UNPACKED) {
      int pw = 0, ph = 0;
      EXPECT_TRUE(DecodeRgba(picture, pw, ph) == want) << size << ": the PNG inside";
      continue;
    }
    // A 32-bit picture twice as high as wide (colour and mask), rows from the bottom, BGRA.
    ASSERT_EQ(Le32(picture, 0), 40u) << size;
    EXPECT_EQ(Le32(picture, 4), static_cast<unsigned>(size));
    EXPECT_EQ(Le32(picture, 8), static_cast<unsigned>(2 * size));
    EXPECT_EQ(Le16(picture, 14), 32u);
    const size_t mask_row = static_cast<size_t>((size + 31) / 32 * 4);
    ASSERT_EQ(picture.size(), 40 + static_cast<size_t>(size * size * 4) + mask_row * static_cast<size_t>(size));
    int wrong_colour = 0, wrong_mask = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const std::uint8_t* p = &picture[40 + static_cast<size_t>(((size - 1 - y) * size + x) * 4)];
        const std::uint8_t* q = &want[static_cast<size_t>((y * size + x) * 4)];
        if (p[0] != q[2] || p[1] != q[1] || p[2] != q[0] || p[3] != q[3]) ++wrong_colour;
        const std::uint8_t mask_byte =
            picture[40 + static_cast<size_t>(size * size * 4) + static_cast<size_t>(size - 1 - y) * mask_row +
                    static_cast<size_t>(x / 8)];
        const bool masked = (mask_byte & (0x80 >> (x % 8))) != 0;
        if (masked != (q[3] == 0)) ++wrong_mask;
      }
    }
    EXPECT_EQ(wrong_colour, 0) << size;
    EXPECT_EQ(wrong_mask, 0) << size;
  }
  EXPECT_EQ(next, b.size());
}

}  // namespace
