// Our picture reader (every frame of a BMP or GIF, as the web page draws them) against SDL_image's,
// which the desktop draws from: the same pixels for every built-in picture. Then what the built-in
// pictures do not show: GIF frames smaller than the screen with each disposal method, interlaced
// rows, a transparent index, and bytes cut short anywhere.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/assets/assets.h"
#include "platform/bitmap/picture_frames.h"
#include "platform/sdl/sdl_renderer.h"

namespace {

std::uint32_t PixelOf(SDL_Surface* surface, int x, int y) {
  const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                           static_cast<std::ptrdiff_t>(y) * surface->pitch);
  return row[x];
}

TEST(PictureFrames, EveryBuiltInPictureReadsAsSdlImageReadsIt) {
  int pictures = 0;
  for (const EmbeddedAsset* asset = kEmbeddedAssets; asset->path != nullptr; ++asset) {
    const std::string path = asset->path;
    if (!path.ends_with(".gif") && !path.ends_with(".bmp")) continue;
    ++pictures;
    const std::span<const std::uint8_t> bytes(asset->data, asset->size);
    for (const Rgb key : {RGB_NONE, RGB_GREEN, RGB_MAGENTA}) {
      SCOPED_TRACE(path + " key " + std::to_string(key));
      const std::vector<PictureFrame> ours = ReadPictureFrames(bytes, key);
      std::vector<SDL_Surface*> theirs = LoadPictureFrames(bytes, key);
      ASSERT_EQ(ours.size(), theirs.size());
      for (std::size_t f = 0; f < ours.size(); ++f) {
        ASSERT_EQ(ours[f].width, theirs[f]->w);
        ASSERT_EQ(ours[f].height, theirs[f]->h);
        int differing = 0;
        for (int y = 0; y < ours[f].height; ++y) {
          for (int x = 0; x < ours[f].width; ++x) {
            const std::uint32_t a = ours[f].argb[static_cast<std::size_t>(y * ours[f].width + x)];
            const std::uint32_t b = PixelOf(theirs[f], x, y);
            // A clear pixel is clear whatever colour it carries.
            if (a != b && !((a >> 24) == 0 && (b >> 24) == 0)) ++differing;
          }
        }
        EXPECT_EQ(differing, 0) << "frame " << f;
      }
      for (SDL_Surface* s : theirs) SDL_FreeSurface(s);
    }
  }
  EXPECT_GT(pictures, 80);
}

// --- hand-made GIFs -------------------------------------------------------------------------------

/// A GIF image's LZW data written the plain way: a clear code before every index, so every code is
/// three bits wide (minimum code size 2, four colours).
std::vector<std::uint8_t> PlainLzw(const std::vector<int>& indices) {
  std::vector<std::uint8_t> out;
  std::uint32_t bits = 0;
  int count = 0;
  auto put = [&](int code) {
    bits |= static_cast<std::uint32_t>(code) << count;
    count += 3;
    while (count >= 8) {
      out.push_back(static_cast<std::uint8_t>(bits & 0xFF));
      bits >>= 8;
      count -= 8;
    }
  };
  for (const int index : indices) {
    put(4);  // clear
    put(index);
  }
  put(5);  // end of information
  if (count > 0) out.push_back(static_cast<std::uint8_t>(bits & 0xFF));
  return out;
}

struct GifImage {
  int left, top, width, height;
  std::vector<int> rows;  ///< indices row by row as stored (interlaced order when interlaced)
  int disposal = 1;
  int transparent = -1;
  bool interlaced = false;
};

/// A GIF89a of `width` by `height` with the colours black, red, green, blue.
std::vector<std::uint8_t> MakeGif(int width, int height, const std::vector<GifImage>& images) {
  std::vector<std::uint8_t> g = {'G', 'I', 'F', '8', '9', 'a'};
  auto u16 = [&g](int v) {
    g.push_back(static_cast<std::uint8_t>(v & 0xFF));
    g.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  u16(width);
  u16(height);
  g.insert(g.end(), {0x81, 0, 0});  // global table of 4 colours
  g.insert(g.end(), {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255});
  for (const GifImage& im : images) {
    g.insert(g.end(), {0x21, 0xF9, 4, static_cast<std::uint8_t>((im.disposal << 2) | (im.transparent >= 0 ? 1 : 0)), 10, 0,
                       static_cast<std::uint8_t>(im.transparent >= 0 ? im.transparent : 0), 0});
    g.push_back(0x2C);
    u16(im.left);
    u16(im.top);
    u16(im.width);
    u16(im.height);
    g.push_back(im.interlaced ? 0x40 : 0x00);
    g.push_back(2);
    const std::vector<std::uint8_t> data = PlainLzw(im.rows);
    for (std::size_t at = 0; at < data.size(); at += 255) {
      const std::size_t n = std::min<std::size_t>(255, data.size() - at);
      g.push_back(static_cast<std::uint8_t>(n));
      g.insert(g.end(), data.begin() + static_cast<std::ptrdiff_t>(at), data.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    g.push_back(0);
  }
  g.push_back(0x3B);
  return g;
}

constexpr std::uint32_t RED = 0xFFFF0000, GREEN = 0xFF00FF00, BLUE = 0xFF0000FF, CLEAR = 0;

/// Frame `f` as letters: '.' clear, 'r', 'g', 'b', 'k' black, '?' anything else.
std::string Letters(const PictureFrame& frame) {
  std::string s;
  for (int y = 0; y < frame.height; ++y) {
    if (y > 0) s += '/';
    for (int x = 0; x < frame.width; ++x) {
      const std::uint32_t p = frame.argb[static_cast<std::size_t>(y * frame.width + x)];
      s += p == CLEAR ? '.' : p == RED ? 'r' : p == GREEN ? 'g' : p == BLUE ? 'b' : p == 0xFF000000 ? 'k' : '?';
    }
  }
  return s;
}

TEST(PictureFrames, GifFramesFollowTheirDisposal) {
  // A 3 by 2 screen: a red frame over all of it, then a 1 by 1 green one at (1, 0) with the given
  // disposal, then a 1 by 1 blue one at (2, 1).
  struct Case {
    int disposal;
    const char* third;  // the third frame as it must show
  };
  const Case cases[] = {
      {1, "rgr/rrb"},  // left in place
      {2, "r.r/rrb"},  // its rectangle cleared
      {3, "rrr/rrb"},  // the screen as it was before it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.disposal);
    const std::vector<std::uint8_t> gif =
        MakeGif(3, 2, {GifImage{0, 0, 3, 2, {1, 1, 1, 1, 1, 1}}, GifImage{1, 0, 1, 1, {2}, c.disposal},
                       GifImage{2, 1, 1, 1, {3}}});
    const std::vector<PictureFrame> frames = ReadPictureFrames(gif, RGB_NONE);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(Letters(frames[0]), "rrr/rrr");
    EXPECT_EQ(Letters(frames[1]), "rgr/rrr");
    EXPECT_EQ(Letters(frames[2]), c.third);
  }
}

TEST(PictureFrames, GifTransparentIndexInterlacingAndKeyColour) {
  // Five rows stored interlaced (rows 0, 4, 2, 1, 3), index 0 transparent.
  const std::vector<std::uint8_t> gif =
      MakeGif(2, 5, {GifImage{0, 0, 2, 5, {1, 0, /*row 4*/ 3, 3, /*row 2*/ 2, 2, /*row 1*/ 0, 1, /*row 3*/ 2, 0}, 1, 0, true}});
  std::vector<PictureFrame> frames = ReadPictureFrames(gif, RGB_NONE);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(Letters(frames[0]), "r./.r/gg/g./bb");
  // The template's transparent colour comes out too.
  frames = ReadPictureFrames(gif, 0x00FF00);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(Letters(frames[0]), "r./.r/../../bb");
}

TEST(PictureFrames, BytesCutShortOrForeignGiveNoFault) {
  for (const char* path : {"sprites/spark.gif", "sprites/bomb.gif", "sprites/male.bmp"}) {
    const std::span<const std::uint8_t> whole = AssetBytes(path);
    ASSERT_FALSE(whole.empty()) << path;
    const std::size_t all = ReadPictureFrames(whole, RGB_NONE).size();
    for (std::size_t n = 0; n < whole.size(); ++n) {
      EXPECT_LE(ReadPictureFrames(whole.first(n), RGB_NONE).size(), all) << path << " cut at " << n;
    }
  }
  EXPECT_TRUE(ReadPictureFrames(AssetBytes("title.jpg"), RGB_NONE).empty());  // the browser reads JPEG
  const std::vector<std::uint8_t> noise = {'G', 'I', 'F', '8', '9', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0, 0};
  EXPECT_TRUE(ReadPictureFrames(noise, RGB_NONE).empty());  // larger than PICTURE_MAX_SIDE
  // A frame far larger than its small screen is refused before anything is made for it.
  EXPECT_TRUE(ReadPictureFrames(MakeGif(2, 2, {GifImage{0, 0, 60000, 60000, {1}}}), RGB_NONE).empty());
}

}  // namespace
