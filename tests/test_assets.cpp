// The built-in pictures, pointer and sounds: parsed here with readers of our own (libjpeg for the
// title), checked for the exact formats and sizes the game and its front end expect, and made
// again in memory to prove the committed files are what the generator writes today.

#include <gtest/gtest.h>
#include <jpeglib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "platform/assets/assets.h"
#include "tools/sprite_art/art_formats.h"
#include "tools/sprite_art/sprite_art.h"

namespace {

using Bytes = std::span<const std::uint8_t>;

/// "sprites/male.bmp" -> "male": readable names for the table-driven cases.
std::string FileStem(const std::string& path) {
  // The result names a test case, and GoogleTest allows only letters, digits and underscores
  // there, so folder and extension must go. With no slash, npos + 1 wraps to 0 and the name is
  // taken from its start.
  const size_t slash = path.rfind('/'), dot = path.rfind('.');
  return path.substr(slash + 1, dot - slash - 1);
}

// Little-endian whatever the host's byte order: the bytes 34 12 (hex) give 0x1234. Nothing is
// bounds-checked, so at + 1 must lie inside b; Le32 needs at + 3.
unsigned Le16(Bytes b, size_t at) {
  return b[at] | (b[at + 1] << 8);
}
unsigned Le32(Bytes b, size_t at) {
  return Le16(b, at) | (Le16(b, at + 2) << 16);
}
std::string Tag(Bytes b, size_t at) {
  return std::string(b.begin() + long(at), b.begin() + long(at + 4));
}

// The channels are ints, not bytes, so the sums and differences taken further down cannot wrap.
struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
constexpr Rgb LIME{0, 255, 0}, MAGENTA{255, 0, 255}, WHITE{255, 255, 255}, GREY{128, 128, 128};

// The order matters: ReadBmp4 demands exactly this palette in the file and then uses each 4-bit
// pixel as an index into this array.
const Rgb CLASSIC16[16] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                           {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {128, 128, 128},
                           {192, 192, 192}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                           {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

// --- a 4-bit BMP reader -------------------------------------------------------------------------

struct Bmp {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;  // top row first
  Rgb At(int x, int y) const { return pixels[size_t(y * width + x)]; }
};

::testing::AssertionResult ReadBmp4(Bytes b, Bmp& out) {
  // 118 bytes are the file header (14), the info header (40) and 16 palette entries of 4 bytes.
  // With that many present, the fixed offsets read below all lie inside the file.
  if (b.size() < 118 || b[0] != 'B' || b[1] != 'M')
    return ::testing::AssertionFailure() << "not a BMP";
  if (Le32(b, 2) != b.size())
    return ::testing::AssertionFailure() << "file size field " << Le32(b, 2);
  if (Le32(b, 14) != 40) return ::testing::AssertionFailure() << "info header " << Le32(b, 14);
  if (Le16(b, 28) != 4) return ::testing::AssertionFailure() << "bits per pixel " << Le16(b, 28);
  if (Le32(b, 30) != 0) return ::testing::AssertionFailure() << "compressed";
  for (int i = 0; i < 16; ++i) {
    // Palette entries start at byte 54 and are stored blue, green, red, unused, hence the offsets
    // 2, 1, 0.
    const Rgb c{b[54 + 4 * i + 2], b[54 + 4 * i + 1], b[54 + 4 * i]};
    if (!(c == CLASSIC16[i])) return ::testing::AssertionFailure() << "palette entry " << i;
  }
  out.width = int(Le32(b, 18));
  out.height = int(Le32(b, 22));
  // Two pixels share a byte and rows are padded to a multiple of 4 bytes: 20 pixels need 10 bytes,
  // and (20 + 7) / 8 * 4 = 12 are stored. With its pixels at byte 118, a 20 by 20 picture must be
  // 118 + 12 * 20 = 358 bytes long.
  const size_t row = size_t((out.width + 7) / 8 * 4);
  const size_t data = Le32(b, 10);
  if (data + row * size_t(out.height) != b.size())
    return ::testing::AssertionFailure() << "pixel data size";
  out.pixels.assign(size_t(out.width * out.height), Rgb{});
  for (int y = 0; y < out.height; ++y) {
    // The file holds the bottom row first, so row 0 of the result comes from the last line of the
    // data.
    const size_t line = data + row * size_t(out.height - 1 - y);
    for (int x = 0; x < out.width; ++x) {
      const std::uint8_t two = b[line + size_t(x / 2)];
      // The high half of a byte is the left pixel of its pair.
      out.pixels[size_t(y * out.width + x)] = CLASSIC16[x % 2 == 0 ? two >> 4 : two & 0x0F];
    }
  }
  return ::testing::AssertionSuccess();
}

// --- a GIF reader -------------------------------------------------------------------------------

struct Gif {
  int width = 0, height = 0;
  std::vector<Rgb> palette;
  struct Frame {
    // Hundredths of a second; stays -1 for a frame with no graphic control block before it.
    int delay_cs = -1;
    std::vector<std::uint8_t> index;
  };
  std::vector<Frame> frames;
  Rgb At(int frame, int x, int y) const {
    return palette[frames[size_t(frame)].index[size_t(y * width + x)]];
  }
};

// Decodes one frame's LZW data and appends the palette indices to out. True only when the end code
// is reached; data that runs out first, or a code that cannot exist yet, gives false.
bool Lzw(const std::vector<std::uint8_t>& data, int min_size, std::vector<std::uint8_t>& out) {
  const unsigned clear = 1u << min_size, end = clear + 1;
  // Each table entry is a string stored as a shorter string's code (prefix) plus one byte (last);
  // first keeps the string's opening byte at hand. Single-byte codes have prefix -1, which ends
  // the chain.
  std::vector<int> prefix(4096, -1);
  std::vector<std::uint8_t> last(4096), first(4096);
  for (unsigned i = 0; i < clear; ++i) last[i] = first[i] = std::uint8_t(i);
  // Codes start one bit wider than the pixels, to make room for clear and end. With min_size 8,
  // clear is 256, end is 257, the first free entry is 258 and codes are 9 bits wide.
  int width = min_size + 1;
  unsigned next = end + 1;
  int prev = -1;
  size_t bit = 0;
  std::vector<std::uint8_t> text;
  for (;;) {
    if (bit + size_t(width) > data.size() * 8) return false;
    unsigned code = 0;
    // GIF packs codes from the lowest bit of each byte upwards, and a code may run across byte
    // borders.
    for (int k = 0; k < width; ++k, ++bit) code |= ((data[bit / 8] >> (bit % 8)) & 1u) << k;
    // Resetting next is enough to empty the table: old entries stay in the arrays, but the check
    // below refuses their codes until they are written again.
    if (code == clear) {
      width = min_size + 1;
      next = end + 1;
      prev = -1;
      continue;
    }
    if (code == end) return true;
    // A code equal to next names the entry about to be made. That is legal when there is a
    // previous code, since the string must then be the previous one followed by its own first
    // byte; right after a clear there is none.
    if (code > next || (code == next && prev < 0)) return false;
    // At 4096 entries the table is full: nothing more is added and codes stay 12 bits wide until
    // the next clear.
    if (prev >= 0 && next < 4096) {
      prefix[next] = prev;
      first[next] = first[unsigned(prev)];
      last[next] = code == next ? first[unsigned(prev)] : first[code];
      ++next;
      // The width grows as soon as next no longer fits: when it reaches 512, the following code is
      // read with 10 bits. Changing this one code early or late would misread the rest of the
      // stream.
      if (next == (1u << width) && width < 12) ++width;
    }
    text.clear();
    // The chain runs from the last byte of the string to the first, so text is built backwards and
    // appended in reverse.
    for (int c = int(code); c >= 0; c = prefix[size_t(c)]) text.push_back(last[size_t(c)]);
    out.insert(out.end(), text.rbegin(), text.rend());
    prev = int(code);
  }
}

::testing::AssertionResult ReadGif(Bytes b, Gif& out) {
  // 13 bytes are the 6-byte signature and the 7-byte screen descriptor; the colour table follows
  // at once.
  if (b.size() < 13 || std::string(b.begin(), b.begin() + 6) != "GIF89a") {
    return ::testing::AssertionFailure() << "not GIF89a";
  }
  out.width = int(Le16(b, 6));
  out.height = int(Le16(b, 8));
  if (!(b[10] & 0x80)) return ::testing::AssertionFailure() << "no global colour table";
  // The low three bits hold n for a table of 2 to the power n + 1 colours: 3 means 16.
  const size_t colors = size_t(2) << (b[10] & 7);
  size_t at = 13;
  for (size_t i = 0; i < colors; ++i, at += 3) out.palette.push_back({b[at], b[at + 1], b[at + 2]});
  // A graphic control block comes before the image it belongs to, so its delay is kept here until
  // that image is read.
  int delay = -1;
  while (at < b.size()) {
    const std::uint8_t block = b[at++];
    if (block == 0x3B) return ::testing::AssertionSuccess();
    if (block == 0x21) {
      const std::uint8_t label = b[at++];
      // at stands on the block's size byte and the flags come next, so the delay is two bytes on.
      // The loop after this skips the sub-blocks of every extension, each led by its length, up to
      // the zero that ends them.
      if (label == 0xF9) delay = int(Le16(b, at + 2));
      while (b[at] != 0) at += size_t(b[at]) + 1;
      ++at;
      continue;
    }
    if (block != 0x2C) return ::testing::AssertionFailure() << "unknown block " << int(block);
    // Each frame must cover the whole screen, with no colour table of its own and no interlacing.
    // Gif::At relies on this: it looks up one frame alone, in the global palette.
    if (Le16(b, at) != 0 || Le16(b, at + 2) != 0 || int(Le16(b, at + 4)) != out.width ||
        int(Le16(b, at + 6)) != out.height || b[at + 8] != 0) {
      return ::testing::AssertionFailure()
             << "frame " << out.frames.size() << " is not a plain full frame";
    }
    at += 9;
    const int min_size = b[at++];
    std::vector<std::uint8_t> data;
    while (b[at] != 0) {
      data.insert(data.end(), b.begin() + long(at + 1), b.begin() + long(at + 1 + b[at]));
      at += size_t(b[at]) + 1;
    }
    ++at;
    Gif::Frame frame;
    frame.delay_cs = delay;
    // Cleared so that a frame without its own control block reports -1 and not the delay of the
    // frame before.
    delay = -1;
    if (!Lzw(data, min_size, frame.index)) return ::testing::AssertionFailure() << "bad LZW data";
    if (frame.index.size() != size_t(out.width * out.height)) {
      return ::testing::AssertionFailure() << "frame holds " << frame.index.size() << " pixels";
    }
    // Gif::At indexes the palette unchecked, so a bad index has to be caught here.
    for (const std::uint8_t i : frame.index) {
      if (i >= out.palette.size()) return ::testing::AssertionFailure() << "index past the palette";
    }
    out.frames.push_back(std::move(frame));
  }
  return ::testing::AssertionFailure() << "no trailer";
}

// The encoder's code table fills after about 4,000 codes and must then start afresh; the game's
// own GIFs are too small to get there, so noise pictures drive it through that path.
struct GifRoundTrip {
  const char* name;
  int width, height, colors;
  bool noise;
};

class GifEncoder : public ::testing::TestWithParam<GifRoundTrip> {};

// Encodes two frames and reads them back with the reader above. The delays differ (25 and 26), so
// frames that were swapped or shared a delay would show up.
TEST_P(GifEncoder, DecodesBackToTheSamePixels) {
  const GifRoundTrip& c = GetParam();
  std::vector<ArtRgb8> palette;
  for (int i = 0; i < c.colors; ++i)
    palette.push_back({std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7)});
  std::vector<ArtGifFrame> frames;
  // A fixed seed makes the same noise on every run, so a failure can be repeated.
  std::uint32_t seed = 12345;
  for (int f = 0; f < 2; ++f) {
    ArtIndexed img(c.width, c.height, 0);
    for (size_t i = 0; i < img.pixels.size(); ++i) {
      seed = seed * 1664525u + 1013904223u;
      // Noise takes the upper bits, as the low bits of such a generator repeat quickly. Otherwise
      // the indices come in runs of seven, moved on by one colour in the second frame: pixels 0 to
      // 6 are 0 in frame 0 and 1 in frame 1.
      img.pixels[i] = std::uint8_t(c.noise ? (seed >> 16) % unsigned(c.colors)
                                           : (i / 7 + size_t(f)) % size_t(c.colors));
    }
    frames.push_back({img, 25 + f});
  }
  const std::vector<std::uint8_t> bytes = EncodeGif(palette, frames);
  Gif gif;
  ASSERT_TRUE(ReadGif(bytes, gif));
  ASSERT_EQ(gif.frames.size(), 2u);
  for (size_t f = 0; f < 2; ++f) {
    EXPECT_EQ(gif.frames[f].delay_cs, 25 + int(f));
    EXPECT_EQ(gif.frames[f].index, frames[f].image.pixels) << c.name << " frame " << f;
  }
}

// The sizes run from a single pixel to 200 by 150. The two large noise pictures, 12,000 and 30,000
// pixels, are the ones meant to fill the code table; the 20 by 20 one is too small for that.
INSTANTIATE_TEST_SUITE_P(Formats, GifEncoder,
                         ::testing::Values(GifRoundTrip{"one_pixel", 1, 1, 2, false},
                                           GifRoundTrip{"two_colours", 20, 20, 2, true},
                                           GifRoundTrip{"runs", 64, 64, 16, false},
                                           GifRoundTrip{"full_table_noise", 120, 100, 256, true},
                                           GifRoundTrip{"small_table_noise", 200, 150, 5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the pictures -------------------------------------------------------------------------------

struct BmpCase {
  const char* path;
  int size;
  bool button;              // bevelled button rather than a sprite on a key colour
  Rgb key;                  // sprites: the transparent background colour
  std::vector<Rgb> colors;  // colours the picture must show
};

class SpriteBmp : public ::testing::TestWithParam<BmpCase> {};

TEST_P(SpriteBmp, IsA16ColourBmpOfTheRightSizeAndColours) {
  const BmpCase& c = GetParam();
  Bmp bmp;
  ASSERT_TRUE(ReadBmp4(AssetBytes(c.path), bmp)) << c.path;
  EXPECT_EQ(bmp.width, c.size);
  EXPECT_EQ(bmp.height, c.size);
  const int e = c.size - 1;
  if (c.button) {
    // Raised bevel: light on the top and left edges, dark on the bottom and right.
    for (int i = 2; i < c.size - 2; ++i) {
      // The first and last two pixels of each edge are left out, since light and dark sides meet
      // at the corners.
      EXPECT_EQ(bmp.At(i, 0), WHITE);
      EXPECT_EQ(bmp.At(0, i), WHITE);
      EXPECT_EQ(bmp.At(i, e), GREY);
      EXPECT_EQ(bmp.At(e, i), GREY);
    }
  } else {
    for (const auto& [x, y] : {std::pair{0, 0}, {e, 0}, {0, e}, {e, e}})
      EXPECT_EQ(bmp.At(x, y), c.key);
  }
  // Gathers the distinct colours, as tuples because Rgb has no ordering for a set. Only the
  // presence of the wanted colours is tested; others may appear too.
  std::set<std::tuple<int, int, int>> seen;
  for (const Rgb& p : bmp.pixels) seen.insert({p.r, p.g, p.b});
  for (const Rgb& want : c.colors) {
    EXPECT_TRUE(seen.count({want.r, want.g, want.b}))
        << c.path << " lacks " << want.r << "," << want.g << "," << want.b;
  }
}

constexpr Rgb TEAL{0, 128, 128}, BLUE{0, 0, 255}, RED{255, 0, 0}, PURPLE{128, 0, 128},
    OLIVE{128, 128, 0};
constexpr Rgb SILVER{192, 192, 192}, YELLOW{255, 255, 0}, GREEN{0, 128, 0};

// Buttons give an empty key, which is never looked at: only the sprite branch compares corners
// with it.
INSTANTIATE_TEST_SUITE_P(
    Assets, SpriteBmp,
    ::testing::Values(
        BmpCase{"sprites/male.bmp", 20, false, LIME, {TEAL, BLUE, RED, WHITE, MAGENTA}},
        BmpCase{"sprites/female.bmp", 20, false, LIME, {MAGENTA, PURPLE, BLUE, WHITE, OLIVE}},
        BmpCase{"sprites/young.bmp", 20, false, LIME, {SILVER, BLUE, WHITE, RED}},
        BmpCase{"sprites/death_mark.bmp", 20, false, MAGENTA, {WHITE}},
        BmpCase{"sprites/button_grass.bmp", 40, true, {}, {WHITE, YELLOW, GREEN}},
        BmpCase{"sprites/button_desert.bmp", 40, true, {}, {GREEN, YELLOW}},
        BmpCase{"sprites/button_snow.bmp", 40, true, {}, {WHITE, BLUE, RED, GREEN, SILVER}},
        BmpCase{"sprites/button_lava.bmp", 40, true, {}, {YELLOW, WHITE, RED, GREY}}),
    [](const auto& info) { return FileStem(info.param.path); });

TEST(SpriteBmp, YoungMouseIsSmallerThanTheAdults) {
  // Counts the pixels that are not background, which is the area of the figure.
  const auto figure = [](const char* path) {
    Bmp bmp;
    EXPECT_TRUE(ReadBmp4(AssetBytes(path), bmp));
    int n = 0;
    for (const Rgb& p : bmp.pixels) n += !(p == LIME);
    return n;
  };
  // Whole-number arithmetic: against an adult of 200 pixels the young one must have fewer than
  // 150.
  EXPECT_LT(figure("sprites/young.bmp"), figure("sprites/male.bmp") * 3 / 4);
  EXPECT_LT(figure("sprites/young.bmp"), figure("sprites/female.bmp") * 3 / 4);
}

TEST(BombGif, FiveOneSecondFramesCountingDownInYellow) {
  Gif gif;
  ASSERT_TRUE(ReadGif(AssetBytes("sprites/bomb.gif"), gif));
  EXPECT_EQ(gif.width, 20);
  EXPECT_EQ(gif.height, 20);
  ASSERT_EQ(gif.frames.size(), 5u);
  std::vector<std::vector<bool>> digits;
  for (int f = 0; f < 5; ++f) {
    // 100 hundredths make one second, so the five frames last the 5000 ms that BombTest::FUSE_MS
    // counts on.
    EXPECT_EQ(gif.frames[size_t(f)].delay_cs, 100) << "frame " << f;
    // The top right corner is left out because the flame is drawn there.
    for (const auto& [x, y] : {std::pair{0, 0}, {19, 19}, {0, 19}})
      EXPECT_EQ(gif.At(f, x, y), LIME);
    // Yellow on the body (the flame at the top right is not the body).
    std::vector<bool> yellow;
    int count = 0;
    for (int y = 6; y < 20; ++y) {
      for (int x = 0; x < 16; ++x) {
        yellow.push_back(gif.At(f, x, y) == YELLOW);
        // Adds 1 for a yellow pixel and 0 for any other.
        count += yellow.back();
      }
    }
    if (f == 0) {
      EXPECT_EQ(count, 0) << "the first frame has no digit";
    } else {
      EXPECT_GE(count, 12) << "frame " << f << " digit too thin to read";
    }
    digits.push_back(yellow);
  }
  // Compares the yellow masks of every pair of digit frames, so two frames showing the same digit
  // fail. Frame 0 is left out because its mask must be empty.
  for (int a = 1; a < 5; ++a) {
    for (int b = a + 1; b < 5; ++b)
      EXPECT_NE(digits[size_t(a)], digits[size_t(b)]) << a << " vs " << b;
  }
}

TEST(SparkGif, EightFramesOfAGrowingFireballOnGreen) {
  Gif gif;
  ASSERT_TRUE(ReadGif(AssetBytes("sprites/spark.gif"), gif));
  EXPECT_EQ(gif.width, 62);
  EXPECT_EQ(gif.height, 64);
  ASSERT_EQ(gif.frames.size(), 8u);
  // Pure green is the background only: no fire colour may be keyed out with it.
  int greens = 0;
  for (const Rgb& c : gif.palette) greens += c == LIME;
  EXPECT_EQ(greens, 1);
  // Starting from 0 forces even the first frame to show some fire, and each later frame must have
  // strictly more than the one before. After the loop it holds the last frame's count, which the
  // final check uses.
  size_t before = 0;
  for (int f = 0; f < 8; ++f) {
    EXPECT_GE(gif.frames[size_t(f)].delay_cs, 10);
    EXPECT_LE(gif.frames[size_t(f)].delay_cs, 14);
    for (const auto& [x, y] : {std::pair{0, 0}, {61, 0}, {0, 63}, {61, 63}})
      EXPECT_EQ(gif.At(f, x, y), LIME);
    size_t fire = 0;
    for (int i = 0; i < 62 * 64; ++i) fire += !(gif.At(f, i % 62, i / 62) == LIME);
    EXPECT_GT(fire, before) << "frame " << f << " does not grow";
    before = fire;
  }
  // The last frame is a full ball with a white-hot core; the first a dark red dot.
  const Rgb core = gif.At(7, 31, 32);
  // The three channels must add up to at least 690 of 765, which is nearly white.
  EXPECT_GE(core.r + core.g + core.b, 3 * 230);
  const Rgb dot = gif.At(0, 31, 32);
  EXPECT_GT(dot.r, 60);
  EXPECT_LT(dot.g, 60);
  // The last fireball must fill more than half the picture, 1984 of its 3968 pixels.
  EXPECT_GT(before, size_t(62 * 64 / 2));
}

// --- the pointer --------------------------------------------------------------------------------

TEST(BombCursor, ExactWindowsCursorWithHotSpotAtTopLeft) {
  const Bytes b = AssetBytes("cursors/bomb.cur");
  // 230 bytes are the file header (6), one directory entry (16), the info header (40), two palette
  // colours (8) and two planes of 20 rows by 4 bytes (160). It is an ASSERT because the reads
  // below are not bounds-checked.
  ASSERT_EQ(b.size(), 230u);
  EXPECT_EQ(Le16(b, 0), 0u);
  EXPECT_EQ(Le16(b, 2), 2u);  // cursor, not icon
  EXPECT_EQ(Le16(b, 4), 1u);
  EXPECT_EQ(b[6], 20);
  EXPECT_EQ(b[7], 20);
  EXPECT_EQ(b[8], 2);
  EXPECT_EQ(b[9], 0);
  EXPECT_EQ(Le16(b, 10), 0u);  // hot spot x
  EXPECT_EQ(Le16(b, 12), 0u);  // hot spot y
  // The image takes 40 + 8 + 160 = 208 bytes and starts at 22, right after the header and the
  // directory entry.
  EXPECT_EQ(Le32(b, 14), 208u);
  EXPECT_EQ(Le32(b, 18), 22u);
  EXPECT_EQ(Le32(b, 22), 40u);
  EXPECT_EQ(Le32(b, 26), 20u);
  EXPECT_EQ(Le32(b, 30), 40u);  // colour plane and mask stacked
  EXPECT_EQ(Le16(b, 34), 1u);
  EXPECT_EQ(Le16(b, 36), 1u);
  EXPECT_EQ(Le32(b, 62), 0u);           // black
  EXPECT_EQ(Le32(b, 66), 0x00FFFFFFu);  // white
  // Rows are bottom-up, 4 bytes each: colour plane at 70, mask at 150.
  const auto bit = [&](size_t plane, int x, int y) {
    // The highest bit of a byte is the leftmost pixel. Pixel (10, 0) of the colour plane is in
    // byte 70 + 19 * 4 + 1 = 147, bit 5.
    return (b[plane + size_t(19 - y) * 4 + size_t(x / 8)] >> (7 - x % 8)) & 1;
  };
  int white = 0, black = 0, clear = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const int xo = bit(70, x, y), mask = bit(150, x, y);
      // A set mask bit lets the screen show through, but with the colour bit set as well Windows
      // inverts the screen there. Ruling that out leaves each pixel white, black or clear.
      EXPECT_FALSE(xo && mask) << "inverting pixel at " << x << "," << y;
      white += xo && !mask;
      black += !xo && !mask;
      clear += mask;
    }
  }
  EXPECT_TRUE(bit(150, 0, 0)) << "the hot spot pixel is transparent around the bomb";
  EXPECT_GT(white, 80);
  EXPECT_GT(black, 30);
  EXPECT_GT(clear, 60);
}

// --- the sounds ---------------------------------------------------------------------------------

struct WavCase {
  const char* path;
  // file_bytes is the 44-byte header plus data_bytes, plus one pad byte when the data is odd: 44 +
  // 2779 + 1 = 2824 for bomb.wav.
  unsigned channels, rate, data_bytes, file_bytes;
};

class GameSound : public ::testing::TestWithParam<WavCase> {};

TEST_P(GameSound, IsEightBitPcmOfTheExactSize) {
  const WavCase& c = GetParam();
  const Bytes b = AssetBytes(c.path);
  // Stops the case on a wrong size, since the header fields and samples below are read at fixed
  // places.
  ASSERT_EQ(b.size(), c.file_bytes) << c.path;
  EXPECT_EQ(Tag(b, 0), "RIFF");
  // The RIFF size leaves out the tag and the size field themselves, 8 bytes, but counts a pad
  // byte.
  EXPECT_EQ(Le32(b, 4), c.file_bytes - 8);
  EXPECT_EQ(Tag(b, 8), "WAVE");
  EXPECT_EQ(Tag(b, 12), "fmt ");
  EXPECT_EQ(Le32(b, 16), 16u);
  EXPECT_EQ(Le16(b, 20), 1u);
  EXPECT_EQ(Le16(b, 22), c.channels);
  EXPECT_EQ(Le32(b, 24), c.rate);
  // Bytes per second: at one byte a sample this is the rate times the channels, and the block size
  // checked next is just the number of channels.
  EXPECT_EQ(Le32(b, 28), c.rate * c.channels);
  EXPECT_EQ(Le16(b, 32), c.channels);
  EXPECT_EQ(Le16(b, 34), 8u);
  EXPECT_EQ(Tag(b, 36), "data");
  EXPECT_EQ(Le32(b, 40), c.data_bytes);
  // Never at the rails (no clipping), and silent at both ends (no click).
  const Bytes samples = b.subspan(44, c.data_bytes);
  int low = 255, high = 0;
  for (const std::uint8_t s : samples) {
    low = std::min<int>(low, s);
    high = std::max<int>(high, s);
  }
  EXPECT_GT(low, 0);
  EXPECT_LT(high, 255);
  EXPECT_GT(high - low, 100) << "too quiet to hear";
  for (unsigned ch = 0; ch < c.channels; ++ch) {
    // 8-bit PCM is unsigned with silence at 128. Channels are interleaved, so the first and the
    // last sample of each one are checked; in a stereo file these are the first two and the last
    // two bytes.
    EXPECT_NEAR(samples[ch], 128, 6);
    EXPECT_NEAR(samples[samples.size() - c.channels + ch], 128, 6);
  }
}

INSTANTIATE_TEST_SUITE_P(Assets, GameSound,
                         ::testing::Values(WavCase{"sounds/young.wav", 1, 22050, 2238, 2282},
                                           WavCase{"sounds/bomb.wav", 1, 11025, 2779,
                                                   2824},  // odd: one pad byte
                                           WavCase{"sounds/spark.wav", 1, 8000, 7480, 7524},
                                           WavCase{"sounds/plague.wav", 1, 22050, 26082, 26126},
                                           WavCase{"sounds/mating.wav", 1, 22050, 73156, 73200},
                                           WavCase{"sounds/refuse.wav", 2, 22050, 17024, 17068},
                                           WavCase{"sounds/victory.wav", 1, 22050, 22622, 22666}),
                         [](const auto& info) { return FileStem(info.param.path); });

// --- the title picture --------------------------------------------------------------------------

struct Decoded {
  int width = 0, height = 0, components = 0;
  bool progressive = false;
  std::vector<std::uint8_t> rgb;
  Rgb At(int x, int y) const {
    // Takes three bytes a pixel, so it holds only for a picture with three components, which the
    // title test asserts before using it.
    const size_t i = size_t(y * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

Decoded DecodeJpeg(Bytes b) {
  Decoded out;
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, b.data(), static_cast<unsigned long>(b.size()));
  jpeg_read_header(&cinfo, TRUE);
  // Must stand between these two calls: reading the header sets the default output colour space,
  // and starting the decompression fixes it.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  out.width = int(cinfo.output_width);
  out.height = int(cinfo.output_height);
  out.components = cinfo.output_components;
  out.progressive = cinfo.progressive_mode;
  out.rgb.resize(size_t(out.width * out.height * out.components));
  while (cinfo.output_scanline < cinfo.output_height) {
    // libjpeg moves output_scanline on after each read, so the row pointer has to be worked out
    // afresh every time.
    JSAMPROW row = &out.rgb[size_t(cinfo.output_scanline) * size_t(out.width * out.components)];
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return out;
}

// JPEG is lossy, so colours are compared channel by channel within a tolerance instead of exactly.
bool Near(const Rgb& a, const Rgb& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

TEST(TitlePicture, ProgressiveJpegWithAPlainStripForTheButtons) {
  const Bytes b = AssetBytes("title.jpg");
  ASSERT_GT(b.size(), 4u);
  EXPECT_EQ(b[0], 0xFF);
  EXPECT_EQ(b[1], 0xD8);
  // Small enough to embed, big enough to be a real picture.
  EXPECT_GT(b.size(), 50'000u);
  EXPECT_LT(b.size(), 200'000u);
  // Walk the markers up to the first scan: a progressive frame header (SOF2), no baseline one.
  bool sof2 = false, sof0 = false;
  // Starts after the two-byte start marker. Each segment is FF, a marker byte and a big-endian
  // length that counts itself but not the marker, hence the extra 2: a length of 16 moves on 18
  // bytes. The walk must end at the first scan (DA), because compressed data follows it.
  for (size_t at = 2; at + 4 <= b.size() && b[at] == 0xFF;) {
    const std::uint8_t marker = b[at + 1];
    sof2 |= marker == 0xC2;
    sof0 |= marker == 0xC0;
    if (marker == 0xDA) break;
    at += 2 + size_t(b[at + 2] << 8 | b[at + 3]);
  }
  EXPECT_TRUE(sof2);
  EXPECT_FALSE(sof0);

  const Decoded pic = DecodeJpeg(b);
  ASSERT_EQ(pic.width, 640);
  ASSERT_EQ(pic.height, 640);
  ASSERT_EQ(pic.components, 3);
  EXPECT_TRUE(pic.progressive);
  const Rgb field{79, 204, 87};
  // Counts the bad pixels first, so a wrong picture gives one failure with a number and not up to
  // 26,100 of them.
  int off = 0;
  for (int y = 60; y < 350; ++y) {
    for (int x = 550; x < 640; ++x) off += !Near(pic.At(x, y), field, 8);
  }
  EXPECT_EQ(off, 0) << "pixels in the theme button band differ from the field";
  // The rat is there, pink, and the red name at the top left.
  const auto count = [&](int x0, int y0, int x1, int y1, const Rgb& want, int tolerance) {
    // The far edges x1 and y1 are not included.
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += Near(pic.At(x, y), want, tolerance);
    }
    return n;
  };
  // At least a tenth of this 250 by 400 area must be pink. The wide tolerances here and below
  // leave room for shading.
  EXPECT_GT(count(150, 200, 400, 600, {214, 101, 147}, 30), 10'000);
  EXPECT_GT(count(0, 0, 540, 200, {220, 40, 40}, 45), 5'000);
}

// --- the generator ------------------------------------------------------------------------------

/// The committed file at `path` under assets/ read from the source tree; empty when unreadable.
std::vector<std::uint8_t> ReadSourceAsset(const std::string& path) {
  // Without this variable the result is empty, and the test using it fails with its "not under
  // assets/" message, so the test run has to set it.
  const char* root = std::getenv("QUOBBLE_SOURCE_DIR");
  if (root == nullptr) return {};
  std::ifstream in(std::string(root) + "/assets/" + path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SpriteArt, CommittedFilesAreWhatTheGeneratorMakes) {
  const std::vector<ArtFile> files = GenerateSpriteArt();
  // Adding or dropping a generated file means changing this number too.
  EXPECT_EQ(files.size(), 26u);
  for (const ArtFile& file : files) {
    // The .ico is not game data (the Windows build puts it into the .exe's resource): it is
    // checked in the source tree.
    const std::vector<std::uint8_t> source = file.path == ICON_ICO_PATH ? ReadSourceAsset(file.path)
                                                                         : std::vector<std::uint8_t>{};
    // Only a view: for the icon it points into source, which must live as long as it does.
    const Bytes committed = file.path == ICON_ICO_PATH ? Bytes(source) : AssetBytes(file.path);
    ASSERT_FALSE(committed.empty()) << file.path << " is not under assets/";
    // Given both ends of both ranges, std::equal also fails on a difference in length.
    EXPECT_TRUE(std::equal(committed.begin(), committed.end(), file.bytes.begin(), file.bytes.end()))
        << file.path << " differs from a fresh run: run quobble-sprite-art assets";
  }
}

// The page's icons are files of the page (platform/web/icons), not built into the game.
TEST(SpriteArt, CommittedPageIconsAreWhatTheGeneratorMakes) {
  const char* root = std::getenv("QUOBBLE_SOURCE_DIR");
  // Without the variable, the source tree is found from this file's own path, one folder up from
  // tests.
  const std::filesystem::path page =
      (root ? std::filesystem::path(root) : std::filesystem::path(__FILE__).parent_path() / "..") / "platform" / "web";
  for (const ArtFile& file : GeneratePageIcons()) {
    std::ifstream in(page / file.path, std::ios::binary);
    ASSERT_TRUE(in) << file.path << " is not under platform/web/";
    const std::vector<std::uint8_t> committed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(committed == file.bytes) << file.path
                                         << " differs from a fresh run: run quobble-sprite-art assets platform/web";
  }
}

}  // namespace
