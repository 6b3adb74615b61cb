// The small pictures: the three mice, the death mark, the bomb and spark animations, the theme
// buttons and the bomb pointer. Drawn pixel by pixel: at 20 pixels every pixel shows.

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/sprite_art/art_formats.h"
#include "tools/sprite_art/art_raster.h"
#include "tools/sprite_art/sprite_art.h"

namespace {

constexpr float ART_PI = 3.14159265f;

// --- mice ---------------------------------------------------------------------------------------

struct MouseColors {
  std::uint8_t body, spots, ears, eyes, nose;
};

MouseColors ColorsOf(MouseLook look) {
  switch (look) {
    case MouseLook::MALE: return {PAL_TEAL, PAL_BLUE, PAL_RED, PAL_WHITE, PAL_MAGENTA};
    case MouseLook::FEMALE: return {PAL_MAGENTA, PAL_PURPLE, PAL_BLUE, PAL_WHITE, PAL_OLIVE};
    case MouseLook::YOUNG: break;
  }
  return {PAL_SILVER, PAL_SILVER, PAL_BLUE, PAL_WHITE, PAL_RED};
}

ArtIndexed DrawMouse(MouseLook look) {
  const MouseColors c = ColorsOf(look);
  const bool young = look == MouseLook::YOUNG;
  ArtIndexed img(20, 20, PAL_LIME);
  // Sizes in pixels. A pointed head in front, big round ears at the neck, an oval body behind;
  // the young mouse is the adult shrunk, mostly in width.
  const float tip = young ? 2.6f : 0.8f, head_base = young ? 8.2f : 7.5f;
  const float head_half = young ? 2.5f : 3.5f;
  const float ear_r = young ? 1.8f : 2.4f, ear_dx = young ? 3.3f : 4.6f,
              ear_cy = young ? 7.9f : 7.6f;
  const float body_cy = young ? 12.9f : 12.6f, body_rx = young ? 3.3f : 4.9f;
  const float body_ry = young ? 4.1f : 5.2f;

  IdxEllipse(img, 10 - ear_dx, ear_cy, ear_r, ear_r, c.ears);
  IdxEllipse(img, 10 + ear_dx, ear_cy, ear_r, ear_r, c.ears);
  IdxEllipse(img, 10, body_cy, body_rx, body_ry, c.body);
  IdxPolygon(img,
             {10 - head_half, head_base, 10.0f, tip, 10 + head_half, head_base,
              10 + head_half * 0.8f, head_base + 2, 10 - head_half * 0.8f, head_base + 2},
             c.body);
  IdxOutline(img, PAL_LIME, PAL_BLACK);

  // The nose takes the foremost row of the snout.
  int nose_y = 0;
  while (img.Get(10, nose_y) != c.body) ++nose_y;
  img.Set(9, nose_y, c.nose);
  img.Set(10, nose_y, c.nose);
  // Eyes bulging at the sides of the head, just in front of the ears.
  const int eye_y = nose_y + (young ? 3 : 3);
  int eye_x = 9;
  while (img.Get(eye_x - 1, eye_y) == c.body) --eye_x;
  img.Set(eye_x, eye_y, c.eyes);
  img.Set(19 - eye_x, eye_y, c.eyes);
  if (!young) {
    // Spots on the back.
    const int spots[][2] = {{7, 11},  {8, 11},  {8, 12}, {12, 13},
                            {12, 14}, {11, 14}, {9, 16}, {10, 16}};
    for (const auto& p : spots) img.Set(p[0], p[1], c.spots);
  }

  // The tail, in the ears' colour so it shows on dark ground too, leaves the rump: the adults'
  // curls off to the right, the young one's runs straight.
  const std::uint8_t tail = c.ears;
  int rump = 19;
  while (img.Get(10, rump) == PAL_LIME) --rump;
  if (young) {
    IdxLine(img, 10, rump + 1, 10, 19, tail);
  } else {
    const int curl[][2] = {{10, 19}, {11, 19}, {12, 19}, {13, 18}, {14, 18},
                           {15, 17}, {16, 16}, {17, 16}, {18, 17}};
    for (const auto& p : curl) img.Set(p[0], p[1], tail);
  }
  return img;
}

// --- death mark ---------------------------------------------------------------------------------

/// Copies every pixel of `top` that is not `clear` onto `img`.
void Stamp(ArtIndexed& img, const ArtIndexed& top, std::uint8_t clear) {
  for (size_t i = 0; i < img.pixels.size(); ++i) {
    if (top.pixels[i] != clear) img.pixels[i] = top.pixels[i];
  }
}

ArtIndexed DrawDeathMark() {
  ArtIndexed img(20, 20, PAL_MAGENTA);
  // Crossed bones behind the skull, their ends showing at the four corners, each a shaft with a
  // pair of knobs at both ends, outlined on their own so the skull's outline can later cut across
  // them.
  const auto bone = [&img](int x0, int y0, int x1, int y1) {
    IdxLine(img, x0, y0, x1, y1, PAL_WHITE);
    IdxLine(img, x0, y0 + 1, x1, y1 + 1, PAL_WHITE);
    // Knobs: two bumps at each end, across the shaft.
    const int sx = x1 > x0 ? 1 : -1;
    img.Set(x0 - sx, y0, PAL_WHITE);
    img.Set(x0, y0 - 1, PAL_WHITE);
    img.Set(x0 - sx, y0 + 2, PAL_WHITE);
    img.Set(x1 + sx, y1 + 1, PAL_WHITE);
    img.Set(x1, y1 + 2, PAL_WHITE);
    img.Set(x1 + sx, y1 - 1, PAL_WHITE);
  };
  bone(3, 3, 16, 16);
  bone(16, 3, 3, 16);
  IdxOutline(img, PAL_MAGENTA, PAL_BLACK);

  ArtIndexed skull(20, 20, PAL_MAGENTA);
  IdxEllipse(skull, 10, 6.2f, 5.8f, 5.0f, PAL_WHITE);
  IdxRect(skull, 7, 10, 12, 12, PAL_WHITE);
  IdxOutline(skull, PAL_MAGENTA, PAL_BLACK);
  // Shading on the right of the cranium.
  for (int y = 2; y <= 10; ++y) {
    for (int x = 13; x <= 15; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f - 10) / 6.0f;
      const float dy = (static_cast<float>(y) + 0.5f - 6.2f) / 5.0f;
      if (dx * dx + dy * dy > 0.55f && skull.Get(x, y) == PAL_WHITE) skull.Set(x, y, PAL_SILVER);
    }
  }
  // Eye sockets, nose and teeth.
  IdxEllipse(skull, 7.6f, 7.0f, 1.6f, 1.6f, PAL_BLACK);
  IdxEllipse(skull, 12.4f, 7.0f, 1.6f, 1.6f, PAL_BLACK);
  skull.Set(9, 9, PAL_BLACK);
  skull.Set(10, 9, PAL_BLACK);
  skull.Set(8, 11, PAL_BLACK);
  skull.Set(10, 11, PAL_BLACK);
  skull.Set(12, 11, PAL_BLACK);
  Stamp(img, skull, PAL_MAGENTA);
  return img;
}

// --- bomb ---------------------------------------------------------------------------------------

enum : std::uint8_t {
  BOMB_GREEN,
  BOMB_BLACK,
  BOMB_SHADE,
  BOMB_SHINE,
  BOMB_WHITE,
  BOMB_YELLOW,
  BOMB_ORANGE,
  BOMB_RED,
  BOMB_FUSE
};
const std::vector<ArtRgb8> BOMB_PALETTE = {
    {0x00, 0xFF, 0x00}, {0x10, 0x10, 0x14}, {0x3C, 0x3C, 0x48},
    {0x90, 0x90, 0xA0}, {0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0x00},
    {0xFF, 0x90, 0x00}, {0xE0, 0x20, 0x10}, {0x9A, 0x70, 0x40},
};

// Countdown digits, 6 x 8, two-pixel strokes so they read on a 15-pixel bomb.
constexpr const char* BOMB_DIGITS[4][8] = {
    {"...##.", "..###.", ".#.##.", "#..##.", "######", "...##.", "...##.", "...##."},
    {".####.", "##..##", "....##", "..###.", "....##", "....##", "##..##", ".####."},
    {".####.", "##..##", "....##", "...##.", "..##..", ".##...", "##....", "######"},
    {"..##..", ".###..", "####..", "..##..", "..##..", "..##..", "..##..", "######"},
};

ArtIndexed DrawBombFrame(int frame) {
  ArtIndexed img(20, 20, BOMB_GREEN);
  const float cx = 9.0f, cy = 11.6f, r = 7.4f;
  IdxEllipse(img, cx, cy, r, r, BOMB_BLACK);
  // Darker lower right, lit upper left.
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
      if (img.Get(x, y) == BOMB_BLACK && dx * -0.7f + dy * -0.7f > 2.2f &&
          dx * dx + dy * dy > 16.0f) {
        img.Set(x, y, BOMB_SHADE);
      }
    }
  }
  img.Set(4, 8, BOMB_SHINE);
  img.Set(5, 7, BOMB_SHINE);
  img.Set(4, 9, BOMB_SHINE);
  if (frame == 0) img.Set(6, 6, BOMB_SHINE);
  // Fuse holder and a short fuse bending up to the right.
  IdxRect(img, 13, 4, 14, 5, BOMB_SHADE);
  img.Set(15, 3, BOMB_FUSE);
  img.Set(15, 2, BOMB_FUSE);
  img.Set(16, 1, BOMB_FUSE);
  // The flame flickers from frame to frame.
  const int flicker = frame % 2;
  img.Set(17, 0, BOMB_YELLOW);
  img.Set(17, 1, BOMB_WHITE);
  img.Set(18, 1, flicker ? BOMB_ORANGE : BOMB_YELLOW);
  img.Set(16, 0, flicker ? BOMB_YELLOW : BOMB_ORANGE);
  img.Set(18, 0, BOMB_RED);
  img.Set(17, 2, flicker ? BOMB_RED : BOMB_ORANGE);
  img.Set(19, 2 - flicker, BOMB_ORANGE);
  if (frame > 0) {
    const char* const* glyph = BOMB_DIGITS[frame - 1];
    for (int gy = 0; gy < 8; ++gy) {
      for (int gx = 0; gx < 6; ++gx) {
        if (glyph[gy][gx] == '#') img.Set(6 + gx, 8 + gy, BOMB_YELLOW);
      }
    }
  }
  return img;
}

// --- spark --------------------------------------------------------------------------------------

/// Fire colour for a heat from 0 (dark red ember) to 1 (white hot).
ArtRgb8 FireColor(float heat) {
  static const float stops[][4] = {
      {0.00f, 90, 0, 0},    {0.25f, 170, 20, 0},   {0.45f, 235, 70, 0},
      {0.65f, 255, 150, 0}, {0.82f, 255, 225, 60}, {1.00f, 255, 255, 235},
  };
  heat = std::clamp(heat, 0.0f, 1.0f);
  for (int i = 1; i < 6; ++i) {
    if (heat <= stops[i][0]) {
      const float t = (heat - stops[i - 1][0]) / (stops[i][0] - stops[i - 1][0]);
      const auto mix = [t](float a, float b) {
        return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
      };
      return {mix(stops[i - 1][1], stops[i][1]), mix(stops[i - 1][2], stops[i][2]),
              mix(stops[i - 1][3], stops[i][3])};
    }
  }
  return {255, 255, 235};
}

constexpr int SPARK_W = 62, SPARK_H = 64, SPARK_FRAMES = 8, SPARK_HEATS = 255;

ArtIndexed DrawSparkFrame(int frame) {
  ArtIndexed img(SPARK_W, SPARK_H, 0);
  static const float radius[SPARK_FRAMES] = {2.2f, 5.0f, 8.5f, 12.5f, 16.5f, 20.5f, 24.0f, 26.5f};
  static const float core[SPARK_FRAMES] = {0.1f, 0.45f, 0.7f, 0.85f, 0.95f, 1.0f, 1.0f, 1.0f};
  const float cx = SPARK_W / 2.0f, cy = SPARK_H / 2.0f;
  const float r = radius[frame];
  for (int y = 0; y < SPARK_H; ++y) {
    for (int x = 0; x < SPARK_W; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
      const float dist = std::hypot(dx, dy);
      const float angle = std::atan2(dy, dx);
      // A ragged rim: tongues of flame around the ball, changing with each frame. The noise is
      // read on a circle so the rim closes without a seam.
      const float ca = std::cos(angle), sa = std::sin(angle), fz = static_cast<float>(frame);
      const float rim = 1.0f + 0.13f * ArtNoise(ca * 2.2f + fz * 1.7f, sa * 2.2f, 77) +
                        0.06f * ArtNoise(ca * 5.5f, sa * 5.5f + fz * 2.3f, 78);
      const float u = dist / (r * (r < 4 ? 1.0f : rim));
      if (u >= 1.0f) continue;
      const float swirl =
          0.12f * ArtNoise(static_cast<float>(x) * 0.25f,
                           static_cast<float>(y) * 0.25f + static_cast<float>(frame), 91);
      const float heat =
          std::clamp(core[frame] * (1.0f - u * u * 0.95f) + swirl * (u > 0.3f), 0.0f, 1.0f);
      img.Set(x, y, static_cast<std::uint8_t>(1 + std::lround(heat * (SPARK_HEATS - 1))));
    }
  }
  return img;
}

// --- theme buttons ------------------------------------------------------------------------------

/// The bevelled square and its speckled face; `base` covers the face, `speckles` are sprinkled.
ArtIndexed DrawButtonFace(std::uint8_t base, const std::vector<std::uint8_t>& speckles,
                          std::uint64_t seed) {
  ArtIndexed img(40, 40, base);
  ArtRng rng(seed);
  for (int y = 2; y < 38; ++y) {
    for (int x = 2; x < 38; ++x) {
      if (rng.Unit() < 0.22) img.Set(x, y, speckles[rng.Next() % speckles.size()]);
    }
  }
  return img;
}

void DrawBevel(ArtIndexed& img) {
  for (int i = 0; i < 40; ++i) {
    for (int k = 0; k < 2; ++k) {
      img.Set(i, k, PAL_WHITE);
      img.Set(k, i, PAL_WHITE);
      // Bottom and right: the corners split on the diagonal.
      if (i >= 1 - k) img.Set(i, 39 - k, PAL_GREY);
      if (i >= 1 - k) img.Set(39 - k, i, PAL_GREY);
    }
  }
}

ArtIndexed DrawGrassButton() {
  ArtIndexed img = DrawButtonFace(PAL_GREEN, {PAL_LIME, PAL_OLIVE}, 0x6A55);
  // Stem and leaf, then the flower head.
  IdxLine(img, 20, 22, 21, 35, PAL_LIME);
  IdxFill(
      img, [](float x, float y) { return SdEllipse(x, y, 25.5f, 30.0f, 4.0f, 1.6f, -0.6f); },
      PAL_LIME);
  for (int k = 0; k < 10; ++k) {
    const float a = static_cast<float>(k) * 2 * ART_PI / 10;
    const float px = 20 + std::cos(a) * 7.5f, py = 16 + std::sin(a) * 7.5f;
    IdxFill(
        img, [=](float x, float y) { return SdEllipse(x, y, px, py, 4.6f, 2.0f, a); }, PAL_WHITE);
  }
  // Petal edges in silver so the ten petals stay apart.
  for (int k = 0; k < 10; ++k) {
    const float a = (static_cast<float>(k) + 0.5f) * 2 * ART_PI / 10;
    IdxLine(img, static_cast<int>(20 + std::cos(a) * 5), static_cast<int>(16 + std::sin(a) * 5),
            static_cast<int>(20 + std::cos(a) * 9), static_cast<int>(16 + std::sin(a) * 9),
            PAL_SILVER);
  }
  IdxEllipse(img, 20, 16, 4.2f, 4.2f, PAL_OLIVE);
  IdxEllipse(img, 20, 16, 3.5f, 3.5f, PAL_YELLOW);
  img.Set(18, 14, PAL_WHITE);
  DrawBevel(img);
  return img;
}

ArtIndexed DrawDesertButton() {
  ArtIndexed img = DrawButtonFace(PAL_YELLOW, {PAL_OLIVE, PAL_WHITE, PAL_OLIVE}, 0xDE5E);
  ArtIndexed cactus(40, 40, 0xFF);
  const auto stroke = [&cactus](float ax, float ay, float bx, float by, float r) {
    IdxFill(
        cactus, [=](float x, float y) { return SdCapsule(x, y, ax, ay, bx, by, r, r); }, PAL_GREEN);
  };
  stroke(20, 9, 20, 33, 4.2f);         // trunk
  stroke(20, 24, 11.5f, 24, 2.4f);     // left arm out...
  stroke(11.5f, 24, 11.5f, 15, 2.4f);  // ...and up
  stroke(20, 20, 28.5f, 20, 2.4f);     // right arm out...
  stroke(28.5f, 20, 28.5f, 11, 2.4f);  // ...and up
  IdxOutline(cactus, 0xFF, PAL_BLACK);
  // Ribs: light stripes down the trunk and arms.
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      if (cactus.Get(x, y) != PAL_GREEN) continue;
      const bool rib = (x == 18 && y >= 8 && y <= 34) || (x == 10 && y >= 14 && y <= 24) ||
                       (x == 27 && y >= 10 && y <= 20);
      if (rib) cactus.Set(x, y, PAL_LIME);
    }
  }
  // Shadow on the sand, then the cactus over it.
  IdxEllipse(img, 22, 36, 9, 1.6f, PAL_OLIVE);
  for (size_t i = 0; i < img.pixels.size(); ++i) {
    if (cactus.pixels[i] != 0xFF) img.pixels[i] = cactus.pixels[i];
  }
  DrawBevel(img);
  return img;
}

ArtIndexed DrawSnowButton() {
  ArtIndexed img = DrawButtonFace(PAL_SILVER, {PAL_WHITE, PAL_GREY, PAL_WHITE}, 0x5E0F);
  ArtIndexed man(40, 40, 0xFF);
  IdxEllipse(man, 20, 28, 8.6f, 8.0f, PAL_WHITE);
  IdxEllipse(man, 20, 14, 6.2f, 6.0f, PAL_WHITE);
  IdxOutline(man, 0xFF, PAL_GREY);
  // Soft shade on the right of each ball.
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      if (man.Get(x, y) != PAL_WHITE) continue;
      const float body = std::hypot((static_cast<float>(x) + 0.5f - 20) / 8.6f,
                                    (static_cast<float>(y) + 0.5f - 28) / 8.0f);
      const float head = std::hypot((static_cast<float>(x) + 0.5f - 20) / 6.2f,
                                    (static_cast<float>(y) + 0.5f - 14) / 6.0f);
      if (x > 21 && ((body < 1 && body > 0.72f) || (head < 1 && head > 0.7f))) {
        man.Set(x, y, PAL_SILVER);
      }
    }
  }
  // Twig arms.
  IdxLine(man, 11, 24, 6, 19, PAL_MAROON);
  IdxLine(man, 7, 20, 5, 20, PAL_MAROON);
  IdxLine(man, 29, 24, 34, 19, PAL_MAROON);
  IdxLine(man, 33, 20, 35, 20, PAL_MAROON);
  // Face: blue eyes, a red carrot nose pointing right.
  IdxRect(man, 17, 12, 18, 13, PAL_BLUE);
  IdxRect(man, 22, 12, 23, 13, PAL_BLUE);
  IdxRect(man, 20, 15, 23, 15, PAL_RED);
  man.Set(20, 16, PAL_RED);
  man.Set(21, 16, PAL_RED);
  man.Set(24, 15, PAL_RED);
  // Green buttons down the front.
  for (const int y : {23, 27, 31}) IdxRect(man, 19, y, 20, y + 1, PAL_GREEN);
  for (size_t i = 0; i < img.pixels.size(); ++i) {
    if (man.pixels[i] != 0xFF) img.pixels[i] = man.pixels[i];
  }
  DrawBevel(img);
  return img;
}

ArtIndexed DrawLavaButton() {
  ArtIndexed img = DrawButtonFace(PAL_GREY, {PAL_SILVER, PAL_BLACK, PAL_SILVER}, 0x1A7A);
  // Red veins: cracks that wander across the rock, glowing red with darker maroon edges.
  ArtRng rng(0x7E1A);
  for (int v = 0; v < 6; ++v) {
    float x = static_cast<float>(rng.Range(2, 37)), y = static_cast<float>(rng.Range(2, 37));
    float heading = static_cast<float>(rng.Unit()) * 2 * ART_PI;
    for (int step = 0; step < 30; ++step) {
      const int px = static_cast<int>(x), py = static_cast<int>(y);
      if (px < 2 || py < 2 || px > 37 || py > 37) break;
      img.Set(px, py, PAL_RED);
      if (img.Get(px + 1, py) != PAL_RED) img.Set(px + 1, py, PAL_MAROON);
      heading += static_cast<float>(rng.Unit() - 0.5) * 1.2f;
      x += std::cos(heading);
      y += std::sin(heading);
    }
  }
  // Three tongues of flame rising from the rock: red edge, yellow body, white heart.
  ArtIndexed fire(40, 40, 0xFF);
  const auto tongue = [&fire](float base_x, float base_y, float width, float height, float lean,
                              std::uint8_t c) {
    IdxFill(
        fire,
        [=](float x, float y) {
          const float t = (base_y - y) / height;  // 0 at the base, 1 at the tip
          if (t < -0.5f || t > 1) return 1.0f;
          const float half = width * (t < 0 ? std::sqrt(std::max(0.0f, 1 - 4 * t * t))
                                            : (1 - t) * (0.6f + 0.4f * (1 - t)));
          const float mid = base_x + lean * t * t;
          return std::abs(x - mid) - half;
        },
        c);
  };
  const float tongues[3][5] = {
      {13, 32, 5.0f, 17, -3}, {27, 32, 5.0f, 19, 3}, {20, 33, 7.0f, 27, 1}};
  for (const auto& t : tongues) tongue(t[0], t[1], t[2], t[3], t[4], PAL_RED);
  for (const auto& t : tongues) tongue(t[0], t[1], t[2] * 0.72f, t[3] * 0.82f, t[4], PAL_YELLOW);
  for (const auto& t : tongues) tongue(t[0], t[1], t[2] * 0.38f, t[3] * 0.5f, t[4], PAL_WHITE);
  for (size_t i = 0; i < img.pixels.size(); ++i) {
    if (fire.pixels[i] != 0xFF) img.pixels[i] = fire.pixels[i];
  }
  DrawBevel(img);
  return img;
}

// --- bomb pointer -------------------------------------------------------------------------------

std::vector<CursorPixel> DrawBombCursor() {
  ArtIndexed img(20, 20, 0);  // 0 clear, 1 black, 2 white
  const float cx = 9.0f, cy = 11.0f, r = 7.0f;
  IdxEllipse(img, cx, cy, r + 1.0f, r + 1.0f, 1);
  IdxEllipse(img, cx, cy, r, r, 2);
  // Highlight stroke on the upper left.
  img.Set(5, 9, 1);
  img.Set(5, 8, 1);
  img.Set(6, 7, 1);
  img.Set(7, 6, 1);
  // Fuse holder and a curled fuse, white with a black edge.
  IdxRect(img, 13, 3, 15, 5, 1);
  img.Set(14, 4, 2);
  const int fuse[][2] = {{15, 2}, {16, 1}, {17, 1}, {18, 2}, {18, 3}};
  for (const auto& p : fuse) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (img.Inside(p[0] + dx, p[1] + dy) && img.Get(p[0] + dx, p[1] + dy) == 0) {
          img.Set(p[0] + dx, p[1] + dy, 1);
        }
      }
    }
  }
  for (const auto& p : fuse) img.Set(p[0], p[1], 2);
  std::vector<CursorPixel> out;
  for (const std::uint8_t v : img.pixels) {
    out.push_back(v == 0 ? CursorPixel::CLEAR : v == 1 ? CursorPixel::BLACK : CursorPixel::WHITE);
  }
  return out;
}

}  // namespace

std::vector<std::uint8_t> MakeMouseBmp(MouseLook look) {
  return EncodeBmp4(DrawMouse(look));
}

std::vector<std::uint8_t> MakeDeathMarkBmp() {
  return EncodeBmp4(DrawDeathMark());
}

std::vector<std::uint8_t> MakeBombGif() {
  std::vector<ArtGifFrame> frames;
  for (int f = 0; f < 5; ++f) frames.push_back({DrawBombFrame(f), 100});
  return EncodeGif(BOMB_PALETTE, frames);
}

std::vector<std::uint8_t> MakeSparkGif() {
  std::vector<ArtRgb8> palette = {{0x00, 0xFF, 0x00}};
  for (int i = 0; i < SPARK_HEATS; ++i) {
    palette.push_back(FireColor(static_cast<float>(i) / (SPARK_HEATS - 1)));
  }
  std::vector<ArtGifFrame> frames;
  for (int f = 0; f < SPARK_FRAMES; ++f) frames.push_back({DrawSparkFrame(f), 12});
  return EncodeGif(palette, frames);
}

std::vector<std::uint8_t> MakeButtonBmp(ButtonTheme theme) {
  switch (theme) {
    case ButtonTheme::GRASS: return EncodeBmp4(DrawGrassButton());
    case ButtonTheme::DESERT: return EncodeBmp4(DrawDesertButton());
    case ButtonTheme::SNOW: return EncodeBmp4(DrawSnowButton());
    case ButtonTheme::LAVA: break;
  }
  return EncodeBmp4(DrawLavaButton());
}

std::vector<std::uint8_t> MakeBombCursor() {
  return EncodeCursor(20, 20, DrawBombCursor(), 0, 0);
}
