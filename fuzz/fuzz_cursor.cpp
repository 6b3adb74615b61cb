// The cursor-file reader over any bytes: an image that reads has a size of 1 to 256 pixels each
// way, one ARGB value per pixel and its hot spot on the image; bytes that do not read leave the
// image alone.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/bitmap/cursor_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CursorImage image;
  image.width = 7;
  image.argb = {1, 2, 3};
  if (!ParseCursorFile(std::span<const std::uint8_t>(data, size), image)) {
    if (image.width != 7 || image.height != 0 || image.argb.size() != 3) std::abort();
    return 0;
  }
  if (image.width < 1 || image.width > 256 || image.height < 1 || image.height > 256) std::abort();
  if (image.argb.size() != static_cast<std::size_t>(image.width * image.height)) std::abort();
  if (image.hot_x < 0 || image.hot_x >= image.width || image.hot_y < 0 || image.hot_y >= image.height) std::abort();
  return 0;
}
