#pragma once
// File encoders of the sprite art generator: 16-colour BMP, animated GIF (own LZW), the 1-bit
// Windows cursor, 8-bit PCM WAV, progressive JPEG (through libjpeg) and PNG (own deflate).

#include <array>
#include <cstdint>
#include <vector>

#include "tools/sprite_art/art_raster.h"

/// An 8-bit RGB palette entry.
struct ArtRgb8 {
  std::uint8_t r = 0, g = 0, b = 0;
};

/// The classic 16-colour table, in file order; the PAL_ constants index it.
extern const std::array<ArtRgb8, 16> ART_PALETTE16;
enum : std::uint8_t {
  PAL_BLACK = 0,
  PAL_MAROON,
  PAL_GREEN,
  PAL_OLIVE,
  PAL_NAVY,
  PAL_PURPLE,
  PAL_TEAL,
  PAL_GREY,
  PAL_SILVER,
  PAL_RED,
  PAL_LIME,
  PAL_YELLOW,
  PAL_BLUE,
  PAL_MAGENTA,
  PAL_AQUA,
  PAL_WHITE
};

/// A 4-bit BMP with the 16-colour table; pixels must be indices below 16.
std::vector<std::uint8_t> EncodeBmp4(const ArtIndexed& img);

/// One GIF frame: full-size indices into the file's global colour table.
struct ArtGifFrame {
  ArtIndexed image;
  int delay_cs = 100;  ///< display time in hundredths of a second
};

/// A GIF89a with one global colour table (padded to a power of two, at most 256 entries) and a
/// graphic control extension per frame (no transparency, frames left in place).
std::vector<std::uint8_t> EncodeGif(const std::vector<ArtRgb8>& palette,
                                    const std::vector<ArtGifFrame>& frames);

/// One cursor pixel.
enum class CursorPixel : std::uint8_t { CLEAR, BLACK, WHITE };

/// A one-image, 1-bit Windows cursor file; `pixels` is width x height rows from the top.
std::vector<std::uint8_t> EncodeCursor(int width, int height,
                                       const std::vector<CursorPixel>& pixels, int hot_x,
                                       int hot_y);

/// RIFF WAVE, 8-bit unsigned PCM; `samples` are interleaved when channels > 1. An odd data
/// chunk gets one pad byte after it, counted in the RIFF size but not in the data size.
std::vector<std::uint8_t> EncodeWav8(const std::vector<std::uint8_t>& samples, int channels,
                                     int rate_hz);

/// A progressive JPEG of 8-bit RGB rows, colour at full resolution (4:4:4), `quality` 1..100.
std::vector<std::uint8_t> EncodeJpeg(const std::vector<std::uint8_t>& rgb, int width, int height,
                                     int quality);

/// A PNG of 8-bit RGBA rows, top to bottom, `rgba` width x height x 4 bytes (straight alpha); one
/// fixed-code deflate block, so the bytes depend on nothing but the pixels.
std::vector<std::uint8_t> EncodePng(const std::vector<std::uint8_t>& rgba, int width, int height);

/// One picture of an icon file: `size` x `size` RGBA rows from the top (straight alpha), or the
/// PNG of it when `png` is not empty.
struct ArtIcoImage {
  int size = 0;                     ///< pixels, 1..256
  std::vector<std::uint8_t> rgba;   ///< size x size x 4 bytes; used when png is empty
  std::vector<std::uint8_t> png;    ///< a PNG of the same picture, stored as it is
};

/// A Windows icon file (.ico) with the pictures in the given order: a PNG is stored as it is, the
/// others as 32-bit bottom-up pictures with their mask (set where alpha is 0), as every version
/// of Windows reads them.
std::vector<std::uint8_t> EncodeIco(const std::vector<ArtIcoImage>& images);
