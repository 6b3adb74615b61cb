// The picture reader the page draws from, over any bytes: every frame it gives has a size within
// bounds, as many pixels as its size says, and pixels fully clear or fully opaque; a GIF's frames
// all have the size of its screen.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/bitmap/picture_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  // The first byte picks the colour left out, so keying runs too.
  const Rgb key = size > 0 && (data[0] & 1) != 0 ? RGB_MAGENTA : RGB_NONE;
  const std::vector<PictureFrame> frames = ReadPictureFrames(bytes, key);
  if (frames.size() > static_cast<std::size_t>(PICTURE_MAX_FRAMES)) std::abort();
  if (frames.size() > 1 && frames.size() * frames[0].argb.size() > PICTURE_MAX_PIXELS) std::abort();
  for (const PictureFrame& frame : frames) {
    if (frame.width < 1 || frame.height < 1 || frame.width > PICTURE_MAX_SIDE || frame.height > PICTURE_MAX_SIDE) std::abort();
    if (frame.argb.size() != static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height)) std::abort();
    if (frame.width != frames[0].width || frame.height != frames[0].height) std::abort();
    for (const std::uint32_t p : frame.argb) {
      const std::uint32_t alpha = p >> 24;
      if (alpha != 0 && alpha != 0xFF) std::abort();
      if (alpha != 0 && key != RGB_NONE && (p & 0xFFFFFF) == key) std::abort();
    }
  }
  return 0;
}
