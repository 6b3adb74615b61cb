/*
 * Decodes a GIF into full-size ARGB frames, or a BMP into a single one, and can then clear one
 * colour to transparent. For a GIF, the data blocks are joined and unpacked into colour indices,
 * which are painted onto a screen that lives on from image to image; a frame is a copy of that
 * screen. Disposal and transparency come from the extension block before an image and are reset
 * after it. A malformed block discards the frames read so far, while reaching a frame or pixel
 * limit keeps them.
 */
#include "platform/bitmap/picture_frames.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/bitmap/bitmap.h"

namespace {

constexpr std::uint32_t PICTURE_OPAQUE = 0xFF000000u;
constexpr std::uint32_t PICTURE_RGB_MASK = 0x00FFFFFFu;
/// LZW codes of a GIF are at most 12 bits wide.
constexpr int GIF_MAX_CODES = 4096;

/// Reads little-endian values from a byte span; every read past the end fails and stays failed.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool ok() const { return ok_; }
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  // Returning 0 past the end lets a caller read several fields in a row and test ok() once
  // afterwards.
  std::uint8_t U8() {
    if (pos_ >= bytes_.size()) {
      ok_ = false;
      return 0;
    }
    return bytes_[pos_++];
  }
  int U16() {
    // The low byte has a statement of its own because the operands of | may be evaluated in either
    // order, and both calls move the position.
    const int lo = U8();
    return lo | (U8() << 8);
  }
  /// The next `n` bytes, or an empty span (and failure) when fewer are left.
  std::span<const std::uint8_t> Take(std::size_t n) {
    if (bytes_.size() - pos_ < n || pos_ > bytes_.size()) {
      ok_ = false;
      // Moving to the end makes later reads fail too, instead of going on from the middle of a
      // cut-off block.
      pos_ = bytes_.size();
      return {};
    }
    const std::span<const std::uint8_t> out = bytes_.subspan(pos_, n);
    pos_ += n;
    return out;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

/// The data sub-blocks that follow (each a length byte and that many bytes, ended by a 0 length),
/// appended to `out` when it is not null.
bool ReadSubBlocks(ByteReader& in, std::vector<std::uint8_t>* out) {
  for (;;) {
    const std::uint8_t size = in.U8();
    if (!in.ok()) return false;
    if (size == 0) return true;
    const std::span<const std::uint8_t> block = in.Take(size);
    if (!in.ok()) return false;
    // A null out still steps over the blocks, which is how extensions of no interest are skipped.
    if (out != nullptr) out->insert(out->end(), block.begin(), block.end());
  }
}

/// Decodes a GIF image's LZW stream into `out` (`pixel_count` colour indices; a short stream
/// leaves the rest 0, as readers commonly do). False for a stream that breaks the format.
bool DecodeLzw(std::span<const std::uint8_t> data, int min_code_size, std::size_t pixel_count,
               std::vector<std::uint8_t>& out) {
  if (min_code_size < 2 || min_code_size > 8) return false;
  out.assign(pixel_count, 0);
  // A table entry stands for the string of its prefix code followed by its suffix byte, so a
  // string is read back to front and the stack turns it round.
  std::array<std::uint16_t, GIF_MAX_CODES> prefix{};
  std::array<std::uint8_t, GIF_MAX_CODES> suffix{};
  std::array<std::uint8_t, GIF_MAX_CODES + 1> stack{};
  // With a minimum size of 2, codes 0 to 3 are colours, 4 clears, 5 ends, 6 is the first free
  // entry, and codes start 3 bits wide.
  const int clear = 1 << min_code_size;
  const int end_of_info = clear + 1;
  int code_size = min_code_size + 1;
  int next = clear + 2;
  // -1 means that no code has come since the start or the last clear.
  int prev = -1;
  std::uint8_t first = 0;
  std::size_t written = 0;
  std::uint32_t bits = 0;
  int bit_count = 0;
  std::size_t at = 0;
  while (written < pixel_count) {
    while (bit_count < code_size && at < data.size()) {
      bits |= static_cast<std::uint32_t>(data[at++]) << bit_count;
      bit_count += 8;
    }
    if (bit_count < code_size) break;  // the stream ran out
    const int code = static_cast<int>(bits & ((1u << code_size) - 1));
    bits >>= code_size;
    bit_count -= code_size;
    if (code == clear) {
      code_size = min_code_size + 1;
      next = clear + 2;
      prev = -1;
      continue;
    }
    if (code == end_of_info) break;
    // The first code after a clear must be a plain colour, as the table is empty. It adds no
    // entry, because there is no earlier string to extend.
    if (prev < 0) {
      if (code > clear) return false;
      first = static_cast<std::uint8_t>(code);
      out[written++] = first;
      prev = code;
      continue;
    }
    // A code may be at most one past the table: the entry this very step is about to add.
    if (code > next) return false;
    int depth = 0;
    int cur = code;
    // If the first code was 1 and next is 6, a code of 6 means the string of 1 plus its own first
    // byte, so 1, 1 is written.
    if (code == next) {
      // The string of the code before, and its own first byte once more.
      stack[static_cast<std::size_t>(depth++)] = first;
      cur = prev;
    }
    while (cur >= clear) {
      if (depth >= GIF_MAX_CODES) return false;
      stack[static_cast<std::size_t>(depth++)] = suffix[static_cast<std::size_t>(cur)];
      cur = prefix[static_cast<std::size_t>(cur)];
    }
    first = static_cast<std::uint8_t>(cur);
    stack[static_cast<std::size_t>(depth++)] = first;
    while (depth > 0 && written < pixel_count) out[written++] = stack[static_cast<std::size_t>(--depth)];
    // Once the table is full no entries are added, but decoding goes on with the existing ones
    // until a clear code.
    if (next < GIF_MAX_CODES) {
      prefix[static_cast<std::size_t>(next)] = static_cast<std::uint16_t>(prev);
      suffix[static_cast<std::size_t>(next)] = first;
      ++next;
      // The width grows as soon as the next free code needs another bit: when next reaches 8,
      // 3-bit codes become 4-bit. It stops at 12.
      if (next == (1 << code_size) && code_size < 12) ++code_size;
    }
    prev = code;
  }
  return true;
}

/// A colour table of `entries` RGB triples, as opaque ARGB.
std::vector<std::uint32_t> ReadColourTable(ByteReader& in, int entries) {
  std::vector<std::uint32_t> table(static_cast<std::size_t>(entries));
  for (std::uint32_t& colour : table) {
    // Separate declarators are evaluated in order, which keeps red, green and blue apart. Past the
    // end the values are 0, and the caller learns of it from ok().
    const std::uint32_t r = in.U8(), g = in.U8(), b = in.U8();
    colour = PICTURE_OPAQUE | (r << 16) | (g << 8) | b;
  }
  return table;
}

/// The rows of an interlaced image in the order they are stored.
std::vector<int> RowOrder(int height, bool interlaced) {
  std::vector<int> rows;
  rows.reserve(static_cast<std::size_t>(height));
  if (!interlaced) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  // Four passes fill in ever finer gaps. For 10 rows the order is 0, 8, then 4, then 2, 6, then 1,
  // 3, 5, 7, 9.
  constexpr int START[4] = {0, 4, 2, 1};
  constexpr int STEP[4] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (int y = START[pass]; y < height; y += STEP[pass]) rows.push_back(y);
  }
  return rows;
}

std::vector<PictureFrame> ReadGif(std::span<const std::uint8_t> bytes) {
  std::vector<PictureFrame> frames;
  ByteReader in(bytes);
  const std::span<const std::uint8_t> magic = in.Take(6);
  if (!in.ok() || (std::memcmp(magic.data(), "GIF87a", 6) != 0 && std::memcmp(magic.data(), "GIF89a", 6) != 0)) {
    return frames;
  }
  const int width = in.U16();
  const int height = in.U16();
  const std::uint8_t screen_flags = in.U8();
  in.U8();  // background colour index: disposal 2 clears to transparent instead
  in.U8();  // aspect
  if (!in.ok() || width < 1 || height < 1 || width > PICTURE_MAX_SIDE || height > PICTURE_MAX_SIDE) return frames;
  std::vector<std::uint32_t> global;
  // The low three bits give the table size as a power of two: 0 means 2 colours, 7 means 2 << 7 =
  // 256.
  if ((screen_flags & 0x80) != 0) global = ReadColourTable(in, 2 << (screen_flags & 0x07));

  // Zero is fully transparent, so parts that no image paints stay see-through.
  std::vector<std::uint32_t> screen(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  int disposal = 0;
  int transparent_index = -1;
  std::vector<std::uint8_t> data;
  std::vector<std::uint8_t> indices;
  while (in.ok() && !in.AtEnd()) {
    const std::uint8_t block = in.U8();
    if (block == 0x3B) break;  // trailer
    if (block == 0x21) {
      const std::uint8_t label = in.U8();
      data.clear();
      if (!ReadSubBlocks(in, label == 0xF9 ? &data : nullptr)) return {};
      if (label == 0xF9 && data.size() >= 4) {
        disposal = (data[0] >> 2) & 0x07;
        // -1 matches no colour index, so without the flag bit no index is treated as transparent.
        transparent_index = (data[0] & 0x01) != 0 ? data[3] : -1;
      }
      continue;
    }
    if (block != 0x2C) return {};
    const int left = in.U16(), top = in.U16(), frame_w = in.U16(), frame_h = in.U16();
    const std::uint8_t flags = in.U8();
    if (frame_w > PICTURE_MAX_SIDE || frame_h > PICTURE_MAX_SIDE) return {};
    const std::vector<std::uint32_t> local =
        (flags & 0x80) != 0 ? ReadColourTable(in, 2 << (flags & 0x07)) : std::vector<std::uint32_t>{};
    // An image's own table replaces the shared one completely. If neither exists, no index has a
    // colour and nothing is painted.
    const std::vector<std::uint32_t>& palette = local.empty() ? global : local;
    const int min_code_size = in.U8();
    data.clear();
    if (!in.ok() || !ReadSubBlocks(in, &data)) return {};
    const std::size_t count = static_cast<std::size_t>(frame_w) * static_cast<std::size_t>(frame_h);
    if (!DecodeLzw(data, min_code_size, count, indices)) return {};

    // The screen is saved before painting, because disposal 3 puts back what was there before this
    // image.
    const std::vector<std::uint32_t> before = disposal == 3 ? screen : std::vector<std::uint32_t>{};
    const std::vector<int> rows = RowOrder(frame_h, (flags & 0x40) != 0);
    for (int r = 0; r < frame_h; ++r) {
      const int y = top + rows[static_cast<std::size_t>(r)];
      // Rows below the screen are skipped rather than ending the loop, since in an interlaced
      // image later rows may lie higher up.
      if (y >= height) continue;
      for (int c = 0; c < frame_w && left + c < width; ++c) {
        const int index = indices[static_cast<std::size_t>(r) * static_cast<std::size_t>(frame_w) + static_cast<std::size_t>(c)];
        // A skipped pixel keeps what earlier images left on the screen.
        if (index == transparent_index || index >= static_cast<int>(palette.size())) continue;
        screen[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(left + c)] =
            palette[static_cast<std::size_t>(index)];
      }
    }
    // Each frame holds a whole screen however small its image is, so the total is the frame count
    // times the screen size.
    if ((frames.size() + 1) * screen.size() > PICTURE_MAX_PIXELS) break;
    frames.push_back(PictureFrame{width, height, screen});
    if (static_cast<int>(frames.size()) >= PICTURE_MAX_FRAMES) break;
    // Disposal comes after the frame has been stored: it changes what the next image is painted
    // on, not this frame. Method 2 clears just the image's rectangle, cut to the screen.
    if (disposal == 2) {
      for (int y = top; y < std::min(top + frame_h, height); ++y) {
        for (int x = left; x < std::min(left + frame_w, width); ++x) {
          screen[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = 0;
        }
      }
    } else if (disposal == 3) {
      screen = before;
    }
    disposal = 0;
    transparent_index = -1;
  }
  return frames;
}

}  // namespace

std::vector<PictureFrame> ReadPictureFrames(std::span<const std::uint8_t> bytes, Rgb transparent) {
  std::vector<PictureFrame> frames;
  // Three bytes choose the reader, so a file that starts with GIF but fails there is not tried as
  // a BMP.
  if (bytes.size() >= 3 && std::memcmp(bytes.data(), "GIF", 3) == 0) {
    frames = ReadGif(bytes);
  } else {
    Bitmap bmp;
    if (LoadBitmapFromBytes(bmp, bytes) && bmp.width <= PICTURE_MAX_SIDE && bmp.height <= PICTURE_MAX_SIDE) {
      PictureFrame frame{bmp.width, bmp.height, std::move(bmp.pixels)};
      // Bitmap pixels have an empty top byte, which as ARGB would make them invisible.
      for (std::uint32_t& pixel : frame.argb) pixel |= PICTURE_OPAQUE;
      frames.push_back(std::move(frame));
    }
  }
  if (transparent != RGB_NONE) {
    for (PictureFrame& frame : frames) {
      for (std::uint32_t& pixel : frame.argb) {
        // The comparison leaves alpha out, so the key colour matches by its red, green and blue
        // alone, in GIF frames as well as in a BMP.
        if ((pixel & PICTURE_RGB_MASK) == (transparent & PICTURE_RGB_MASK)) pixel = 0;
      }
    }
  }
  return frames;
}
