#include "tools/preview/level_picture.h"

#include <cstdio>  // before jpeglib.h, which uses FILE

#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <span>

#include "level/game_state.h"
#include "platform/assets/assets.h"
#include "platform/bitmap/bitmap.h"
#include "platform/headless/headless_platform.h"
#include "terrain/render_terrain.h"
#include "terrain/tile_sets.h"

namespace {

/// What shows where every layer is see-through: the canvas's background, the title picture.
constexpr std::uint32_t PREVIEW_PLAIN_BACKGROUND = 0x4FCC57;  // (79, 204, 87), when the picture will not decode
constexpr std::uint32_t PREVIEW_TRANSPARENT = 0xFF00FF;
constexpr std::uint32_t PREVIEW_SHEET_BACKGROUND = 0x202040;
constexpr int PREVIEW_TILE_SCALE = 8;
constexpr int PREVIEW_TILE_GAP = 8;  // between tiles and around each theme's band, in sheet pixels

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void JpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

/// The title picture drawn into `image` from its top-left corner; false, with `image` untouched
/// from the first failing row on, when the bytes are not a JPEG libjpeg can read.
bool DrawJpeg(std::span<const std::uint8_t> bytes, PreviewImage& image) {
  if (bytes.empty()) return false;
  jpeg_decompress_struct info{};
  JpegError error{};
  // Made before setjmp, so that a jump back out of libjpeg leaves it to its normal end.
  std::vector<std::uint8_t> row;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegFail;
  if (setjmp(error.jump) != 0) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  row.resize(static_cast<std::size_t>(info.output_width) * 3);
  while (info.output_scanline < info.output_height) {
    const int y = static_cast<int>(info.output_scanline);
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
    for (int x = 0; x < static_cast<int>(info.output_width) && x < image.width; ++x) {
      const std::uint8_t* p = &row[static_cast<std::size_t>(x) * 3];
      image.Set(x, y, std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]);
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

/// Lays `layer` over `image`, leaving out its see-through pixels.
void Overlay(const Bitmap& layer, PreviewImage& image) {
  for (int y = 0; y < layer.height; ++y) {
    for (int x = 0; x < layer.width; ++x) {
      const std::uint32_t p = layer.pixels[static_cast<std::size_t>(y) * layer.width + x];
      if (p != PREVIEW_TRANSPARENT) image.Set(x, y, p);
    }
  }
}

/// Draws `bitmap` into `image` at (x, y), every pixel as a `scale` by `scale` square.
void PasteEnlarged(const Bitmap& bitmap, PreviewImage& image, int x, int y, int scale) {
  for (int by = 0; by < bitmap.height; ++by) {
    for (int bx = 0; bx < bitmap.width; ++bx) {
      image.Fill(x + bx * scale, y + by * scale, scale, scale,
                 bitmap.pixels[static_cast<std::size_t>(by) * bitmap.width + bx]);
    }
  }
}

}  // namespace

void PreviewImage::Set(int x, int y, std::uint32_t colour) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
  p[0] = static_cast<std::uint8_t>(colour >> 16);
  p[1] = static_cast<std::uint8_t>(colour >> 8);
  p[2] = static_cast<std::uint8_t>(colour);
}

std::uint32_t PreviewImage::Get(int x, int y) const {
  const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
  return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}

void PreviewImage::Fill(int x, int y, int w, int h, std::uint32_t colour) {
  for (int yy = std::max(y, 0); yy < std::min(y + h, height); ++yy) {
    for (int xx = std::max(x, 0); xx < std::min(x + w, width); ++xx) Set(xx, yy, colour);
  }
}

PreviewImage DrawLevelPicture(const LevelMap& map, int level) {
  PreviewImage image(MAP_COLUMNS * CELL_PIXELS, MAP_ROWS * CELL_PIXELS);
  image.Fill(0, 0, image.width, image.height, PREVIEW_PLAIN_BACKGROUND);
  DrawJpeg(AssetBytes("title.jpg"), image);
  // The terrain as the game draws it: in the level's theme, its neighbour tests bounded by
  // current_map, on a random source seeded with the level number so that a preview repeats.
  HeadlessHost host;
  host.Install();
  host.system().SetSeed(static_cast<std::uint32_t>(level));
  host.system().SeedRandom();
  const LevelMap previous = current_map;
  current_map = map;
  Bitmap ground, walls, overlay;
  RenderTerrain(map, ground, walls, overlay, std::clamp((level - 1) / 10, 0, 3));
  current_map = previous;
  for (const Bitmap* layer : {&ground, &walls, &overlay}) Overlay(*layer, image);
  return image;
}

PreviewImage DrawTileSheet() {
  constexpr int scale = PREVIEW_TILE_SCALE, gap = PREVIEW_TILE_GAP;
  constexpr int quarter = 10 * scale, cell = 20 * scale;
  // Per theme a band of three rows: the twelve edge and corner tiles, the mouth covers, then the
  // four surfaces and the four decorations.
  constexpr int band_height = gap + quarter + gap + cell + gap + cell;
  PreviewImage sheet(gap + 8 * (cell + gap), 4 * band_height + gap);
  sheet.Fill(0, 0, sheet.width, sheet.height, PREVIEW_SHEET_BACKGROUND);
  for (int theme = 0; theme < TILE_THEME_COUNT; ++theme) {
    const int top = theme * band_height + gap;
    for (int tile = 1; tile <= TILE_COUNT; ++tile) {
      Bitmap picture;
      if (!LoadBitmapFromBytes(picture, TilePicture(theme, tile))) continue;
      int x = gap, y = top;
      if (tile <= TILE_OUTER_SW) {
        x += (tile - 1) * (quarter + gap);
      } else if (tile == TILE_MOUTHS) {
        y += quarter + gap;
      } else {
        x += (tile - TILE_SURFACE_1) * (cell + gap);
        y += quarter + gap + cell + gap;
      }
      PasteEnlarged(picture, sheet, x, y, scale);
    }
  }
  return sheet;
}
