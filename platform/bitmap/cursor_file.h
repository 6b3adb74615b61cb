#pragma once
// Our reader of Windows cursor files (.cur), the format of the bomb pointer: the first image of the
// file as ARGB pixels with its hot spot. No SDL here; the bytes may come from anywhere, so every
// read is bounded and anything unexpected is refused.

#include <cstdint>
#include <span>
#include <vector>

/// One cursor image, ready for the window system.
struct CursorImage {
  int width = 0, height = 0;        ///< pixels, 1 to 256 each
  int hot_x = 0, hot_y = 0;         ///< the pixel that points, inside the image
  std::vector<std::uint32_t> argb;  ///< 0xAARRGGBB, row by row from the top, width * height
};

/// Reads the first image of a cursor file: an uncompressed 1, 4, 8, 24 or 32 bits per pixel
/// bitmap with its AND mask. Mask 1 over colour black is transparent, mask 1 over any other colour
/// (the screen inverted) shows black, mask 0 shows the colour. A 32-bit image whose alpha is used
/// keeps that alpha. False, and `out` unchanged, for anything else: a PNG image, a hot spot off
/// the image, truncated or inconsistent bytes.
bool ParseCursorFile(std::span<const std::uint8_t> bytes, CursorImage& out);
