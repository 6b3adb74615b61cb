// Draws the terrain pictures. Every plateau is lit from the upper left: its north and west slopes
// are lighter than its east and south ones. A slope band is 10 pixels wide (half a cell) and fills
// its quarter; its depth runs from 0 at the foot (the floor side) to 9 at the crest (the surface
// side). The corner tiles are cut out of the edge tiles along the quarter's diagonal, so a band
// continues pixel for pixel from an edge tile into the corner tiles at its ends.
#include "tools/terrain_art/terrain_art.h"

#include <array>
#include <cstdio>
#include <string>

#include "tools/terrain_art/art_canvas.h"

namespace {

constexpr int ART_QUARTER = 10;
constexpr int ART_CELL = 20;
constexpr int ART_THEMES = 4;
constexpr std::array<const char*, ART_THEMES> ART_THEME_FOLDERS = {"grass", "desert", "snow", "lava"};

enum ArtTheme : int { ART_GRASS = 0, ART_DESERT = 1, ART_SNOW = 2, ART_LAVA = 3 };

/// The four slopes, lightest first.
enum Facet : int { FACET_N = 0, FACET_W = 1, FACET_E = 2, FACET_S = 3 };

/// Depth of a pixel of an edge tile: 0 on the floor side, 9 on the surface side.
int FacetDepth(Facet facet, int x, int y) {
  switch (facet) {
    case FACET_N:
      return y;
    case FACET_W:
      return x;
    case FACET_E:
      return ART_QUARTER - 1 - x;
    case FACET_S:
      return ART_QUARTER - 1 - y;
  }
  return 0;
}

std::uint32_t Seed(int theme, int picture, int part) {
  return 0x51ED270Bu ^ static_cast<std::uint32_t>(theme * 7919 + picture * 104729 + part * 15485863);
}

// ---- the slope bands ---------------------------------------------------------------------------

/// Desert wind ripples: diagonal stripes in 5 phases that wave gently along their length. A
/// quarter starts at a multiple of 10, so the phase in a tile's own coordinates is the phase on the
/// whole layer, and bands and surfaces of any variant meet along unbroken ripples.
int RipplePhase(int x, int y) {
  constexpr std::array<int, 10> wave = {0, 0, 1, 1, 1, 1, 0, 0, 0, 0};
  return (x + y + wave[static_cast<std::size_t>(((x - y) % 10 + 10) % 10)]) % 5;
}

std::uint8_t BandPixel(int theme, Facet facet, int x, int y, ArtRandom& random) {
  const int d = FacetDepth(facet, x, y);
  switch (theme) {
    case ART_GRASS: {
      // Lime catches the light. The east slope has a dotted black line along its foot.
      constexpr std::array<int, 4> lime = {92, 76, 14, 0};
      if (facet == FACET_E && d == 0 && (x + y) % 2 == 0) return PAL_BLACK;
      return random.Percent(lime[static_cast<std::size_t>(facet)]) ? PAL_LIME : PAL_GREEN;
    }
    case ART_DESERT: {
      // The ripples run on over the slopes: olive and yellow swap their shares on the dark side.
      const int phase = RipplePhase(x, y);
      switch (facet) {
        case FACET_N:
          return phase == 0 && random.Percent(35) ? PAL_OLIVE : PAL_YELLOW;
        case FACET_W:
          return phase == 0 ? PAL_OLIVE : PAL_YELLOW;
        case FACET_E:
          return phase == 0 ? PAL_YELLOW : PAL_OLIVE;
        case FACET_S:
          return phase == 0 ? PAL_BLACK : PAL_OLIVE;
      }
      return PAL_YELLOW;
    }
    case ART_SNOW: {
      switch (facet) {
        case FACET_N:
          return PAL_WHITE;
        case FACET_W:
          return PAL_SILVER;
        case FACET_E:
          return PAL_GREY;
        case FACET_S:
          return PAL_BLACK;
      }
      return PAL_SILVER;
    }
    case ART_LAVA: {
      const int r = random.Below(100);
      switch (facet) {
        case FACET_N:
          return r < 30 ? PAL_WHITE : PAL_SILVER;
        case FACET_W:
          return r < 35 ? PAL_GREY : PAL_SILVER;
        case FACET_E:
          return r < 45 ? PAL_MAROON : PAL_GREY;
        case FACET_S:
          return r < 60 ? PAL_MAROON : r < 75 ? PAL_GREY : PAL_BLACK;
      }
      return PAL_SILVER;
    }
  }
  return PAL_BLACK;
}

/// The four edge tiles of a theme, indexed by Facet.
std::array<Art, 4> DrawEdges(int theme) {
  std::array<Art, 4> edges;
  for (int f = 0; f < 4; ++f) {
    ArtRandom random(Seed(theme, 100 + f, 0));
    Art& art = edges[static_cast<std::size_t>(f)];
    art = Art(ART_QUARTER, ART_QUARTER);
    for (int y = 0; y < ART_QUARTER; ++y) {
      for (int x = 0; x < ART_QUARTER; ++x)
        art.At(x, y) = BandPixel(theme, static_cast<Facet>(f), x, y, random);
    }
  }
  return edges;
}

/// A corner tile: the quarter cut along one diagonal, `upper` above it and `lower` below.
/// `main_diagonal` is the line from top-left to bottom-right, otherwise from top-right to
/// bottom-left. The diagonal itself goes to the lighter band on an outer (convex) corner, whose
/// ridge catches the light, and to the darker one in an inner (concave) corner.
Art DrawCorner(const std::array<Art, 4>& edges, Facet upper, Facet lower, bool main_diagonal, bool outer) {
  Art art(ART_QUARTER, ART_QUARTER);
  const Facet lighter = upper < lower ? upper : lower;
  const Facet darker = upper < lower ? lower : upper;
  const Facet on_line = outer ? lighter : darker;
  for (int y = 0; y < ART_QUARTER; ++y) {
    for (int x = 0; x < ART_QUARTER; ++x) {
      const bool on = main_diagonal ? x == y : x + y == ART_QUARTER - 1;
      const bool above = main_diagonal ? x > y : x + y < ART_QUARTER - 1;
      const Facet f = on ? on_line : above ? upper : lower;
      art.At(x, y) = edges[static_cast<std::size_t>(f)].At(x, y);
    }
  }
  return art;
}

// ---- the surfaces ------------------------------------------------------------------------------

/// A straight 8-connected line of `colour` from (x0, y0) to (x1, y1).
void DrawLine(Art& art, int x0, int y0, int x1, int y1, std::uint8_t colour) {
  const int dx = x1 > x0 ? x1 - x0 : x0 - x1, sx = x0 < x1 ? 1 : -1;
  const int dy = y1 > y0 ? y0 - y1 : y1 - y0, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    art.Set(x0, y0, colour);
    if (x0 == x1 && y0 == y1) return;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

/// A crack from (x0, y0) to (x1, y1): a line broken at two points pushed a little aside.
void DrawCrack(Art& art, int x0, int y0, int x1, int y1, std::uint8_t colour, ArtRandom& random) {
  int px = x0, py = y0;
  for (int k = 1; k <= 3; ++k) {
    int qx = x1, qy = y1;
    if (k < 3) {
      qx = x0 + (x1 - x0) * k / 3 + random.Below(5) - 2;
      qy = y0 + (y1 - y0) * k / 3 + random.Below(5) - 2;
      qx = qx < 1 ? 1 : qx > 18 ? 18 : qx;
      qy = qy < 1 ? 1 : qy > 18 ? 18 : qy;
    }
    DrawLine(art, px, py, qx, qy, colour);
    px = qx;
    py = qy;
  }
}

void DrawGrassSurface(Art& art, ArtRandom& random) {
  for (std::uint8_t& p : art.px) p = random.Percent(50) ? PAL_LIME : PAL_GREEN;
}

void DrawDesertSurface(Art& art, int variant, ArtRandom& random) {
  for (int y = 0; y < ART_CELL; ++y) {
    for (int x = 0; x < ART_CELL; ++x) art.At(x, y) = RipplePhase(x, y) < 2 ? PAL_OLIVE : PAL_YELLOW;
  }
  // Each variant breaks a few stripes and strews a few grains, inside the cell only, so that any
  // two variants still meet along unbroken stripes.
  const int breaks = 3 + variant;
  for (int i = 0; i < breaks; ++i) {
    const int x = 2 + random.Below(15), y = 2 + random.Below(15);
    for (int k = 0; k < 2; ++k) {
      if (art.At(x + k, y - k) == PAL_OLIVE) art.At(x + k, y - k) = PAL_YELLOW;
    }
  }
  for (int i = 0; i < 4; ++i) {
    const int x = 1 + random.Below(18), y = 1 + random.Below(18);
    art.At(x, y) = art.At(x, y) == PAL_YELLOW ? PAL_OLIVE : PAL_YELLOW;
  }
}

void DrawSnowSurface(Art& art, int variant, ArtRandom& random) {
  for (int y = 0; y < ART_CELL; ++y) {
    for (int x = 0; x < ART_CELL; ++x) {
      // A regular hatch of grey dots along the diagonals, 4 pixels apart.
      art.At(x, y) = x % 2 == 0 && (x + y) % 4 == 0 ? PAL_GREY : PAL_SILVER;
    }
  }
  if (variant < 0) return;  // under a decoration: the hatch alone
  // A few thin black cracks down a diagonal, each with one sideways jog; the cracks of one
  // variant run the same way, so that two never cross into an X.
  constexpr std::array<int, 4> cracks = {1, 0, 1, 2};
  const int dir = random.Below(2) == 0 ? 1 : -1;
  const int count = cracks[static_cast<std::size_t>(variant)];
  for (int i = 0; i < count; ++i) {
    // Two cracks take the left and the right half of the cell.
    int x = count == 1 ? 3 + random.Below(9) : 2 + 9 * i + random.Below(3);
    int y = (dir > 0 ? 2 : 8) + random.Below(9);
    const int len = 4 + random.Below(2), jog = 1 + random.Below(len - 2);
    for (int k = 0; k < len; ++k) {
      art.Set(x, y, PAL_BLACK);
      if (k != jog) ++x;  // the jog: one step straight down or up
      y += dir;
    }
  }
  const int glints = 2 + random.Below(3);
  for (int i = 0; i < glints; ++i) {
    const int x = 2 + random.Below(16), y = 2 + random.Below(16);
    if (art.At(x, y) != PAL_BLACK) art.At(x, y) = PAL_WHITE;
  }
}

void DrawFlame(Art& art, int x, int y) {
  DrawSprite(art, x, y,
             {
                 ".y.",
                 ".yy",
                 "ywy",
                 "ywy",
                 ".y.",
             },
             false);
}

void DrawLavaSurface(Art& art, int variant, ArtRandom& random) {
  for (std::uint8_t& p : art.px) p = random.Percent(6) ? PAL_GREY : PAL_SILVER;
  // Cracks leave the cell at the same places on opposite sides (x = 6 top and bottom, y = 12 left
  // and right), so that they run on into whichever variant lies next door.
  const int hub_x = 7 + random.Below(6), hub_y = 6 + random.Below(6);
  Art cracks(ART_CELL, ART_CELL, PAL_SILVER);
  constexpr std::array<std::array<int, 2>, 4> ports = {{{6, 0}, {6, 19}, {0, 12}, {19, 12}}};
  for (std::size_t i = 0; i < ports.size(); ++i) {
    // The first variant has all four; the others leave one out (a crack may end at the rim).
    if (variant > 0 && static_cast<int>(i) == (variant + 1) % 4) continue;
    DrawCrack(cracks, ports[i][0], ports[i][1], hub_x, hub_y, PAL_RED, random);
  }
  if (variant >= 0) {
    const int bx = 3 + random.Below(14), by = 3 + random.Below(14);
    DrawCrack(cracks, hub_x, hub_y, bx, by, PAL_RED, random);
  }
  for (int y = 0; y < ART_CELL; ++y) {
    for (int x = 0; x < ART_CELL; ++x) {
      if (cracks.At(x, y) == PAL_RED) {
        art.At(x, y) = PAL_RED;
      } else if (y > 0 && cracks.At(x, y - 1) == PAL_RED && random.Percent(30)) {
        art.At(x, y) = PAL_MAROON;  // the lower lip of a crack lies in its own shade
      }
    }
  }
  if (variant < 0) return;
  // Flames rise out of the cracks: one in the first variant, more in the others.
  constexpr std::array<int, 4> flames = {1, 2, 2, 2};
  int drawn = 0;
  for (int tries = 0; tries < 400 && drawn < flames[static_cast<std::size_t>(variant)]; ++tries) {
    const int x = 1 + random.Below(16), y = 5 + random.Below(13);
    if (cracks.At(x + 1, y) != PAL_RED) continue;
    // Keep clear of flames already drawn.
    bool clear = true;
    for (int dy = -6; dy <= 2 && clear; ++dy) {
      for (int dx = -3; dx <= 5 && clear; ++dx) {
        if (art.Inside(x + dx, y + dy) && art.At(x + dx, y + dy) == PAL_YELLOW) clear = false;
      }
    }
    if (!clear) continue;
    DrawFlame(art, x, y - 4);
    ++drawn;
  }
}

Art DrawSurface(int theme, int variant, std::uint32_t seed) {
  Art art(ART_CELL, ART_CELL);
  ArtRandom random(seed);
  switch (theme) {
    case ART_GRASS:
      DrawGrassSurface(art, random);
      break;
    case ART_DESERT:
      DrawDesertSurface(art, variant < 0 ? 0 : variant, random);
      break;
    case ART_SNOW:
      DrawSnowSurface(art, variant, random);
      break;
    case ART_LAVA:
      DrawLavaSurface(art, variant, random);
      break;
  }
  return art;
}

// ---- the tunnel mouths -------------------------------------------------------------------------

/// The four covers of tile 13: floor to the north (hole at the top), south, west, east.
Art DrawMouths(int theme, const std::array<Art, 4>& edges) {
  Art art(4 * ART_CELL, ART_CELL);
  ArtRandom random(Seed(theme, 13, 0));
  for (int block = 0; block < 4; ++block) {
    const bool runs_north_south = block < 2;
    // Where the hole's centre lies, half a pixel outside the cell so that the half-disc is 18
    // pixels across and 9 deep; and the slope of the cover's end around it.
    constexpr std::array<std::array<double, 2>, 4> centres = {
        {{9.5, -0.5}, {9.5, 19.5}, {-0.5, 9.5}, {19.5, 9.5}}};
    constexpr std::array<Facet, 4> end_facets = {FACET_N, FACET_S, FACET_W, FACET_E};
    const double cx = centres[static_cast<std::size_t>(block)][0];
    const double cy = centres[static_cast<std::size_t>(block)][1];
    const Facet end = end_facets[static_cast<std::size_t>(block)];
    const Art& end_band = edges[static_cast<std::size_t>(end)];
    for (int y = 0; y < ART_CELL; ++y) {
      for (int x = 0; x < ART_CELL; ++x) {
        const int qx = x % ART_QUARTER, qy = y % ART_QUARTER;
        std::uint8_t c = 0;
        if (runs_north_south)
          c = edges[x < ART_QUARTER ? FACET_W : FACET_E].At(qx, qy);
        else
          c = edges[y < ART_QUARTER ? FACET_N : FACET_S].At(qx, qy);
        const double r2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        if (r2 <= 81.0) {
          c = PAL_MAGENTA;
        } else if (r2 <= 12.0 * 12.0) {
          // The end of the cover slopes down to the opening: its foot at the hole's rim.
          int d = 0;
          while (d < 9 && (9.0 + (d + 1) / 3.0) * (9.0 + (d + 1) / 3.0) < r2) ++d;
          int bx = qx, by = qy;
          switch (end) {
            case FACET_N:
              by = d;
              break;
            case FACET_S:
              by = ART_QUARTER - 1 - d;
              break;
            case FACET_W:
              bx = d;
              break;
            case FACET_E:
              bx = ART_QUARTER - 1 - d;
              break;
          }
          c = end_band.At(bx, by);
        }
        art.At(block * ART_CELL + x, y) = c;
      }
    }
    // The far side of a hole lies in the cover's shadow where the light comes from behind it.
    for (int y = 0; y < ART_CELL; ++y) {
      for (int x = 0; x < ART_CELL; ++x) {
        std::uint8_t& p = art.At(block * ART_CELL + x, y);
        if (p != PAL_MAGENTA) continue;
        const double r2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        if (block == 1 || block == 3) {
          if (r2 > 5.5 * 5.5 && (x + y) % 2 == 0) p = PAL_BLACK;
        }
      }
    }
    if (block == 0 || block == 2) {
      // A few black specks of grit along the rim of a lit hole.
      for (int i = 0; i < 5; ++i) {
        for (int tries = 0; tries < 50; ++tries) {
          const int x = random.Below(ART_CELL), y = random.Below(ART_CELL);
          const double r2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
          if (r2 > 81.0 || r2 < 7.5 * 7.5) continue;
          art.At(block * ART_CELL + x, y) = PAL_BLACK;
          break;
        }
      }
    }
  }
  return art;
}

// ---- the floor strip ---------------------------------------------------------------------------

constexpr std::uint8_t FLOOR_GREY = 100;  // the strip's table is a grey ramp: index n is (n, n, n)

Art DrawGroundStrip() {
  Art art(4 * ART_CELL, ART_CELL, FLOOR_GREY);
  for (int variant = 0; variant < 4; ++variant) {
    ArtRandom random(Seed(9, 0, variant));
    // 40 single black pixels in 400, none touching another; the last row and column stay clear so
    // that no two touch across the border of two cells either.
    int placed = 0;
    while (placed < 40) {
      const int x = random.Below(ART_CELL - 1), y = random.Below(ART_CELL - 1);
      bool free = true;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int px = x + dx, py = y + dy;
          if (px >= 0 && py >= 0 && px < ART_CELL && py < ART_CELL &&
              art.At(variant * ART_CELL + px, py) == 0) {
            free = false;
          }
        }
      }
      if (!free) continue;
      art.At(variant * ART_CELL + x, y) = 0;
      ++placed;
    }
  }
  return art;
}

// ---- BMP files ---------------------------------------------------------------------------------

void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

/// A bottom-up BMP of palette indices at 4 or 8 bits, with a full colour table.
std::vector<std::uint8_t> EncodeIndexed(const Art& art, int bits, const std::vector<std::uint32_t>& table) {
  const std::size_t w = static_cast<std::size_t>(art.width), h = static_cast<std::size_t>(art.height);
  const std::size_t stride = (w * static_cast<std::size_t>(bits) + 31) / 32 * 4;
  const std::size_t offset = 14 + 40 + table.size() * 4;
  std::vector<std::uint8_t> b(offset + stride * h, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  Put32(b, 10, static_cast<std::uint32_t>(offset));
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<std::uint32_t>(w));
  Put32(b, 22, static_cast<std::uint32_t>(h));
  Put16(b, 26, 1);
  Put16(b, 28, static_cast<std::uint32_t>(bits));
  Put32(b, 30, 0);
  Put32(b, 34, static_cast<std::uint32_t>(stride * h));
  Put32(b, 38, 2835);
  Put32(b, 42, 2835);
  Put32(b, 46, static_cast<std::uint32_t>(table.size()));
  Put32(b, 50, 0);
  for (std::size_t i = 0; i < table.size(); ++i) {
    b[54 + i * 4] = static_cast<std::uint8_t>(table[i]);
    b[54 + i * 4 + 1] = static_cast<std::uint8_t>(table[i] >> 8);
    b[54 + i * 4 + 2] = static_cast<std::uint8_t>(table[i] >> 16);
  }
  for (std::size_t y = 0; y < h; ++y) {
    std::uint8_t* row = b.data() + offset + (h - 1 - y) * stride;
    for (std::size_t x = 0; x < w; ++x) {
      const std::uint8_t v = art.At(static_cast<int>(x), static_cast<int>(y));
      if (bits == 8)
        row[x] = v;
      else
        row[x / 2] = static_cast<std::uint8_t>(row[x / 2] | (x % 2 == 0 ? v << 4 : v));
    }
  }
  return b;
}

std::vector<std::uint8_t> EncodeTile(const Art& art) {
  return EncodeIndexed(art, 4, std::vector<std::uint32_t>(std::begin(PALETTE_16), std::end(PALETTE_16)));
}

std::vector<std::uint8_t> EncodeStrip(const Art& art) {
  std::vector<std::uint32_t> ramp(256);
  for (std::uint32_t i = 0; i < 256; ++i) ramp[i] = i << 16 | i << 8 | i;
  return EncodeIndexed(art, 8, ramp);
}

/// Tiles 1 to 21 of a theme, index 0 unused.
std::array<Art, 22> DrawTileSet(int theme) {
  const std::array<Art, 4> edges = DrawEdges(theme);
  std::array<Art, 22> tiles;
  tiles[1] = edges[FACET_E];
  tiles[2] = DrawCorner(edges, FACET_E, FACET_N, false, false);
  tiles[3] = DrawCorner(edges, FACET_S, FACET_E, true, false);
  tiles[4] = edges[FACET_W];
  tiles[5] = DrawCorner(edges, FACET_W, FACET_N, true, false);
  tiles[6] = DrawCorner(edges, FACET_S, FACET_W, false, false);
  tiles[7] = edges[FACET_N];
  tiles[8] = DrawCorner(edges, FACET_N, FACET_E, false, true);
  tiles[9] = DrawCorner(edges, FACET_N, FACET_W, true, true);
  tiles[10] = edges[FACET_S];
  tiles[11] = DrawCorner(edges, FACET_E, FACET_S, true, true);
  tiles[12] = DrawCorner(edges, FACET_W, FACET_S, false, true);
  tiles[13] = DrawMouths(theme, edges);
  for (int v = 0; v < 4; ++v)
    tiles[static_cast<std::size_t>(14 + v)] = DrawSurface(theme, v, Seed(theme, 14 + v, 1));
  for (int k = 0; k < 4; ++k) {
    Art art = DrawSurface(theme, -1, Seed(theme, 18 + k, 1));
    DrawDecoration(theme, k, art);
    tiles[static_cast<std::size_t>(18 + k)] = art;
  }
  return tiles;
}

}  // namespace

void DrawSprite(Art& art, int x, int y, const std::vector<std::string_view>& rows, bool shadow) {
  const auto colour = [](char ch, int px, int py) -> int {
    switch (ch) {
      case 'k':
        return PAL_BLACK;
      case 'm':
        return PAL_MAROON;
      case 'g':
        return PAL_GREEN;
      case 'o':
        return PAL_OLIVE;
      case 'n':
        return PAL_NAVY;
      case 'p':
        return PAL_PURPLE;
      case 't':
        return PAL_TEAL;
      case 'e':
        return PAL_GREY;
      case 's':
        return PAL_SILVER;
      case 'r':
        return PAL_RED;
      case 'l':
        return PAL_LIME;
      case 'y':
        return PAL_YELLOW;
      case 'b':
        return PAL_BLUE;
      case 'a':
        return PAL_AQUA;
      case 'w':
        return PAL_WHITE;
      case 'P':
        return (px + py) % 2 == 0 ? PAL_RED : PAL_WHITE;
      default:
        return -1;
    }
  };
  const auto covered = [&](int sx, int sy) {
    return sy >= 0 && sy < static_cast<int>(rows.size()) && sx >= 0 &&
           sx < static_cast<int>(rows[static_cast<std::size_t>(sy)].size()) &&
           colour(rows[static_cast<std::size_t>(sy)][static_cast<std::size_t>(sx)], 0, 0) >= 0;
  };
  for (int sy = 0; sy < static_cast<int>(rows.size()); ++sy) {
    for (int sx = 0; sx < static_cast<int>(rows[static_cast<std::size_t>(sy)].size()); ++sx) {
      const int c = colour(rows[static_cast<std::size_t>(sy)][static_cast<std::size_t>(sx)], x + sx, y + sy);
      if (c < 0) continue;
      art.Set(x + sx, y + sy, static_cast<std::uint8_t>(c));
      if (shadow && !covered(sx + 1, sy + 1)) art.Set(x + sx + 1, y + sy + 1, PAL_BLACK);
    }
  }
}

std::vector<TerrainArtFile> DrawTerrainArt() {
  std::vector<TerrainArtFile> files;
  files.push_back({"terrain/ground_strip.bmp", EncodeStrip(DrawGroundStrip())});
  for (int theme = 0; theme < ART_THEMES; ++theme) {
    const std::array<Art, 22> tiles = DrawTileSet(theme);
    for (int i = 1; i <= 21; ++i) {
      char name[64];
      std::snprintf(name, sizeof name, "terrain/%s/tile_%02d.bmp",
                    ART_THEME_FOLDERS[static_cast<std::size_t>(theme)], i);
      files.push_back({name, EncodeTile(tiles[static_cast<std::size_t>(i)])});
    }
  }
  return files;
}
