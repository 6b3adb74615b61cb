/*
 * Builds complete BMP, GIF, cursor, WAV, JPEG, PNG and ICO files in memory and returns their
 * bytes. Small helpers append fixed-width fields, little-endian except for PNG's, and LsbBitWriter
 * packs the variable-length codes of both GIF and deflate. A PNG passes from FilterRows through
 * ZlibFixed to PutChunk, while JPEG compression is left to libjpeg. Sizes and offsets are worked
 * out before the data they describe is appended, so a change to a header's layout must also be
 * made in those sums. The encoders keep no state between calls.
 */
#include "tools/sprite_art/art_formats.h"

#include <cstdio>  // before jpeglib.h, which uses FILE without including it
#include <cstdlib>
#include <string_view>
#include <stdexcept>
#include <unordered_map>

#include <jpeglib.h>

// EncodeBmp4 writes these entries in this order as the file's colour table, so a pixel value of 0
// to 15 is an index into this array. Reordering them changes the colours of pictures already
// drawn.
const std::array<ArtRgb8, 16> ART_PALETTE16 = {{
    {0x00, 0x00, 0x00}, {0x80, 0x00, 0x00}, {0x00, 0x80, 0x00}, {0x80, 0x80, 0x00},
    {0x00, 0x00, 0x80}, {0x80, 0x00, 0x80}, {0x00, 0x80, 0x80}, {0x80, 0x80, 0x80},
    {0xC0, 0xC0, 0xC0}, {0xFF, 0x00, 0x00}, {0x00, 0xFF, 0x00}, {0xFF, 0xFF, 0x00},
    {0x00, 0x00, 0xFF}, {0xFF, 0x00, 0xFF}, {0x00, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF},
}};

namespace {

// Low byte first. Bits above the sixteenth are dropped without notice, so callers must keep values
// below 65536.
void Put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// The low half goes first, so 0x12345678 is written as 78 56 34 12.
void Put32(std::vector<std::uint8_t>& out, unsigned v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// The terminating zero is not written; the format marks have a fixed length and do without it.
void PutText(std::vector<std::uint8_t>& out, const char* text) {
  while (*text) out.push_back(static_cast<std::uint8_t>(*text++));
}

/// BITMAPINFOHEADER with no compression and no resolution.
void PutInfoHeader(std::vector<std::uint8_t>& out, int width, int height, int bits,
                   unsigned image_bytes, unsigned colors_used) {
  // The header's own size, by which readers recognise this kind of header.
  Put32(out, 40);
  Put32(out, static_cast<unsigned>(width));
  // A positive height means that the rows are stored from the bottom up, which is why the callers
  // loop over y downwards.
  Put32(out, static_cast<unsigned>(height));
  Put16(out, 1);
  Put16(out, static_cast<unsigned>(bits));
  Put32(out, 0);
  Put32(out, image_bytes);
  Put32(out, 0);
  Put32(out, 0);
  // Zero means as many colours as the bit depth allows: the cursor passes 0 at one bit per pixel
  // and supplies two. At 32 bits there is no table.
  Put32(out, colors_used);
  Put32(out, 0);
}

/// Packs codes of up to 24 bits into bytes, least significant bit first, as GIF and deflate want.
class LsbBitWriter {
 public:
  // At most 7 bits wait in acc_ between calls, so a code of 24 bits still fits into 32. The code
  // must have no bits set above `bits`, or they would mix with the next code. A width of 0 with
  // code 0 adds nothing, which PutMatch relies on.
  void Write(unsigned code, int bits) {
    acc_ |= code << fill_;
    fill_ += bits;
    while (fill_ >= 8) {
      bytes_.push_back(static_cast<std::uint8_t>(acc_ & 0xFF));
      acc_ >>= 8;
      fill_ -= 8;
    }
  }
  // Fills the last byte up with zero bits and hands the bytes over. Call it once, after the last
  // code; the storage is moved out of the writer.
  std::vector<std::uint8_t> Finish() {
    if (fill_ > 0) bytes_.push_back(static_cast<std::uint8_t>(acc_ & 0xFF));
    acc_ = 0;
    fill_ = 0;
    return std::move(bytes_);
  }

 private:
  unsigned acc_ = 0;
  int fill_ = 0;
  std::vector<std::uint8_t> bytes_;
};

// GIF codes are 12 bits at most, which limits the table to this many entries.
constexpr unsigned GIF_MAX_CODES = 4096;

/// Variable-length LZW over the frame's indices. The code width grows one code later on the
/// decoder's side than the table does here, hence the "next > 1 << width" test.
std::vector<std::uint8_t> GifLzw(const std::vector<std::uint8_t>& pixels, int min_code_size) {
  // With a code size of 2, colours take codes 0 to 3, clear is 4, end is 5 and the first free code
  // is 6, written in 3 bits. Pixels 1 1 1 1 then give the codes 4, 1, 6, 1, 5.
  const unsigned clear = 1u << min_code_size, end = clear + 1;
  LsbBitWriter bits;
  std::unordered_map<unsigned, unsigned> table;
  unsigned next = end + 1;
  int width = min_code_size + 1;
  bits.Write(clear, width);
  // The first index starts the first string, so the frame must hold at least one pixel.
  unsigned prefix = pixels[0];
  // Writes at the present width and only then counts the new entry, since the reader learns of it
  // after reading this code. Widths stop growing at 12.
  const auto emit_and_grow = [&](unsigned code) {
    bits.Write(code, width);
    ++next;
    if (next > (1u << width) && width < 12) ++width;
  };
  for (size_t i = 1; i < pixels.size(); ++i) {
    // A string is identified by the code of all but its last index, plus that index in the low 8
    // bits. This keeps each table entry to one number instead of a whole run of pixels.
    const unsigned key = (prefix << 8) | pixels[i];
    const auto it = table.find(key);
    if (it != table.end()) {
      // The longer string is known already, so nothing is written yet; the search goes on with its
      // code as the prefix.
      prefix = it->second;
      continue;
    }
    if (next >= GIF_MAX_CODES - 1) {
      // The table is full: send the prefix and a clear code, then start a fresh table.
      bits.Write(prefix, width);
      // Still written at the old width, because the reader changes its width only after it has
      // read the clear code.
      bits.Write(clear, width);
      table.clear();
      next = end + 1;
      width = min_code_size + 1;
    } else {
      table.emplace(key, next);
      emit_and_grow(prefix);
    }
    // The index that broke the match has not been written yet, so it begins the next string.
    prefix = pixels[i];
  }
  // No table entry is made here, but the count must still advance: the reader grows its table
  // after this code as well. In the example above, that widens the end code from 3 bits to 4.
  emit_and_grow(prefix);
  bits.Write(end, width);
  return bits.Finish();
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp4(const ArtIndexed& img) {
  // Two pixels share a byte, and rows are padded to a multiple of 4 bytes: a width of 5 needs 3
  // bytes and takes 4.
  const int row_bytes = ((img.width + 1) / 2 + 3) / 4 * 4;
  const auto image_bytes = static_cast<unsigned>(row_bytes * img.height);
  std::vector<std::uint8_t> out;
  PutText(out, "BM");
  // A 14-byte file header, the 40-byte info header and 16 colours of 4 bytes make 118 bytes before
  // the pixels. The same sum is written again below as the offset of the pixels.
  Put32(out, 14 + 40 + 64 + image_bytes);
  Put32(out, 0);
  Put32(out, 14 + 40 + 64);
  PutInfoHeader(out, img.width, img.height, 4, image_bytes, 16);
  for (const ArtRgb8& c : ART_PALETTE16) {
    // BMP stores colours blue first, with a fourth byte that stays zero.
    out.insert(out.end(), {c.b, c.g, c.r, 0});
  }
  for (int y = img.height - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(static_cast<size_t>(row_bytes), 0);
    for (int x = 0; x < img.width; ++x) {
      // Only the low four bits are kept, so an index above 15 cannot spill into the neighbouring
      // pixel.
      const std::uint8_t v = img.Get(x, y) & 0x0F;
      // The left pixel of each pair takes the high half of the byte. For an odd width the last low
      // half stays zero.
      row[static_cast<size_t>(x / 2)] |= (x % 2 == 0) ? static_cast<std::uint8_t>(v << 4) : v;
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

std::vector<std::uint8_t> EncodeGif(const std::vector<ArtRgb8>& palette,
                                    const std::vector<ArtGifFrame>& frames) {
  // The upper bound comes from one-byte indices. A frame is required because the size of the
  // picture is taken from the first one.
  if (palette.empty() || palette.size() > 256 || frames.empty()) {
    throw std::invalid_argument("gif: palette of 1..256 colours and one frame at least");
  }
  // Finds the smallest power of two that holds the palette, since GIF can only state such sizes: 5
  // colours give 3 bits and a table of 8 entries.
  int table_bits = 1;
  while ((1u << table_bits) < palette.size()) ++table_bits;
  // This size is written for the other frames as well, so each frame must have the same width and
  // height as the first.
  const int width = frames[0].image.width, height = frames[0].image.height;

  std::vector<std::uint8_t> out;
  PutText(out, "GIF89a");
  Put16(out, static_cast<unsigned>(width));
  Put16(out, static_cast<unsigned>(height));
  // The low three bits hold the table size as its exponent less one, so 256 colours are stored as
  // 7.
  out.push_back(static_cast<std::uint8_t>(0x80 | 0x70 | (table_bits - 1)));  // global table, 8-bit
  out.push_back(0);  // background colour index
  out.push_back(0);  // no aspect ratio
  for (size_t i = 0; i < (1u << table_bits); ++i) {
    // Fills the table up to the size promised in the header; a shorter one would make readers take
    // the following bytes for colours.
    const ArtRgb8 c = i < palette.size() ? palette[i] : ArtRgb8{};
    out.insert(out.end(), {c.r, c.g, c.b});
  }
  // GIF does not allow a code size below 2, even for a palette of two colours.
  const int min_code_size = table_bits < 2 ? 2 : table_bits;
  for (const ArtGifFrame& frame : frames) {
    // Graphic control extension: frame left in place (disposal 1), no transparent index.
    out.insert(out.end(), {0x21, 0xF9, 0x04, 0x04});
    // The delay counts hundredths of a second: 25 means a quarter of a second.
    Put16(out, static_cast<unsigned>(frame.delay_cs));
    out.insert(out.end(), {0x00, 0x00});
    out.push_back(0x2C);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<unsigned>(width));
    Put16(out, static_cast<unsigned>(height));
    out.push_back(0);  // no local table, not interlaced
    out.push_back(static_cast<std::uint8_t>(min_code_size));
    const std::vector<std::uint8_t> data = GifLzw(frame.image.pixels, min_code_size);
    // Compressed data is cut into blocks led by a length byte, so 600 bytes become blocks of 255,
    // 255 and 90. A block of length 0 then ends the frame.
    for (size_t at = 0; at < data.size(); at += 255) {
      const size_t n = data.size() - at < 255 ? data.size() - at : 255;
      out.push_back(static_cast<std::uint8_t>(n));
      out.insert(out.end(), data.begin() + static_cast<long>(at),
                 data.begin() + static_cast<long>(at + n));
    }
    out.push_back(0);
  }
  // The trailer byte that ends the file, written once after the last frame.
  out.push_back(0x3B);
  return out;
}

std::vector<std::uint8_t> EncodeCursor(int width, int height,
                                       const std::vector<CursorPixel>& pixels, int hot_x,
                                       int hot_y) {
  // One bit a pixel, padded to 4 bytes: a width of 32 takes 4 bytes and a width of 33 takes 8.
  // Both planes use this row size.
  const int row_bytes = (width + 31) / 32 * 4;
  const auto plane_bytes = static_cast<unsigned>(row_bytes * height);
  // The info header, two colours of 4 bytes and the two planes. The directory entry must state
  // exactly this sum.
  const unsigned image_bytes = 40 + 8 + 2 * plane_bytes;
  std::vector<std::uint8_t> out;
  Put16(out, 0);  // reserved
  Put16(out, 2);  // cursor
  Put16(out, 1);  // one image
  out.insert(out.end(),
             {static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height), 2, 0});
  // In a cursor these two fields hold the hot spot; EncodeIco puts planes and bits per pixel in
  // the same place.
  Put16(out, static_cast<unsigned>(hot_x));
  Put16(out, static_cast<unsigned>(hot_y));
  Put32(out, image_bytes);
  // The bitmap begins after the 6-byte header and one 16-byte directory entry.
  Put32(out, 22);
  // The bitmap is twice as tall: the XOR colour plane stacked on the AND mask.
  PutInfoHeader(out, width, 2 * height, 1, 2 * plane_bytes, 0);
  // Colour 0 is black and colour 1 is white, so a set bit in the first plane means white.
  out.insert(out.end(), {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0});
  for (int plane = 0; plane < 2; ++plane) {
    for (int y = height - 1; y >= 0; --y) {
      std::vector<std::uint8_t> row(static_cast<size_t>(row_bytes), 0);
      for (int x = 0; x < width; ++x) {
        const CursorPixel p = pixels[static_cast<size_t>(y * width + x)];
        // A white pixel sets its bit in the colour plane and a clear one in the mask. Any other
        // value sets neither, which shows as black.
        const bool bit = plane == 0 ? p == CursorPixel::WHITE : p == CursorPixel::CLEAR;
        // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
        if (bit) row[static_cast<size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
      out.insert(out.end(), row.begin(), row.end());
    }
  }
  return out;
}

std::vector<std::uint8_t> EncodeWav8(const std::vector<std::uint8_t>& samples, int channels,
                                     int rate_hz) {
  const auto data_bytes = static_cast<unsigned>(samples.size());
  // RIFF chunks begin on even offsets, so an odd number of samples is followed by one filler byte.
  const unsigned pad = data_bytes % 2;
  std::vector<std::uint8_t> out;
  PutText(out, "RIFF");
  // Counts everything after this field, filler included. For 5 samples it is 42, and the whole
  // file is 50 bytes.
  Put32(out, 36 + data_bytes + pad);
  PutText(out, "WAVE");
  PutText(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, static_cast<unsigned>(channels));
  Put32(out, static_cast<unsigned>(rate_hz));
  // Bytes per second, which equals rate times channels because a sample is one byte. The next
  // field, the size of one sample for all channels, is the channel count for the same reason.
  Put32(out, static_cast<unsigned>(rate_hz * channels));
  Put16(out, static_cast<unsigned>(channels));
  Put16(out, 8);
  PutText(out, "data");
  // The true number of samples, without the filler; otherwise a player would play the filler as
  // sound.
  Put32(out, data_bytes);
  out.insert(out.end(), samples.begin(), samples.end());
  // The middle value of unsigned 8-bit sound, which is silence.
  if (pad) out.push_back(0x80);
  return out;
}

std::vector<std::uint8_t> EncodeJpeg(const std::vector<std::uint8_t>& rgb, int width, int height,
                                     int quality) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr jerr{};
  // The standard handlers print a message and end the process on a fatal error, so no error return
  // is handled in this function.
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // The library allocates the buffer and may replace it as it grows. Pointer and size are final
  // only after jpeg_finish_compress, and the buffer is ours to free.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Must follow the colour space and come before the settings below, which it would otherwise
  // overwrite.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.dct_method = JDCT_ISLOW;  // the exact integer transform: same bytes everywhere
  for (int c = 0; c < 3; ++c) {
    // Equal factors for the three components keep colour at full resolution, where the defaults
    // would halve it and blur sharp coloured edges.
    cinfo.comp_info[c].h_samp_factor = 1;
    cinfo.comp_info[c].v_samp_factor = 1;
  }
  // Makes the file progressive. It sets up the scans and so must come before jpeg_start_compress.
  jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  // The library advances next_scanline itself, so each turn passes the row it expects next, three
  // bytes a pixel without padding.
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(
        &rgb[static_cast<size_t>(cinfo.next_scanline) * static_cast<size_t>(width) * 3]);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  // Copied before the buffer is freed; destroying the compressor does not release it.
  std::vector<std::uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return out;
}

// --- PNG ------------------------------------------------------------------------------------------

namespace {

// PNG and the zlib checksum want the high byte first, the opposite of Put32.
void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t n) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    // Works bit by bit without a table. The term 0 - (crc & 1) is all ones when the low bit is set
    // and zero otherwise, so the constant is applied only when a one is shifted out.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Two running sums, both reduced at each byte so that they stay within 16 bits. Empty data gives
// 1.
std::uint32_t Adler32(const std::vector<std::uint8_t>& data) {
  std::uint32_t a = 1, b = 0;
  for (const std::uint8_t v : data) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

/// Writes a Huffman code of `bits` bits: deflate sends these most significant bit first.
void PutCode(LsbBitWriter& out, unsigned code, int bits) {
  unsigned reversed = 0;
  // LsbBitWriter sends the lowest bit first, so the code is mirrored beforehand: 110 in three bits
  // becomes 011.
  for (int i = 0; i < bits; ++i) reversed |= ((code >> i) & 1u) << (bits - 1 - i);
  out.Write(reversed, bits);
}

/// A literal or the end mark (256) in deflate's fixed code.
void PutFixedSymbol(LsbBitWriter& out, unsigned symbol) {
  // Short codes go to the end mark and the more common lengths. For example, literal 65 becomes
  // 0x71 in 8 bits, and the end mark 256 becomes 0 in 7 bits.
  if (symbol < 144) PutCode(out, 0x30 + symbol, 8);
  else if (symbol < 256) PutCode(out, 0x190 + symbol - 144, 9);
  else if (symbol < 280) PutCode(out, symbol - 256, 7);
  else PutCode(out, 0xC0 + symbol - 280, 8);
}

// For each length code, the shortest match it covers; the next table gives the number of extra
// bits that tell lengths within the step apart. The two must stay aligned, as must the two for
// distances.
constexpr int DEFLATE_LENGTH_BASE[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                         31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int DEFLATE_LENGTH_EXTRA[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                          2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int DEFLATE_DIST_BASE[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                       193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int DEFLATE_DIST_EXTRA[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr int DEFLATE_WINDOW = 32768;
// The longest match deflate can express; it has a length code of its own with no extra bits.
constexpr int DEFLATE_MAX_MATCH = 258;
constexpr int DEFLATE_CHAIN = 128;  ///< candidates tried per position: small pictures, no hurry

// Takes lengths of 3 to 258 and distances of 1 to 32768. Length 20 falls on base 19 and is sent as
// symbol 269 plus 1 in two extra bits. Distance 100 falls on base 97 and is sent as code 13 plus 3
// in five extra bits.
void PutMatch(LsbBitWriter& out, int length, int distance) {
  int l = 28;
  while (DEFLATE_LENGTH_BASE[l] > length) --l;
  PutFixedSymbol(out, 257 + static_cast<unsigned>(l));
  out.Write(static_cast<unsigned>(length - DEFLATE_LENGTH_BASE[l]), DEFLATE_LENGTH_EXTRA[l]);
  int d = 29;
  while (DEFLATE_DIST_BASE[d] > distance) --d;
  // Distance codes are Huffman codes and need mirroring; the extra bits after them are a plain
  // number and go through Write.
  PutCode(out, static_cast<unsigned>(d), 5);
  out.Write(static_cast<unsigned>(distance - DEFLATE_DIST_BASE[d]), DEFLATE_DIST_EXTRA[d]);
}

/// A zlib stream of one fixed-code deflate block, greedy matches over hash chains of three bytes.
std::vector<std::uint8_t> ZlibFixed(const std::vector<std::uint8_t>& data) {
  LsbBitWriter bits;
  bits.Write(1, 1);  // the last block
  bits.Write(1, 2);  // fixed codes
  const int n = static_cast<int>(data.size());
  // head holds the latest position for each hash, and prev links a position to the one before it
  // with the same hash. -1 ends a chain.
  std::vector<int> head(1 << 15, -1), prev(data.size(), -1);
  const auto hash = [&](int i) {
    // Different byte triples can share a hash, so this only proposes candidates; the search
    // compares the bytes themselves.
    return ((data[size_t(i)] << 10) ^ (data[size_t(i + 1)] << 5) ^ data[size_t(i + 2)]) & 0x7FFF;
  };
  const auto insert = [&](int i) {
    // The hash reads three bytes, so the last two positions are never entered.
    if (i + 2 >= n) return;
    const int h = hash(i);
    prev[size_t(i)] = head[size_t(h)];
    head[size_t(h)] = i;
  };
  int i = 0;
  while (i < n) {
    int best_len = 0, best_dist = 0;
    if (i + 2 < n) {
      int tries = DEFLATE_CHAIN;
      // Runs from the nearest candidate to older ones. As only a strictly longer match replaces
      // the best, the smallest distance wins among equals. Position i is entered after the search,
      // or it would find itself at distance 0.
      for (int c = head[size_t(hash(i))]; c >= 0 && i - c <= DEFLATE_WINDOW && tries-- > 0; c = prev[size_t(c)]) {
        int len = 0;
        while (len < DEFLATE_MAX_MATCH && i + len < n && data[size_t(c + len)] == data[size_t(i + len)]) ++len;
        if (len > best_len) {
          best_len = len;
          best_dist = i - c;
        }
      }
    }
    // Deflate has no code for matches under three bytes, and a hash collision can yield such a
    // short one.
    if (best_len >= 3) {
      PutMatch(bits, best_len, best_dist);
      // Positions inside the match are entered too, so later data can match from the middle of it.
      // In a run of six equal bytes, the first is a literal and the other five are one match at
      // distance 1, overlapping its own output.
      for (int k = 0; k < best_len; ++k) insert(i + k);
      i += best_len;
    } else {
      PutFixedSymbol(bits, data[size_t(i)]);
      insert(i);
      ++i;
    }
  }
  // Written even for empty input, which gives a valid block with nothing in it.
  PutFixedSymbol(bits, 256);
  std::vector<std::uint8_t> out = {0x78, 0x01};  // deflate, 32 KiB window, no dictionary
  const std::vector<std::uint8_t> block = bits.Finish();
  out.insert(out.end(), block.begin(), block.end());
  // The checksum covers the data before compression and starts on a whole byte, since Finish has
  // filled up the last one.
  PutBe32(out, Adler32(data));
  return out;
}

// Returns whichever of left, above and upper left is closest to a + b - c. For 10, 20 and 12 the
// estimate is 18, so 20 is chosen. Ties go to a, then b, and this order must match the decoder's,
// or pixels would be restored wrongly.
int PaethPredictor(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

/// The rows with a filter byte each: per row the filter with the smallest sum of signed
/// differences, the usual choice.
std::vector<std::uint8_t> FilterRows(const std::vector<std::uint8_t>& rgba, int width, int height) {
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> out;
  std::vector<std::uint8_t> line(stride), best(stride);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = &rgba[static_cast<std::size_t>(y) * stride];
    const std::uint8_t* up = y > 0 ? row - stride : nullptr;
    long best_cost = -1;
    int best_filter = 0;
    for (int filter = 0; filter < 5; ++filter) {
      long cost = 0;
      for (std::size_t x = 0; x < stride; ++x) {
        // Neighbours are taken from the same channel, four bytes back, and count as 0 outside the
        // picture. They come from the unfiltered pixels, which is what a decoder has at that
        // point.
        const int a = x >= 4 ? row[x - 4] : 0, b = up ? up[x] : 0, c = (up && x >= 4) ? up[x - 4] : 0;
        const int predicted = filter == 0 ? 0 : filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2
                                                                                            : PaethPredictor(a, b, c);
        // The difference wraps at 256: 5 less a prediction of 250 is stored as 11, and adding 250
        // gives 5 again.
        line[x] = static_cast<std::uint8_t>(row[x] - predicted);
        // Read as a signed byte, 0xFF costs 1 and not 255, so small steps down are as cheap as
        // small steps up.
        cost += std::abs(static_cast<int>(static_cast<std::int8_t>(line[x])));
      }
      // A negative best_cost means that no filter has been tried for this row. On equal cost the
      // lower filter number stays.
      if (best_cost < 0 || cost < best_cost) {
        best_cost = cost;
        best_filter = filter;
        best = line;
      }
    }
    out.push_back(static_cast<std::uint8_t>(best_filter));
    out.insert(out.end(), best.begin(), best.end());
  }
  return out;
}

// The length counts the data alone, while the checksum covers the type as well. Hence `start` is
// noted after the length has been written.
void PutChunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data) {
  PutBe32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  PutBe32(out, Crc32(&out[start], out.size() - start));
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const std::vector<std::uint8_t>& rgba, int width, int height) {
  // Checked once here, so the filter can index rows without further tests.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    throw std::invalid_argument("EncodePng: the pixels do not match the size");
  }
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutBe32(header, static_cast<std::uint32_t>(width));
  PutBe32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
  PutChunk(out, "IHDR", header);
  // All pixel data goes into a single chunk, which PNG allows.
  PutChunk(out, "IDAT", ZlibFixed(FilterRows(rgba, width, height)));
  PutChunk(out, "IEND", {});
  return out;
}

std::vector<std::uint8_t> EncodeIco(const std::vector<ArtIcoImage>& images) {
  // Pictures are prepared first, because the directory written ahead of them has to state their
  // sizes and offsets.
  std::vector<std::vector<std::uint8_t>> data;
  for (const ArtIcoImage& image : images) {
    const int n = image.size;
    if (n <= 0 || n > 256) throw std::invalid_argument("EncodeIco: an icon picture is 1 to 256 pixels");
    if (!image.png.empty()) {
      // A ready PNG is stored as it is. Its rgba is ignored, and `size` must be the size it really
      // has, since the directory repeats it.
      data.push_back(image.png);
      continue;
    }
    if (image.rgba.size() != static_cast<std::size_t>(n) * static_cast<std::size_t>(n) * 4) {
      throw std::invalid_argument("EncodeIco: the pixels do not match the size");
    }
    // The colour rows (BGRA) and then the mask rows (1 bit a pixel, rows padded to 4 bytes), both
    // from the bottom up; the header's height counts both.
    const unsigned mask_row = static_cast<unsigned>((n + 31) / 32 * 4);
    std::vector<std::uint8_t> dib;
    PutInfoHeader(dib, n, 2 * n, 32, static_cast<unsigned>(n * n * 4) + mask_row * static_cast<unsigned>(n), 0);
    for (int y = n - 1; y >= 0; --y) {
      for (int x = 0; x < n; ++x) {
        const std::uint8_t* p = &image.rgba[static_cast<std::size_t>((y * n + x) * 4)];
        dib.insert(dib.end(), {p[2], p[1], p[0], p[3]});
      }
    }
    for (int y = n - 1; y >= 0; --y) {
      std::vector<std::uint8_t> row(mask_row, 0);
      for (int x = 0; x < n; ++x) {
        // The mask hides only pixels that are fully transparent; partial transparency is carried
        // by the alpha byte in the colour rows.
        if (image.rgba[static_cast<std::size_t>((y * n + x) * 4 + 3)] == 0) {
          row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
      }
      dib.insert(dib.end(), row.begin(), row.end());
    }
    data.push_back(std::move(dib));
  }

  std::vector<std::uint8_t> out;
  Put16(out, 0);
  Put16(out, 1);  // an icon, not a cursor
  Put16(out, static_cast<unsigned>(images.size()));
  // The pictures follow the 6-byte header and one 16-byte entry each, so with two pictures the
  // first begins at byte 38.
  unsigned offset = 6 + 16 * static_cast<unsigned>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const unsigned n = static_cast<unsigned>(images[i].size);
    out.push_back(static_cast<std::uint8_t>(n == 256 ? 0 : n));  // 0 stands for 256
    out.push_back(static_cast<std::uint8_t>(n == 256 ? 0 : n));
    out.push_back(0);  // no palette
    out.push_back(0);
    Put16(out, 1);   // planes
    Put16(out, 32);  // bits per pixel
    Put32(out, static_cast<unsigned>(data[i].size()));
    Put32(out, offset);
    // Each picture starts where the one before it ends, so the loop below must append them in the
    // same order and without gaps.
    offset += static_cast<unsigned>(data[i].size());
  }
  for (const std::vector<std::uint8_t>& d : data) out.insert(out.end(), d.begin(), d.end());
  return out;
}
