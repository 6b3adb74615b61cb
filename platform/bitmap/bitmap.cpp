/*
 * Makes, reads, copies, writes and frees pictures held as 0xRRGGBB values. The BMP reader checks
 * the headers, the colour table and the extent of the pixel rows before it decodes a row, and
 * builds the pixels in a vector of its own that replaces the target's at the very end. Copying and
 * writing first check that the pixel count fits the stated size, since the fields of a Bitmap can
 * be set from outside. Pictures in memory run from the top row down, while BMP files usually run
 * from the bottom up, so reader and writer both turn the rows over.
 */
#include "platform/bitmap/bitmap.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// The largest picture we make or read, in pixels (256 MB of 0xRRGGBB). The game's largest is the
// 640 by 640 layer; the cap keeps a forged header from asking for gigabytes.
constexpr std::uint64_t BITMAP_MAX_PIXELS = std::uint64_t{1} << 26;

constexpr std::size_t BMP_FILE_HEADER_BYTES = 14;
constexpr std::size_t BMP_INFO_HEADER_BYTES = 40;
constexpr std::uint32_t BMP_BI_RGB = 0;
constexpr std::uint32_t BMP_BI_BITFIELDS = 3;

// The value is put together by shifts, so the result is the same whatever the machine's byte
// order. The caller must have checked that the bytes lie inside the span.
std::uint32_t ReadU16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8;
}

std::uint32_t ReadU32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Reinterprets the 32 bits as two's complement, which the height field needs: a negative height
// marks a top-down file.
std::int32_t ReadI32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::int32_t>(ReadU32(b, at));
}

void PutU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<std::uint8_t>(v);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

/// One colour channel of a BI_BITFIELDS pixel: a contiguous mask of 1 to 8 bits, widened to 0..255.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t max = 0;  ///< largest value the masked bits can hold

  bool Init(std::uint32_t m) {
    // An empty mask has to go before the loop below, which looks for the lowest set bit and would
    // find none.
    if (m == 0) return false;
    mask = m;
    shift = 0;
    while (((m >> shift) & 1u) == 0) ++shift;
    const std::uint32_t bits = m >> shift;
    // Adding 1 to an unbroken run of ones carries past it and leaves no common bit: 0111 & 1000 is
    // 0. A gap stops the carry: 0101 & 0110 is 0100, so the mask is refused.
    if ((bits & (bits + 1)) != 0) return false;  // not contiguous
    max = bits;
    return max <= 255;
  }
  // Works only after Init returned true, since max is 0 before that and is the divisor. With the
  // mask 0x7C00 the shift is 10 and max 31, so a field value of 16 becomes 16 * 255 / 31 = 131,
  // and 31 becomes 255.
  std::uint32_t Read(std::uint32_t px) const { return ((px & mask) >> shift) * 255u / max; }
};

/// Whether the picture's pixels match its size; a Bitmap filled in by hand may not.
bool HasPicture(const Bitmap& b) {
  return b.width > 0 && b.height > 0 &&
         b.pixels.size() == static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height);
}

}  // namespace

bool CreateBlankBitmap(Bitmap& bmp, int width, int height, int format, std::uint32_t fill) {
  // The product is taken in 64 bits because two large ints would overflow. A size over the pixel
  // cap empties bmp just as a size below 1 does.
  if (width < 1 || height < 1 ||
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > BITMAP_MAX_PIXELS) {
    ReleaseBitmap(bmp);
    return false;
  }
  bmp.width = width;
  bmp.height = height;
  bmp.format = format;
  // The top byte of fill is dropped, so that the stored pixels keep the 0xRRGGBB form.
  bmp.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill & 0xFFFFFFu);
  return true;
}

bool LoadBitmapFromBytes(Bitmap& bmp, std::span<const std::uint8_t> bytes) {
  const std::size_t size = bytes.size();
  // These 54 bytes cover the fixed-offset header reads below, the last of which ends at byte 50.
  // The masks and the colour table lie further on and have their own checks.
  if (size < BMP_FILE_HEADER_BYTES + BMP_INFO_HEADER_BYTES) return false;
  if (bytes[0] != 'B' || bytes[1] != 'M') return false;
  const std::uint64_t pixel_offset = ReadU32(bytes, 10);
  const std::uint64_t info_size = ReadU32(bytes, 14);
  // 40 is BITMAPINFOHEADER; the later headers only add fields after its first 40 bytes.
  if (info_size < BMP_INFO_HEADER_BYTES || BMP_FILE_HEADER_BYTES + info_size > size) return false;

  const std::int32_t width = ReadI32(bytes, 18);
  const std::int32_t raw_height = ReadI32(bytes, 22);
  const std::uint32_t planes = ReadU16(bytes, 26);
  const std::uint32_t bits = ReadU16(bytes, 28);
  const std::uint32_t compression = ReadU32(bytes, 30);
  const std::uint32_t colours_used = ReadU32(bytes, 46);
  // INT32_MIN is refused because its negation, taken two lines down, does not fit in 32 bits.
  if (width < 1 || raw_height == 0 || raw_height == INT32_MIN || planes != 1) return false;
  const bool top_down = raw_height < 0;
  const std::int32_t height = top_down ? -raw_height : raw_height;
  if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > BITMAP_MAX_PIXELS)
    return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;

  // Where the colour table or the channel masks start: right after the info header.
  const std::uint64_t table_at = BMP_FILE_HEADER_BYTES + info_size;
  Channel red, green, blue;
  if (compression == BMP_BI_BITFIELDS) {
    if (bits != 32) return false;
    // With a 40-byte header the three masks follow it; the larger headers hold them at the same
    // place, as their fields 40 to 51.
    const std::size_t masks_at = BMP_FILE_HEADER_BYTES + BMP_INFO_HEADER_BYTES;
    if (masks_at + 12 > size) return false;
    if (!red.Init(ReadU32(bytes, masks_at)) || !green.Init(ReadU32(bytes, masks_at + 4)) ||
        !blue.Init(ReadU32(bytes, masks_at + 8))) {
      return false;
    }
  } else if (compression != BMP_BI_RGB) {
    return false;
  }

  std::vector<std::uint32_t> palette;
  if (bits <= 8) {
    const std::uint64_t full = std::uint64_t{1} << bits;
    // A count of 0 stands for the full table of the depth, 16 entries at 4 bits. A larger count
    // than that is refused, which also keeps count * 4 small.
    const std::uint64_t count = colours_used == 0 ? full : colours_used;
    if (count > full || table_at + count * 4 > size) return false;
    palette.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < palette.size(); ++i) {
      const std::size_t at = static_cast<std::size_t>(table_at) + i * 4;  // blue, green, red, unused
      palette[i] = static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
                   static_cast<std::uint32_t>(bytes[at + 1]) << 8 | bytes[at];
    }
  }

  // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 gives
  // 4 words, so 16 bytes.
  const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
  // Testing the offset against size first keeps the subtraction on the next line from wrapping
  // below zero.
  if (pixel_offset < table_at || pixel_offset > size) return false;
  if (stride * static_cast<std::uint64_t>(height) > size - pixel_offset) return false;

  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::int32_t y = 0; y < height; ++y) {
    // Output row 0 is the top of the picture, which a bottom-up file stores last: with a height of
    // 10 it is file row 9.
    const std::int32_t file_row = top_down ? y : height - 1 - y;
    const std::uint8_t* row = bytes.data() + pixel_offset + stride * static_cast<std::uint64_t>(file_row);
    std::uint32_t* out = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (std::int32_t x = 0; x < width; ++x) {
      const std::size_t ux = static_cast<std::size_t>(x);
      std::uint32_t colour = 0;
      switch (bits) {
        case 1:
        case 4:
        case 8: {
          // The leftmost pixel sits in the high bits of its byte. At 4 bits, x = 3 starts at bit
          // 12, which is byte 1 with a shift of 8 - 4 - 4 = 0, the low half.
          const std::size_t bit = ux * bits;
          const std::uint32_t index =
              (static_cast<std::uint32_t>(row[bit / 8]) >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
          // A shortened colour table can leave indices without a colour. Giving up here is still
          // harmless to bmp, which has not been touched yet.
          if (index >= palette.size()) return false;
          colour = palette[index];
          break;
        }
        case 24:
          colour = static_cast<std::uint32_t>(row[ux * 3 + 2]) << 16 |
                   static_cast<std::uint32_t>(row[ux * 3 + 1]) << 8 | row[ux * 3];
          break;
        default: {
          const std::uint32_t px = static_cast<std::uint32_t>(row[ux * 4]) |
                                   static_cast<std::uint32_t>(row[ux * 4 + 1]) << 8 |
                                   static_cast<std::uint32_t>(row[ux * 4 + 2]) << 16 |
                                   static_cast<std::uint32_t>(row[ux * 4 + 3]) << 24;
          // Without masks the fourth byte of the pixel is dropped, so no alpha reaches the
          // picture.
          colour = compression == BMP_BI_BITFIELDS ? red.Read(px) << 16 | green.Read(px) << 8 | blue.Read(px)
                                                   : px & 0xFFFFFFu;
          break;
        }
      }
      out[x] = colour;
    }
  }

  bmp.width = width;
  bmp.height = height;
  bmp.format = BITMAP_FORMAT_TRUE_COLOUR;  // held as 0xRRGGBB whatever the file's depth
  bmp.pixels = std::move(pixels);
  return true;
}

void CopyBitmapRect(const Bitmap& src, int sx, int sy, int w, int h, Bitmap& dst, int dx, int dy) {
  // Clip in 64 bits so that no combination of ints can overflow.
  if (!HasPicture(src) || !HasPicture(dst)) return;
  std::int64_t x0 = sx, y0 = sy, tx = dx, ty = dy, cw = w, ch = h;
  const auto clip = [](std::int64_t& s, std::int64_t& d, std::int64_t& len, std::int64_t s_size,
                       std::int64_t d_size) {
    // Cutting the source edge moves the other side along by the same amount: s = -2, d = 3, len =
    // 5 becomes s = 0, d = 5, len = 3, so the remaining pixels land where they would have without
    // the cut.
    if (s < 0) {
      len += s;
      d -= s;
      s = 0;
    }
    // This runs after the source cut, which may have moved d already. It only raises s, so s stays
    // at 0 or above.
    if (d < 0) {
      len += d;
      s -= d;
      d = 0;
    }
    // The length may come out zero or negative when the block misses a bitmap; the caller tests
    // for that after clipping both axes.
    len = std::min({len, s_size - s, d_size - d});
  };
  clip(x0, tx, cw, src.width, dst.width);
  clip(y0, ty, ch, src.height, dst.height);
  if (cw <= 0 || ch <= 0) return;

  const auto row_of = [](const Bitmap& b, std::int64_t x, std::int64_t y) {
    return static_cast<std::size_t>(y * b.width + x);
  };
  const std::size_t bytes = static_cast<std::size_t>(cw) * sizeof(std::uint32_t);
  // memcpy must not be given overlapping ranges, and writing row by row could overwrite source
  // rows still to be read.
  if (&src == &dst) {
    // A copy within one picture may overlap: take the block out first.
    std::vector<std::uint32_t> block(static_cast<std::size_t>(cw * ch));
    for (std::int64_t r = 0; r < ch; ++r) {
      std::memcpy(block.data() + r * cw, src.pixels.data() + row_of(src, x0, y0 + r), bytes);
    }
    for (std::int64_t r = 0; r < ch; ++r) {
      std::memcpy(dst.pixels.data() + row_of(dst, tx, ty + r), block.data() + r * cw, bytes);
    }
    return;
  }
  for (std::int64_t r = 0; r < ch; ++r) {
    std::memcpy(dst.pixels.data() + row_of(dst, tx, ty + r), src.pixels.data() + row_of(src, x0, y0 + r),
                bytes);
  }
}

int BitmapWidth(const Bitmap& bmp) { return bmp.width; }
int BitmapHeight(const Bitmap& bmp) { return bmp.height; }
int BitmapFormat(const Bitmap& bmp) { return bmp.format; }

std::vector<std::uint8_t> BitmapToBytes(const Bitmap& bmp) {
  if (!HasPicture(bmp)) return {};
  const std::size_t w = static_cast<std::size_t>(bmp.width);
  const std::size_t h = static_cast<std::size_t>(bmp.height);
  // Three bytes per pixel, rounded up to a multiple of 4: 5 pixels take 15 bytes, stored as 16.
  const std::size_t stride = (w * 3 + 3) / 4 * 4;
  const std::size_t header = BMP_FILE_HEADER_BYTES + BMP_INFO_HEADER_BYTES;
  // The zero fill supplies the row padding and the header fields that are not set below.
  std::vector<std::uint8_t> out(header + stride * h, 0);
  out[0] = 'B';
  out[1] = 'M';
  PutU32(out, 2, static_cast<std::uint32_t>(out.size()));
  PutU32(out, 10, static_cast<std::uint32_t>(header));
  PutU32(out, 14, BMP_INFO_HEADER_BYTES);
  PutU32(out, 18, static_cast<std::uint32_t>(w));
  PutU32(out, 22, static_cast<std::uint32_t>(h));  // positive: rows stored bottom-up
  PutU16(out, 26, 1);
  PutU16(out, 28, 24);
  PutU32(out, 30, BMP_BI_RGB);
  PutU32(out, 34, static_cast<std::uint32_t>(stride * h));
  PutU32(out, 38, 2835);  // 72 dots per inch
  PutU32(out, 42, 2835);
  for (std::size_t y = 0; y < h; ++y) {
    // The top row goes to the end of the file, in line with the positive height written above.
    std::uint8_t* row = out.data() + header + (h - 1 - y) * stride;
    const std::uint32_t* in = bmp.pixels.data() + y * w;
    for (std::size_t x = 0; x < w; ++x) {
      row[x * 3] = static_cast<std::uint8_t>(in[x]);
      row[x * 3 + 1] = static_cast<std::uint8_t>(in[x] >> 8);
      row[x * 3 + 2] = static_cast<std::uint8_t>(in[x] >> 16);
    }
  }
  return out;
}

void ReleaseBitmap(Bitmap& bmp) {
  bmp.width = 0;
  bmp.height = 0;
  bmp.format = 0;
  bmp.pixels.clear();
  // clear() alone would keep the memory reserved; this asks the vector to give it back.
  bmp.pixels.shrink_to_fit();
}
