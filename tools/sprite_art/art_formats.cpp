#include "tools/sprite_art/art_formats.h"

#include <cstdio>  // before jpeglib.h, which uses FILE without including it
#include <cstdlib>
#include <stdexcept>
#include <unordered_map>

#include <jpeglib.h>

const std::array<ArtRgb8, 16> ART_PALETTE16 = {{
    {0x00, 0x00, 0x00}, {0x80, 0x00, 0x00}, {0x00, 0x80, 0x00}, {0x80, 0x80, 0x00},
    {0x00, 0x00, 0x80}, {0x80, 0x00, 0x80}, {0x00, 0x80, 0x80}, {0x80, 0x80, 0x80},
    {0xC0, 0xC0, 0xC0}, {0xFF, 0x00, 0x00}, {0x00, 0xFF, 0x00}, {0xFF, 0xFF, 0x00},
    {0x00, 0x00, 0xFF}, {0xFF, 0x00, 0xFF}, {0x00, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF},
}};

namespace {

void Put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, unsigned v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void PutText(std::vector<std::uint8_t>& out, const char* text) {
  while (*text) out.push_back(static_cast<std::uint8_t>(*text++));
}

/// BITMAPINFOHEADER with no compression and no resolution.
void PutInfoHeader(std::vector<std::uint8_t>& out, int width, int height, int bits,
                   unsigned image_bytes, unsigned colors_used) {
  Put32(out, 40);
  Put32(out, static_cast<unsigned>(width));
  Put32(out, static_cast<unsigned>(height));
  Put16(out, 1);
  Put16(out, static_cast<unsigned>(bits));
  Put32(out, 0);
  Put32(out, image_bytes);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, colors_used);
  Put32(out, 0);
}

/// Packs LZW codes into bytes, least significant bit first, as GIF wants.
class GifBitWriter {
 public:
  void Write(unsigned code, int bits) {
    acc_ |= code << fill_;
    fill_ += bits;
    while (fill_ >= 8) {
      bytes_.push_back(static_cast<std::uint8_t>(acc_ & 0xFF));
      acc_ >>= 8;
      fill_ -= 8;
    }
  }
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

constexpr unsigned GIF_MAX_CODES = 4096;

/// Variable-length LZW over the frame's indices. The code width grows one code later on the
/// decoder's side than the table does here, hence the "next > 1 << width" test.
std::vector<std::uint8_t> GifLzw(const std::vector<std::uint8_t>& pixels, int min_code_size) {
  const unsigned clear = 1u << min_code_size, end = clear + 1;
  GifBitWriter bits;
  std::unordered_map<unsigned, unsigned> table;
  unsigned next = end + 1;
  int width = min_code_size + 1;
  bits.Write(clear, width);
  unsigned prefix = pixels[0];
  const auto emit_and_grow = [&](unsigned code) {
    bits.Write(code, width);
    ++next;
    if (next > (1u << width) && width < 12) ++width;
  };
  for (size_t i = 1; i < pixels.size(); ++i) {
    const unsigned key = (prefix << 8) | pixels[i];
    const auto it = table.find(key);
    if (it != table.end()) {
      prefix = it->second;
      continue;
    }
    if (next >= GIF_MAX_CODES - 1) {
      // The table is full: send the prefix and a clear code, then start a fresh table.
      bits.Write(prefix, width);
      bits.Write(clear, width);
      table.clear();
      next = end + 1;
      width = min_code_size + 1;
    } else {
      table.emplace(key, next);
      emit_and_grow(prefix);
    }
    prefix = pixels[i];
  }
  emit_and_grow(prefix);
  bits.Write(end, width);
  return bits.Finish();
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp4(const ArtIndexed& img) {
  const int row_bytes = ((img.width + 1) / 2 + 3) / 4 * 4;
  const auto image_bytes = static_cast<unsigned>(row_bytes * img.height);
  std::vector<std::uint8_t> out;
  PutText(out, "BM");
  Put32(out, 14 + 40 + 64 + image_bytes);
  Put32(out, 0);
  Put32(out, 14 + 40 + 64);
  PutInfoHeader(out, img.width, img.height, 4, image_bytes, 16);
  for (const ArtRgb8& c : ART_PALETTE16) {
    out.insert(out.end(), {c.b, c.g, c.r, 0});
  }
  for (int y = img.height - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(static_cast<size_t>(row_bytes), 0);
    for (int x = 0; x < img.width; ++x) {
      const std::uint8_t v = img.Get(x, y) & 0x0F;
      row[static_cast<size_t>(x / 2)] |= (x % 2 == 0) ? static_cast<std::uint8_t>(v << 4) : v;
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

std::vector<std::uint8_t> EncodeGif(const std::vector<ArtRgb8>& palette,
                                    const std::vector<ArtGifFrame>& frames) {
  if (palette.empty() || palette.size() > 256 || frames.empty()) {
    throw std::invalid_argument("gif: palette of 1..256 colours and one frame at least");
  }
  int table_bits = 1;
  while ((1u << table_bits) < palette.size()) ++table_bits;
  const int width = frames[0].image.width, height = frames[0].image.height;

  std::vector<std::uint8_t> out;
  PutText(out, "GIF89a");
  Put16(out, static_cast<unsigned>(width));
  Put16(out, static_cast<unsigned>(height));
  out.push_back(static_cast<std::uint8_t>(0x80 | 0x70 | (table_bits - 1)));  // global table, 8-bit
  out.push_back(0);  // background colour index
  out.push_back(0);  // no aspect ratio
  for (size_t i = 0; i < (1u << table_bits); ++i) {
    const ArtRgb8 c = i < palette.size() ? palette[i] : ArtRgb8{};
    out.insert(out.end(), {c.r, c.g, c.b});
  }
  const int min_code_size = table_bits < 2 ? 2 : table_bits;
  for (const ArtGifFrame& frame : frames) {
    // Graphic control extension: frame left in place (disposal 1), no transparent index.
    out.insert(out.end(), {0x21, 0xF9, 0x04, 0x04});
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
    for (size_t at = 0; at < data.size(); at += 255) {
      const size_t n = data.size() - at < 255 ? data.size() - at : 255;
      out.push_back(static_cast<std::uint8_t>(n));
      out.insert(out.end(), data.begin() + static_cast<long>(at),
                 data.begin() + static_cast<long>(at + n));
    }
    out.push_back(0);
  }
  out.push_back(0x3B);
  return out;
}

std::vector<std::uint8_t> EncodeCursor(int width, int height,
                                       const std::vector<CursorPixel>& pixels, int hot_x,
                                       int hot_y) {
  const int row_bytes = (width + 31) / 32 * 4;
  const auto plane_bytes = static_cast<unsigned>(row_bytes * height);
  const unsigned image_bytes = 40 + 8 + 2 * plane_bytes;
  std::vector<std::uint8_t> out;
  Put16(out, 0);  // reserved
  Put16(out, 2);  // cursor
  Put16(out, 1);  // one image
  out.insert(out.end(),
             {static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height), 2, 0});
  Put16(out, static_cast<unsigned>(hot_x));
  Put16(out, static_cast<unsigned>(hot_y));
  Put32(out, image_bytes);
  Put32(out, 22);
  // The bitmap is twice as tall: the XOR colour plane stacked on the AND mask.
  PutInfoHeader(out, width, 2 * height, 1, 2 * plane_bytes, 0);
  out.insert(out.end(), {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0});
  for (int plane = 0; plane < 2; ++plane) {
    for (int y = height - 1; y >= 0; --y) {
      std::vector<std::uint8_t> row(static_cast<size_t>(row_bytes), 0);
      for (int x = 0; x < width; ++x) {
        const CursorPixel p = pixels[static_cast<size_t>(y * width + x)];
        const bool bit = plane == 0 ? p == CursorPixel::WHITE : p == CursorPixel::CLEAR;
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
  const unsigned pad = data_bytes % 2;
  std::vector<std::uint8_t> out;
  PutText(out, "RIFF");
  Put32(out, 36 + data_bytes + pad);
  PutText(out, "WAVE");
  PutText(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, static_cast<unsigned>(channels));
  Put32(out, static_cast<unsigned>(rate_hz));
  Put32(out, static_cast<unsigned>(rate_hz * channels));
  Put16(out, static_cast<unsigned>(channels));
  Put16(out, 8);
  PutText(out, "data");
  Put32(out, data_bytes);
  out.insert(out.end(), samples.begin(), samples.end());
  if (pad) out.push_back(0x80);
  return out;
}

std::vector<std::uint8_t> EncodeJpeg(const std::vector<std::uint8_t>& rgb, int width, int height,
                                     int quality) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.dct_method = JDCT_ISLOW;  // the exact integer transform: same bytes everywhere
  for (int c = 0; c < 3; ++c) {
    cinfo.comp_info[c].h_samp_factor = 1;
    cinfo.comp_info[c].v_samp_factor = 1;
  }
  jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(
        &rgb[static_cast<size_t>(cinfo.next_scanline) * static_cast<size_t>(width) * 3]);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  std::vector<std::uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return out;
}
