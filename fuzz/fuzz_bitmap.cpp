// The BMP reader over any bytes: a picture that reads has its size and pixels consistent, turns into
// bytes that read back to the same pixels, and bytes that do not read leave the bitmap alone.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/bitmap/bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bitmap bmp;
  CreateBlankBitmap(bmp, 3, 2, BITMAP_FORMAT_TRUE_COLOUR, 0x123456);
  const Bitmap before = bmp;
  if (!LoadBitmapFromBytes(bmp, std::span<const std::uint8_t>(data, size))) {
    if (bmp.width != before.width || bmp.height != before.height || bmp.pixels != before.pixels) std::abort();
    return 0;
  }
  if (bmp.width < 1 || bmp.height < 1) std::abort();
  if (bmp.pixels.size() != static_cast<std::size_t>(bmp.width) * static_cast<std::size_t>(bmp.height)) std::abort();
  for (const std::uint32_t p : bmp.pixels) {
    if (p > 0xFFFFFF) std::abort();
  }
  // Large pictures are read but not written again: the round trip is about the reader.
  if (bmp.pixels.size() > 1 << 20) return 0;
  Bitmap again;
  if (!LoadBitmapFromBytes(again, BitmapToBytes(bmp))) std::abort();
  if (again.width != bmp.width || again.height != bmp.height || again.pixels != bmp.pixels) std::abort();
  return 0;
}
