#pragma once
// The pictures of templates and objects as pixels, every frame of them: BMP through the bitmap
// service, GIF (animated or not) through our own reader. A front end that has no picture reader of
// its own (the browser page) draws from these. No platform code here; the bytes may come from
// anywhere, so every read is bounded and anything unexpected is refused.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/canvas/canvas_types.h"

/// One frame of a picture.
struct PictureFrame {
  int width = 0, height = 0;        ///< pixels
  std::vector<std::uint32_t> argb;  ///< 0xAARRGGBB, alpha 0 or 255, row by row from the top
};

/// Every frame of a BMP or GIF file image, with the pixels of colour `transparent` (0xRRGGBB, or
/// RGB_NONE) and a GIF's own transparent index made fully transparent (0). A GIF's frames are
/// composed on its logical screen as its disposal methods say. Empty for bytes that are neither
/// (a JPEG among them), truncated, or larger than PICTURE_MAX_SIDE on a side. A GIF's frames stop
/// where their pixels together would pass PICTURE_MAX_PIXELS, or at PICTURE_MAX_FRAMES.
std::vector<PictureFrame> ReadPictureFrames(std::span<const std::uint8_t> bytes, Rgb transparent);

/// The largest side ReadPictureFrames accepts, pixels.
inline constexpr int PICTURE_MAX_SIDE = 4096;
/// The most frames ReadPictureFrames reads from one GIF.
inline constexpr int PICTURE_MAX_FRAMES = 256;
/// The most pixels of all the frames of one GIF together (64 MB of frames).
inline constexpr std::size_t PICTURE_MAX_PIXELS = std::size_t{1} << 24;
