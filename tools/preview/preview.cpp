// quobble-preview: pictures of the built-in levels.
//
//   quobble-preview --level N --out FILE.png   one level, 640 by 640
//   quobble-preview --sheet FILE.png           all forty, 8 across and 5 down, each labelled
//   quobble-preview --tiles FILE.png           the four tile sets, every tile eight times enlarged

#include "level/level_map.h"
#include "tools/preview/level_picture.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int SHEET_COLUMNS = 8;
constexpr int SHEET_ROWS = 5;
constexpr int SHEET_TILE = 240;     // pixels per level on the sheet
// Counted on both sides of a tile, so a sheet cell is 240 + 2 * 12 = 264 pixels wide and, with the
// label band, 288 high.
constexpr int SHEET_MARGIN = 12;    // around every tile
constexpr int SHEET_LABEL = 24;     // band above every tile for its number
// A digit comes out 12 by 20 pixels, which fits the 24-pixel label band.
constexpr int FONT_SCALE = 4;       // the 3 by 5 digits drawn this many pixels per dot
constexpr std::uint32_t SHEET_BACKGROUND = 0xf0f0f0;
constexpr std::uint32_t SHEET_INK = 0x101010;

// Digits 0-9, 3 dots wide and 5 high; each row is 3 bits, the high bit on the left.
constexpr std::uint8_t FONT_DIGITS[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// Draws the decimal digits from left to right with the first one's top-left at (x, y). The number
// must not be negative: a minus sign would index outside FONT_DIGITS.
void DrawNumber(PreviewImage& image, int x, int y, int number) {
  const std::string text = std::to_string(number);
  for (const char ch : text) {
    const auto& glyph = FONT_DIGITS[ch - '0'];
    for (int row = 0; row < 5; ++row) {
      for (int col = 0; col < 3; ++col) {
        // 4 >> col tests the bits 4, 2 and 1 as col goes 0, 1, 2, so a row value of 6 inks the
        // left and middle dots.
        if (glyph[row] & (4 >> col)) {
          image.Fill(x + col * FONT_SCALE, y + row * FONT_SCALE, FONT_SCALE, FONT_SCALE, SHEET_INK);
        }
      }
    }
    // Three dots of digit and one of space: 16 pixels from one digit to the next.
    x += 4 * FONT_SCALE;
  }
}

/// Copies `from` into `to` at (x, y), shrunk to size by averaging the pixels under each target.
void PasteShrunk(const PreviewImage& from, PreviewImage& to, int x, int y, int size) {
  for (int ty = 0; ty < size; ++ty) {
    const int y0 = ty * from.height / size;
    // Each target row averages the source rows from y0 up to but not including y1. Going from 640
    // to 240, row 0 takes rows 0 and 1, and row 1 takes rows 2 to 4. The max keeps at least one
    // row when the target is larger than the source; without it n could be 0 in the division
    // below.
    const int y1 = std::max(y0 + 1, (ty + 1) * from.height / size);
    for (int tx = 0; tx < size; ++tx) {
      const int x0 = tx * from.width / size;
      const int x1 = std::max(x0 + 1, (tx + 1) * from.width / size);
      unsigned sum[3] = {0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) {
          const std::uint32_t c = from.Get(sx, sy);
          sum[0] += (c >> 16) & 0xff;
          sum[1] += (c >> 8) & 0xff;
          sum[2] += c & 0xff;
        }
      }
      const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
      to.Set(x + tx, y + ty, ((sum[0] / n) << 16) | ((sum[1] / n) << 8) | (sum[2] / n));
    }
  }
}

// Writes an 8-bit RGB file and returns false on any failure it detects. A failure after the open
// leaves a partial file at the path.
bool WritePng(const PreviewImage& image, const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by jumping back to this setjmp, so the branch cleans up both for a
  // failed allocation and for a failure in the calls below. The null test comes first because
  // png_jmpbuf needs a valid png. The variables used here are set before setjmp, so they still
  // hold after a jump.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    // Rows lie packed at width * 3 bytes with no padding, which is the layout libpng expects for
    // 8-bit RGB.
    png_write_row(png, &image.rgb[static_cast<std::size_t>(y) * image.width * 3]);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only on closing, so a full disk can first show here.
  return std::fclose(file) == 0;
}

int Usage() {
  std::fprintf(stderr, "usage: quobble-preview --level N --out FILE.png | --sheet FILE.png | --tiles FILE.png\n");
  return 2;
}

// Returns the process exit status, so main can pass the result straight on.
int WriteOrComplain(const PreviewImage& image, const std::string& path) {
  if (WritePng(image, path)) return 0;
  std::fprintf(stderr, "%s: cannot write\n", path.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 4 && args[0] == "--level" && args[2] == "--out") {
    // atoi gives 0 for text that does not start with a number; LoadLevelMap then decides whether
    // there is such a level.
    const int level = std::atoi(args[1].c_str());
    LevelMap map;
    if (!LoadLevelMap(level, map)) {
      std::fprintf(stderr, "no level %s\n", args[1].c_str());
      return 1;
    }
    return WriteOrComplain(DrawLevelPicture(map, level), args[3]);
  }
  if (args.size() == 2 && args[0] == "--sheet") {
    const int cell_w = SHEET_TILE + 2 * SHEET_MARGIN;
    const int cell_h = SHEET_TILE + 2 * SHEET_MARGIN + SHEET_LABEL;
    PreviewImage sheet(SHEET_COLUMNS * cell_w, SHEET_ROWS * cell_h);
    sheet.Fill(0, 0, sheet.width, sheet.height, SHEET_BACKGROUND);
    for (int level = 1; level <= SHEET_COLUMNS * SHEET_ROWS; ++level) {
      // Levels run along the rows: level 9 has column 8 % 8 = 0 and row 8 / 8 = 1, so its label
      // starts at (12, 300).
      const int x = ((level - 1) % SHEET_COLUMNS) * cell_w + SHEET_MARGIN;
      const int y = ((level - 1) / SHEET_COLUMNS) * cell_h + SHEET_MARGIN;
      DrawNumber(sheet, x, y, level);
      LevelMap map;
      // A level that will not load leaves its number over an empty tile, and the sheet is still
      // written.
      if (LoadLevelMap(level, map)) {
        PasteShrunk(DrawLevelPicture(map, level), sheet, x, y + SHEET_LABEL, SHEET_TILE);
      }
    }
    return WriteOrComplain(sheet, args[1]);
  }
  if (args.size() == 2 && args[0] == "--tiles") return WriteOrComplain(DrawTileSheet(), args[1]);
  return Usage();
}
