#pragma once
// The bitmap service: image objects in memory, loaded from BMP bytes, copied by rectangles and turned
// into picture bytes for SpriteCanvas::SetPicture. Colours come through exactly: pixels are held as
// 0xRRGGBB, so pure magenta stays pure magenta from the tile file to the canvas.

#include <cstdint>
#include <span>
#include <vector>

/// An image object; empty (0 by 0) when made and after ReleaseBitmap.
struct Bitmap {
  int width = 0;
  int height = 0;
  int format = 0;                     ///< format code; 4 is 24-bit true colour
  std::vector<std::uint32_t> pixels;  ///< 0xRRGGBB, row by row from the top, width * height
};

inline constexpr int BITMAP_FORMAT_TRUE_COLOUR = 4;

/// Gives bmp a new picture of width by height pixels, every pixel `fill` (0xRRGGBB). False, and bmp
/// emptied, for a width or height below 1.
bool CreateBlankBitmap(Bitmap& bmp, int width, int height, int format, std::uint32_t fill);
/// Replaces bmp with the picture of a BMP file image (1, 4, 8, 24 or 32 bits per pixel,
/// uncompressed, bottom-up or top-down). False, and bmp unchanged, for bytes that are not one.
bool LoadBitmapFromBytes(Bitmap& bmp, std::span<const std::uint8_t> bytes);
/// Copies the w by h block at (sx, sy) of src over (dx, dy) of dst, every pixel as it is (magenta
/// too). Parts of the block outside either bitmap are left out.
void CopyBitmapRect(const Bitmap& src, int sx, int sy, int w, int h, Bitmap& dst, int dx, int dy);
int BitmapWidth(const Bitmap& bmp);
int BitmapHeight(const Bitmap& bmp);
int BitmapFormat(const Bitmap& bmp);
/// The picture as a 24-bit uncompressed bottom-up BMP file image, the bytes SetPicture takes; empty
/// for an empty bitmap.
std::vector<std::uint8_t> BitmapToBytes(const Bitmap& bmp);
/// Frees the picture; bmp is empty afterwards.
void ReleaseBitmap(Bitmap& bmp);
