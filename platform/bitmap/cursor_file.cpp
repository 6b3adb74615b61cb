/*
 * Turns the first image of a cursor file into ARGB pixels and a hot spot. The headers give the
 * places of the palette, the colour rows and the mask rows, and these are checked against the
 * image's own bytes before a pixel is read. A first pass collects the colours and notes whether an
 * alpha byte is in use; if none is, a second pass takes the opacity from the mask. The caller's
 * image is filled in after the last check has passed.
 */
#include "platform/bitmap/cursor_file.h"

#include <cstddef>
#include <utility>

namespace {

constexpr std::size_t CUR_DIR_SIZE = 6;
constexpr std::size_t CUR_ENTRY_SIZE = 16;
constexpr std::uint32_t CUR_INFO_HEADER_MIN = 40;
constexpr int CUR_MAX_SIDE = 256;

/// Little-endian readers; the caller has checked the bounds.
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::int32_t I32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::int32_t>(U32(b, at));
}

/// Bytes of one bitmap row: rows are padded to a whole number of 32-bit words.
std::uint64_t RowStride(std::uint64_t width, std::uint64_t bits) { return ((width * bits + 31) / 32) * 4; }

}  // namespace

bool ParseCursorFile(std::span<const std::uint8_t> bytes, CursorImage& out) {
  // 22 bytes hold the directory and its first entry, so the fixed reads up to res_offset stay in
  // bounds.
  if (bytes.size() < CUR_DIR_SIZE + CUR_ENTRY_SIZE) return false;
  // ICONDIR: reserved 0, type 2 (cursor), at least one entry.
  if (U16(bytes, 0) != 0 || U16(bytes, 2) != 2 || U16(bytes, 4) == 0) return false;

  // The first directory entry: size (0 means 256), hot spot, where the image is.
  const std::size_t entry = CUR_DIR_SIZE;
  const int hot_x = U16(bytes, entry + 4);
  const int hot_y = U16(bytes, entry + 6);
  const std::uint64_t res_size = U32(bytes, entry + 8);
  const std::uint64_t res_offset = U32(bytes, entry + 12);
  // Both values come from 32-bit fields, so their 64-bit sum cannot wrap. The 40-byte minimum
  // covers the header reads below, the last of which ends at byte 36.
  if (res_offset + res_size > bytes.size() || res_size < CUR_INFO_HEADER_MIN) return false;
  const std::span<const std::uint8_t> res = bytes.subspan(static_cast<std::size_t>(res_offset),
                                                          static_cast<std::size_t>(res_size));

  // BITMAPINFOHEADER (or a later, longer one). A PNG image starts with 0x89 'P' 'N' 'G' instead.
  const std::uint32_t header_size = U32(res, 0);
  if (header_size < CUR_INFO_HEADER_MIN || header_size > res.size()) return false;
  const std::int32_t bi_width = I32(res, 4);
  const std::int32_t bi_height = I32(res, 8);  // the colour bitmap and the mask, stacked
  const int bit_count = U16(res, 14);
  const std::uint32_t compression = U32(res, 16);
  const std::uint32_t colours_used = U32(res, 32);
  if (compression != 0) return false;
  // The stored height counts the picture and its mask, so 64 means a picture 32 rows high, and an
  // odd value cannot be split.
  if (bi_width < 1 || bi_width > CUR_MAX_SIDE || bi_height < 2 || bi_height % 2 != 0 ||
      bi_height / 2 > CUR_MAX_SIDE) {
    return false;
  }
  if (bit_count != 1 && bit_count != 4 && bit_count != 8 && bit_count != 24 && bit_count != 32) {
    return false;
  }
  const int width = bi_width;
  const int height = bi_height / 2;
  // The hot spot is read as unsigned 16-bit values, so there is no negative case to test.
  if (hot_x >= width || hot_y >= height) return false;

  std::uint64_t palette_count = 0;
  if (bit_count <= 8) {
    const std::uint64_t full = std::uint64_t{1} << bit_count;
    if (colours_used > full) return false;
    palette_count = colours_used != 0 ? colours_used : full;
  }
  // The parts follow one another, with offsets counted from the start of the image. For 32 by 32
  // at 4 bits with a 40-byte header, the palette is at 40, the colours at 40 + 64 = 104, the mask
  // at 104 + 16 * 32 = 616, and the end is 616 + 4 * 32 = 744.
  const std::uint64_t palette_at = header_size;
  const std::uint64_t colour_stride = RowStride(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(bit_count));
  const std::uint64_t mask_stride = RowStride(static_cast<std::uint64_t>(width), 1);
  const std::uint64_t colour_at = palette_at + palette_count * 4;
  const std::uint64_t mask_at = colour_at + colour_stride * static_cast<std::uint64_t>(height);
  const std::uint64_t end = mask_at + mask_stride * static_cast<std::uint64_t>(height);
  // A 32-bit image may come without its mask; every other depth needs it.
  const bool has_mask = end <= res.size();
  // Even without a mask the colour rows must fit completely, which is what the comparison with
  // mask_at makes sure of.
  if (!has_mask && (bit_count != 32 || mask_at > res.size())) return false;

  // Read the colour of every pixel (0xRRGGBB, the alpha byte of 32-bit images kept apart).
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  bool uses_alpha = false;
  for (int row = 0; row < height; ++row) {
    // Bitmaps are stored bottom-up.
    const std::uint64_t line = colour_at + colour_stride * static_cast<std::uint64_t>(height - 1 - row);
    for (int x = 0; x < width; ++x) {
      std::uint32_t argb = 0;
      if (bit_count <= 8) {
        const std::uint64_t bit = static_cast<std::uint64_t>(x) * static_cast<std::uint64_t>(bit_count);
        const std::uint8_t byte = res[static_cast<std::size_t>(line + bit / 8)];
        // The leftmost pixel is in the high bits: at 1 bit, x = 10 is in byte 1 with a shift of 8
        // - 1 - 2 = 5.
        const int shift = 8 - bit_count - static_cast<int>(bit % 8);
        const std::uint32_t index = (byte >> shift) & ((1u << bit_count) - 1);
        // An index past a shortened palette leaves argb at 0, so the pixel counts as black when
        // the mask is applied.
        if (index < palette_count) {
          const std::size_t at = static_cast<std::size_t>(palette_at + index * 4);
          argb = (static_cast<std::uint32_t>(res[at + 2]) << 16) |
                 (static_cast<std::uint32_t>(res[at + 1]) << 8) | res[at];
        }
      } else {
        const std::size_t at = static_cast<std::size_t>(line + static_cast<std::uint64_t>(x) * (static_cast<std::uint64_t>(bit_count) / 8));
        argb = (static_cast<std::uint32_t>(res[at + 2]) << 16) |
               (static_cast<std::uint32_t>(res[at + 1]) << 8) | res[at];
        if (bit_count == 32) {
          const std::uint32_t alpha = res[at + 3];
          argb |= alpha << 24;
          // One non-zero alpha byte is enough to keep the alpha of the whole image. If they are
          // all zero, the image would be invisible, so the mask decides instead.
          if (alpha != 0) uses_alpha = true;
        }
      }
      pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = argb;
    }
  }
  // With neither a mask nor alpha in use, nothing tells which pixels are opaque.
  if (!has_mask && !uses_alpha) return false;

  if (!uses_alpha) {
    for (int row = 0; row < height; ++row) {
      const std::uint64_t line = mask_at + mask_stride * static_cast<std::uint64_t>(height - 1 - row);
      for (int x = 0; x < width; ++x) {
        const std::uint8_t byte = res[static_cast<std::size_t>(line + static_cast<std::uint64_t>(x) / 8)];
        // Mask rows hold one bit per pixel with the leftmost in bit 7, hence the shift of 7 - x %
        // 8.
        const bool and_bit = ((byte >> (7 - x % 8)) & 1) != 0;
        std::uint32_t& p = pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
        const std::uint32_t rgb = p & 0xFFFFFFu;
        if (!and_bit) {
          p = 0xFF000000u | rgb;
        } else if (rgb == 0) {
          p = 0;  // the screen shows through
        } else {
          p = 0xFF000000u;  // the screen inverted: black is what a colour cursor can show
        }
      }
    }
  }

  out.width = width;
  out.height = height;
  out.hot_x = hot_x;
  out.hot_y = hot_y;
  out.argb = std::move(pixels);
  return true;
}
