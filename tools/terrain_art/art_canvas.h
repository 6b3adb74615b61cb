#pragma once
// Drawing in the 16-colour table: a picture of palette indices, a small random source of our own,
// and the pixel sprites of the decorations.

#include <cstdint>
#include <string_view>
#include <vector>

/// The standard 16-colour table, in its order: the index of each colour in the tiles.
enum PaletteIndex : std::uint8_t {
  PAL_BLACK = 0,
  PAL_MAROON = 1,
  PAL_GREEN = 2,
  PAL_OLIVE = 3,
  PAL_NAVY = 4,
  PAL_PURPLE = 5,
  PAL_TEAL = 6,
  PAL_GREY = 7,
  PAL_SILVER = 8,
  PAL_RED = 9,
  PAL_LIME = 10,
  PAL_YELLOW = 11,
  PAL_BLUE = 12,
  PAL_MAGENTA = 13,  ///< see-through: only in the holes of the mouth covers
  PAL_AQUA = 14,
  PAL_WHITE = 15,
};

inline constexpr std::uint32_t PALETTE_16[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
    0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

/// A picture of palette indices, row by row from the top.
struct Art {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> px;

  Art() = default;
  Art(int w, int h, std::uint8_t fill = PAL_BLACK)
      : width(w), height(h), px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  std::uint8_t& At(int x, int y) { return px[static_cast<std::size_t>(y * width + x)]; }
  std::uint8_t At(int x, int y) const { return px[static_cast<std::size_t>(y * width + x)]; }
  void Set(int x, int y, std::uint8_t c) {
    if (Inside(x, y)) At(x, y) = c;
  }
};

/// xorshift32: small, fast and the same on every compiler, which is all the dithers need.
class ArtRandom {
 public:
  explicit ArtRandom(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) { Next(); }
  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  /// 0 to n - 1.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
  /// True with probability percent / 100.
  bool Percent(int percent) { return Below(100) < percent; }

 private:
  std::uint32_t state_;
};

/// Draws a sprite given as rows of characters, its top-left at (x, y), with a one-pixel black
/// shadow to the lower right wherever the sprite does not cover that pixel itself. Characters:
/// '.' nothing, k black, m maroon, g green, o olive, n navy, p purple, t teal, e grey, s silver,
/// r red, l lime, y yellow, b blue, a aqua, w white, P pink (red and white in a checkerboard).
void DrawSprite(Art& art, int x, int y, const std::vector<std::string_view>& rows, bool shadow = true);

/// The decoration `number` (0 to 3) of `theme`, drawn over `art` (a 20 by 20 surface).
void DrawDecoration(int theme, int number, Art& art);
