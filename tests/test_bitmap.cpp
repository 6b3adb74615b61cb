// The bitmap service: BMP reading at every depth we accept, exact colours, safe refusal of damaged
// files, clipped rectangle copies and the 24-bit picture bytes the canvas takes.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/bitmap/bitmap.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t Get32(const Bytes& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

/// What a test BMP holds: `values` are palette indices for 1/4/8 bits, 0xRRGGBB otherwise, row by
/// row from the top.
struct BmpLayout {
  int width = 0;
  int height = 0;
  int bits = 24;
  bool top_down = false;
  std::uint32_t info_size = 40;
  std::vector<std::uint32_t> palette;  ///< written as the colour table; colours used = its size
  std::vector<std::uint32_t> values;
  bool bitfields = false;  ///< 32 bits with masks red 0xFF000000, green 0xFF0000, blue 0xFF00
};

/// Writes a BMP file image the way other programs do, independently of the service's writer.
Bytes MakeBmp(const BmpLayout& s) {
  const std::size_t stride =
      (static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.bits) + 31) / 32 * 4;
  const std::size_t table = s.palette.size() * 4 + (s.bitfields && s.info_size == 40 ? 12 : 0);
  const std::size_t offset = 14 + s.info_size + table;
  Bytes b(offset + stride * static_cast<std::size_t>(s.height), 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  Put32(b, 10, static_cast<std::uint32_t>(offset));
  Put32(b, 14, s.info_size);
  Put32(b, 18, static_cast<std::uint32_t>(s.width));
  Put32(b, 22, static_cast<std::uint32_t>(s.top_down ? -s.height : s.height));
  Put16(b, 26, 1);
  Put16(b, 28, static_cast<std::uint32_t>(s.bits));
  Put32(b, 30, s.bitfields ? 3 : 0);
  Put32(b, 46, static_cast<std::uint32_t>(s.palette.size()));
  if (s.bitfields) {
    Put32(b, 54, 0xFF000000u);
    Put32(b, 58, 0x00FF0000u);
    Put32(b, 62, 0x0000FF00u);
  }
  for (std::size_t i = 0; i < s.palette.size(); ++i) {
    const std::size_t at = 14 + s.info_size + i * 4;
    b[at] = static_cast<std::uint8_t>(s.palette[i]);
    b[at + 1] = static_cast<std::uint8_t>(s.palette[i] >> 8);
    b[at + 2] = static_cast<std::uint8_t>(s.palette[i] >> 16);
  }
  for (int y = 0; y < s.height; ++y) {
    const int file_row = s.top_down ? y : s.height - 1 - y;
    std::uint8_t* row = b.data() + offset + static_cast<std::size_t>(file_row) * stride;
    for (int x = 0; x < s.width; ++x) {
      const std::uint32_t v = s.values[static_cast<std::size_t>(y * s.width + x)];
      const std::size_t ux = static_cast<std::size_t>(x);
      if (s.bits <= 8) {
        const std::size_t bit = ux * static_cast<std::size_t>(s.bits);
        row[bit / 8] =
            static_cast<std::uint8_t>(row[bit / 8] | v << (8 - s.bits - static_cast<int>(bit % 8)));
      } else if (s.bits == 24) {
        row[ux * 3] = static_cast<std::uint8_t>(v);
        row[ux * 3 + 1] = static_cast<std::uint8_t>(v >> 8);
        row[ux * 3 + 2] = static_cast<std::uint8_t>(v >> 16);
      } else if (s.bitfields) {
        row[ux * 4 + 1] = static_cast<std::uint8_t>(v);        // blue  0x0000FF00
        row[ux * 4 + 2] = static_cast<std::uint8_t>(v >> 8);   // green 0x00FF0000
        row[ux * 4 + 3] = static_cast<std::uint8_t>(v >> 16);  // red   0xFF000000
      } else {
        row[ux * 4] = static_cast<std::uint8_t>(v);
        row[ux * 4 + 1] = static_cast<std::uint8_t>(v >> 8);
        row[ux * 4 + 2] = static_cast<std::uint8_t>(v >> 16);
        row[ux * 4 + 3] = 0xA5;  // the unused byte must not leak into the colour
      }
    }
  }
  return b;
}

/// A picture whose every pixel differs from its neighbours, with pure magenta and near-magenta in it.
std::vector<std::uint32_t> Colours(int width, int height) {
  std::vector<std::uint32_t> v;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int i = y * width + x;
      v.push_back(i % 5 == 0   ? 0xFF00FFu
                  : i % 5 == 1 ? 0xFE00FFu
                               : (static_cast<std::uint32_t>(i) * 2654435761u) & 0xFFFFFFu);
    }
  }
  return v;
}

Bitmap Picture(int width, int height) {
  Bitmap b;
  EXPECT_TRUE(CreateBlankBitmap(b, width, height, BITMAP_FORMAT_TRUE_COLOUR, 0));
  b.pixels = Colours(width, height);
  return b;
}

TEST(Bitmap, CreateBlankFillsAndRejectsEmptySizes) {
  Bitmap b;
  ASSERT_TRUE(CreateBlankBitmap(b, 640, 640, 4, 0xFF00FF));
  EXPECT_EQ(BitmapWidth(b), 640);
  EXPECT_EQ(BitmapHeight(b), 640);
  EXPECT_EQ(BitmapFormat(b), 4);
  for (const std::uint32_t p : b.pixels) ASSERT_EQ(p, 0xFF00FFu);

  for (const auto& [w, h] :
       std::vector<std::pair<int, int>>{{0, 5}, {5, 0}, {-1, 5}, {5, INT_MIN}, {INT_MAX, INT_MAX}}) {
    EXPECT_FALSE(CreateBlankBitmap(b, w, h, 4, 0)) << w << "x" << h;
    EXPECT_EQ(BitmapWidth(b), 0);
    EXPECT_EQ(BitmapHeight(b), 0);
    EXPECT_TRUE(b.pixels.empty());
  }

  ASSERT_TRUE(CreateBlankBitmap(b, 3, 2, 4, 1));
  ReleaseBitmap(b);
  EXPECT_EQ(BitmapWidth(b), 0);
  EXPECT_TRUE(b.pixels.empty());
  EXPECT_TRUE(BitmapToBytes(b).empty());
}

// Widths 1 to 5 cover every amount of row padding of a 24-bit file.
TEST(Bitmap, PictureBytesRoundTripExactly) {
  for (int width = 1; width <= 5; ++width) {
    const Bitmap original = Picture(width, 3);
    const Bytes bytes = BitmapToBytes(original);
    Bitmap back;
    ASSERT_TRUE(LoadBitmapFromBytes(back, bytes)) << width;
    EXPECT_EQ(back.width, width);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.pixels, original.pixels) << width;
  }
}

TEST(Bitmap, PictureBytesAre24BitBottomUp) {
  Bitmap b = Picture(3, 2);
  b.pixels[0] = 0x112233;  // top-left
  b.pixels[3] = 0x445566;  // bottom-left
  const Bytes bytes = BitmapToBytes(b);
  ASSERT_EQ(bytes.size(), 54u + 2 * 12);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  EXPECT_EQ(Get32(bytes, 2), bytes.size());
  EXPECT_EQ(Get32(bytes, 10), 54u);
  EXPECT_EQ(Get32(bytes, 14), 40u);
  EXPECT_EQ(Get32(bytes, 18), 3u);
  EXPECT_EQ(Get32(bytes, 22), 2u);  // positive height: bottom row first
  EXPECT_EQ(bytes[28], 24);
  EXPECT_EQ(Get32(bytes, 30), 0u);
  // The first stored row is the bottom one, in blue, green, red order.
  EXPECT_EQ(bytes[54], 0x66);
  EXPECT_EQ(bytes[55], 0x55);
  EXPECT_EQ(bytes[56], 0x44);
  EXPECT_EQ(bytes[54 + 12], 0x33);
  EXPECT_EQ(bytes[54 + 14], 0x11);
}

struct DepthCase {
  int bits;
  bool top_down;
  bool bitfields;
  std::uint32_t info_size;
};

class BitmapDepth : public ::testing::TestWithParam<DepthCase> {};

TEST_P(BitmapDepth, ReadsEveryColourExactly) {
  const DepthCase c = GetParam();
  BmpLayout s;
  s.width = 13;  // odd, so that rows need padding at every depth
  s.height = 5;
  s.bits = c.bits;
  s.top_down = c.top_down;
  s.bitfields = c.bitfields;
  s.info_size = c.info_size;
  std::vector<std::uint32_t> expected = Colours(s.width, s.height);
  if (c.bits <= 8) {
    // A table smaller than the depth allows, magenta in it; indices spread over all of it.
    const std::size_t entries = c.bits == 1 ? 2 : c.bits == 4 ? 11 : 200;
    for (std::size_t i = 0; i < entries; ++i) s.palette.push_back(Colours(static_cast<int>(entries), 1)[i]);
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const std::uint32_t index = static_cast<std::uint32_t>((i * 7) % entries);
      s.values.push_back(index);
      expected[i] = s.palette[index];
    }
  } else {
    s.values = expected;
  }
  Bitmap b;
  ASSERT_TRUE(LoadBitmapFromBytes(b, MakeBmp(s)));
  EXPECT_EQ(b.width, s.width);
  EXPECT_EQ(b.height, s.height);
  EXPECT_EQ(b.format, BITMAP_FORMAT_TRUE_COLOUR);
  EXPECT_EQ(b.pixels, expected);
}

INSTANTIATE_TEST_SUITE_P(Depths, BitmapDepth,
                         ::testing::Values(DepthCase{1, false, false, 40}, DepthCase{1, true, false, 40},
                                           DepthCase{4, false, false, 40}, DepthCase{4, true, false, 40},
                                           DepthCase{8, false, false, 40}, DepthCase{8, true, false, 124},
                                           DepthCase{24, false, false, 40}, DepthCase{24, true, false, 40},
                                           DepthCase{24, false, false, 108}, DepthCase{32, false, false, 40},
                                           DepthCase{32, true, false, 40}, DepthCase{32, false, true, 40},
                                           DepthCase{32, false, true, 124}));

/// A small valid 4-bit file, the format of the tiles, to damage.
BmpLayout FourBitTileLayout() {
  BmpLayout s;
  s.width = 10;
  s.height = 10;
  s.bits = 4;
  for (std::uint32_t i = 0; i < 16; ++i) s.palette.push_back(i * 0x0F0F0Fu);
  for (int i = 0; i < 100; ++i) s.values.push_back(static_cast<std::uint32_t>(i % 16));
  return s;
}

TEST(Bitmap, RefusesDamagedFilesAndKeepsThePicture) {
  const Bytes good = MakeBmp(FourBitTileLayout());
  struct Damage {
    const char* what;
    std::size_t at;
    std::uint32_t value;
    int width;  ///< 2 or 4 bytes
  };
  const std::vector<Damage> cases = {
      {"magic", 0, 'X', 2},
      {"core header (12 bytes)", 14, 12, 4},
      {"header past the end", 14, 0xFFFFFFF0u, 4},
      {"zero width", 18, 0, 4},
      {"negative width", 18, 0xFFFFFFF6u, 4},
      {"zero height", 22, 0, 4},
      {"most negative height", 22, 0x80000000u, 4},
      {"huge picture", 18, 0x7FFFFFFFu, 4},
      {"two planes", 26, 2, 2},
      {"16 bits", 28, 16, 2},
      {"0 bits", 28, 0, 2},
      {"run-length compression", 30, 2, 4},
      {"bit fields at 4 bits", 30, 3, 4},
      {"more colours than 4 bits hold", 46, 17, 4},
      {"table past the end", 46, 0x40000000u, 4},
      {"pixels past the end", 10, 0xFFFFFF00u, 4},
      {"pixels inside the header", 10, 20, 4},
      {"pixels one row short", 10, static_cast<std::uint32_t>(good.size() - 8 * 10 + 8), 4},
      {"index beyond a short table", 46, 5, 4},  // the picture uses indices up to 15
  };
  Bitmap kept;
  ASSERT_TRUE(CreateBlankBitmap(kept, 2, 2, 4, 0x123456));
  for (const Damage& d : cases) {
    Bytes bad = good;
    if (d.width == 2)
      Put16(bad, d.at, d.value);
    else
      Put32(bad, d.at, d.value);
    Bitmap b = kept;
    EXPECT_FALSE(LoadBitmapFromBytes(b, bad)) << d.what;
    EXPECT_EQ(b.width, 2) << d.what;
    EXPECT_EQ(b.pixels, kept.pixels) << d.what;
  }
  // Every cut-off prefix of a good file is refused; the whole file is read.
  for (std::size_t n = 0; n < good.size(); ++n) {
    Bitmap b;
    EXPECT_FALSE(LoadBitmapFromBytes(b, std::span(good.data(), n))) << n;
  }
  Bitmap b;
  EXPECT_TRUE(LoadBitmapFromBytes(b, good));
}

TEST(Bitmap, BitFieldMasksMustBeContiguous) {
  BmpLayout s;
  s.width = 2;
  s.height = 1;
  s.bits = 32;
  s.bitfields = true;
  s.values = {0xFF00FF, 0x00FF00};
  Bytes bytes = MakeBmp(s);
  for (const std::uint32_t mask : {0u, 0x00F0F000u, 0xFFFF0000u}) {
    Bytes bad = bytes;
    Put32(bad, 54, mask);
    Bitmap b;
    EXPECT_FALSE(LoadBitmapFromBytes(b, bad)) << std::hex << mask;
  }
  // Masks narrower than 8 bits are widened so that full intensity stays full.
  Put32(bytes, 54, 0xF0000000u);
  Bitmap b;
  ASSERT_TRUE(LoadBitmapFromBytes(b, bytes));
  EXPECT_EQ(b.pixels[0], 0xFF00FFu);
}

// Random damage to every depth's files must never read outside the bytes (run under ASan).
TEST(Bitmap, SurvivesRandomDamage) {
  std::mt19937 random(20240611u);
  std::vector<Bytes> seeds = {MakeBmp(FourBitTileLayout()), BitmapToBytes(Picture(7, 3))};
  for (const int bits : {1, 8, 32}) {
    BmpLayout s;
    s.width = 9;
    s.height = 4;
    s.bits = bits;
    s.bitfields = bits == 32;
    if (bits <= 8) s.palette.assign(bits == 1 ? 2 : 256, 0x808080);
    s.values.assign(36, bits <= 8 ? 1 : 0x123456);
    seeds.push_back(MakeBmp(s));
  }
  int loaded = 0;
  for (int round = 0; round < 20000; ++round) {
    Bytes b = seeds[static_cast<std::size_t>(round) % seeds.size()];
    const int flips = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < flips; ++i) {
      // Mostly hit the headers, where a bad value does harm.
      const std::size_t at = random() % 2 == 0 ? random() % 70 : random() % b.size();
      b[std::min(at, b.size() - 1)] = static_cast<std::uint8_t>(random());
    }
    if (random() % 8 == 0) b.resize(random() % b.size());
    Bitmap out;
    if (LoadBitmapFromBytes(out, b)) {
      ++loaded;
      ASSERT_EQ(out.pixels.size(),
                static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    }
  }
  EXPECT_GT(loaded, 0);  // damage to pixel bytes alone still reads
}

/// What CopyBitmapRect must do, pixel by pixel over the destination.
Bitmap ReferenceCopy(const Bitmap& src, int sx, int sy, int w, int h, Bitmap dst, int dx, int dy) {
  for (std::int64_t y = 0; y < dst.height; ++y) {
    for (std::int64_t x = 0; x < dst.width; ++x) {
      const std::int64_t bx = x - dx, by = y - dy;
      if (bx < 0 || by < 0 || bx >= w || by >= h) continue;
      const std::int64_t px = bx + sx, py = by + sy;
      if (px < 0 || py < 0 || px >= src.width || py >= src.height) continue;
      dst.pixels[static_cast<std::size_t>(y * dst.width + x)] =
          src.pixels[static_cast<std::size_t>(py * src.width + px)];
    }
  }
  return dst;
}

TEST(Bitmap, CopyClipsToBothPictures) {
  const Bitmap src = Picture(7, 5);
  struct Rect {
    int sx, sy, w, h, dx, dy;
  };
  const std::vector<Rect> cases = {
      {0, 0, 7, 5, 0, 0},
      {2, 1, 3, 2, 4, 3},
      {-3, -2, 6, 6, 0, 0},
      {0, 0, 7, 5, -4, -1},
      {5, 3, 10, 10, 6, 4},
      {0, 0, 7, 5, 8, 0},
      {0, 0, 0, 5, 0, 0},
      {0, 0, -3, 5, 0, 0},
      {7, 0, 3, 3, 0, 0},
      {-2, 0, 4, 4, -2, 0},
      {INT_MAX, 0, 5, 5, 0, 0},
      {0, 0, INT_MAX, INT_MAX, 1, 1},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0},
      {0, 0, 5, 5, INT_MIN, INT_MAX},
      {1, 1, INT_MAX, 2, INT_MIN + 1, 0},
  };
  for (const Rect& r : cases) {
    Bitmap dst;
    // Not magenta: a magenta source pixel must be written like any other.
    ASSERT_TRUE(CreateBlankBitmap(dst, 9, 6, 4, 0x010203));
    const Bitmap expected = ReferenceCopy(src, r.sx, r.sy, r.w, r.h, dst, r.dx, r.dy);
    CopyBitmapRect(src, r.sx, r.sy, r.w, r.h, dst, r.dx, r.dy);
    EXPECT_EQ(dst.pixels, expected.pixels)
        << r.sx << "," << r.sy << " " << r.w << "x" << r.h << " to " << r.dx << "," << r.dy;
  }
}

TEST(Bitmap, CopyWithinOnePictureMayOverlap) {
  Bitmap b = Picture(8, 8);
  const Bitmap before = b;
  CopyBitmapRect(b, 0, 0, 6, 6, b, 2, 1);
  EXPECT_EQ(b.pixels, ReferenceCopy(before, 0, 0, 6, 6, before, 2, 1).pixels);
}

TEST(Bitmap, CopyFromOrToAnEmptyBitmapDoesNothing) {
  Bitmap empty;
  Bitmap dst = Picture(4, 4);
  const Bitmap before = dst;
  CopyBitmapRect(empty, 0, 0, 4, 4, dst, 0, 0);
  EXPECT_EQ(dst.pixels, before.pixels);
  CopyBitmapRect(before, 0, 0, 4, 4, empty, 0, 0);
  EXPECT_TRUE(empty.pixels.empty());
}

}  // namespace
