// The title screen: a pink rat standing on a green field with a grinning bomb in its arms, and
// the game's name in chunky red letters at the top left. Drawn with anti-aliased distance
// shapes; the strip at the right where the theme buttons stand is left plain.

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/sprite_art/art_formats.h"
#include "tools/sprite_art/art_raster.h"
#include "tools/sprite_art/sprite_art.h"

namespace {

constexpr int TITLE_SIZE = 640;
constexpr int TITLE_JPEG_QUALITY = 92;
constexpr float TITLE_PI = 3.14159265f;

const ArtColor COL_FIELD = {79, 204, 87};
const ArtColor COL_FIELD_SHADOW = {52, 158, 64};
const ArtColor COL_RAT = {214, 101, 147};
const ArtColor COL_RAT_LIGHT = {240, 168, 196};
const ArtColor COL_RAT_EAR = {236, 140, 176};
const ArtColor COL_OUTLINE = {104, 56, 36};
const ArtColor COL_NOSE = {150, 38, 78};
const ArtColor COL_WHITE = {255, 255, 255};
const ArtColor COL_INK = {22, 18, 20};
const ArtColor COL_BOMB = {34, 34, 42};
const ArtColor COL_BOMB_SHINE = {118, 120, 140};
const ArtColor COL_BOMB_EYE = {255, 222, 20};
const ArtColor COL_CAP = {92, 92, 104};
const ArtColor COL_FUSE = {176, 132, 78};
const ArtColor COL_FLAME_OUT = {240, 90, 20};
const ArtColor COL_FLAME_MID = {255, 200, 30};
const ArtColor COL_LETTER_TOP = {242, 58, 44};
const ArtColor COL_LETTER_BOTTOM = {196, 20, 26};
const ArtColor COL_LETTER_EDGE = {92, 12, 16};
const ArtColor COL_LETTER_SHINE = {255, 170, 150};
const ArtColor COL_LETTER_SHADOW = {44, 142, 56};

/// A box to paint in: x0, y0 inclusive, x1, y1 exclusive.
struct Box {
  int x0, y0, x1, y1;
};

/// Rough outline width: a few pixels, thickening and thinning along the edge like a brush.
float BrushWidth(float x, float y) {
  return 4.6f + 1.8f * ArtNoise(x / 11, y / 11, 5) + 0.8f * ArtNoise(x / 3.5f, y / 3.5f, 6);
}

/// Fur paint: the base colour, a little darker towards the edge, lit from the upper left, with
/// a faint grain.
ArtPaint Fur(const ArtColor& base, float cx, float cy, float radius) {
  return [=](float x, float y, float d) {
    const float rim = std::exp(std::min(0.0f, d) / 14.0f);  // 1 on the edge, falling inside
    const float light = std::clamp(((cx - x) + (cy - y)) / (radius * 2.8f), -0.5f, 0.5f);
    const float grain = 3.5f * ArtNoise(x / 2.2f, y / 2.2f, 11) + 3 * ArtNoise(x / 7, y / 7, 12);
    const float k = 1.0f - 0.13f * rim + 0.16f * light;
    return ArtColor{base.r * k + grain, base.g * k + grain, base.b * k + grain};
  };
}

/// One cartoon part: a rough brown outline, then the fill.
void Part(ArtPicture& pic, const ArtShape& shape, const ArtPaint& paint, const Box& box,
          float outline_scale = 1) {
  pic.Fill([&](float x, float y) { return shape(x, y) - BrushWidth(x, y) * outline_scale; },
           COL_OUTLINE, box.x0, box.y0, box.x1, box.y1);
  pic.Fill(shape, paint, box.x0, box.y0, box.x1, box.y1);
}

/// Catmull-Rom points through `pts` (x, y pairs), `per` samples per span.
std::vector<float> Spline(const std::vector<float>& pts, int per) {
  std::vector<float> out;
  const int n = static_cast<int>(pts.size() / 2);
  const auto at = [&](int i, int c) {
    return pts[static_cast<size_t>(2 * std::clamp(i, 0, n - 1) + c)];
  };
  for (int i = 0; i < n - 1; ++i) {
    for (int s = 0; s < per; ++s) {
      const float t = static_cast<float>(s) / static_cast<float>(per);
      for (int c = 0; c < 2; ++c) {
        const float p0 = at(i - 1, c), p1 = at(i, c), p2 = at(i + 1, c), p3 = at(i + 2, c);
        out.push_back(0.5f * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t +
                              (-p0 + 3 * p1 - 3 * p2 + p3) * t * t * t));
      }
    }
  }
  out.push_back(pts[pts.size() - 2]);
  out.push_back(pts.back());
  return out;
}

/// A tapered rope along a polyline, radius r0 at its start and r1 at its end.
ArtShape Rope(std::vector<float> line, float r0, float r1) {
  return [line = std::move(line), r0, r1](float x, float y) {
    const size_t n = line.size() / 2;
    float best = 1e9f;
    for (size_t i = 0; i + 1 < n; ++i) {
      const float ta = static_cast<float>(i) / static_cast<float>(n - 1);
      const float tb = static_cast<float>(i + 1) / static_cast<float>(n - 1);
      best = std::min(best, SdCapsule(x, y, line[2 * i], line[2 * i + 1], line[2 * i + 2],
                                      line[2 * i + 3], r0 + (r1 - r0) * ta, r0 + (r1 - r0) * tb));
    }
    return best;
  };
}

// --- the title lettering ------------------------------------------------------------------------

// Letter design units: x-height 78, cap height 120, strokes 30 wide. Baseline at y = 0.
constexpr float GLYPH_X = 78, GLYPH_CAP = 120, GLYPH_R = 15;

float Ring(float x, float y, float cx, float cy, float rx, float ry) {
  return std::abs(SdEllipse(x, y, cx, cy, rx, ry)) - GLYPH_R;
}

float Stem(float x, float y, float cx, float top) {
  return SdCapsule(x, y, cx, top + GLYPH_R, cx, -GLYPH_R, GLYPH_R, GLYPH_R);
}

struct Glyph {
  ArtShape shape;  ///< in design units
  float advance;
};

std::vector<Glyph> TitleGlyphs() {
  const float bowl_cy = -GLYPH_X / 2, bowl_r = GLYPH_X / 2 - GLYPH_R + 2;
  std::vector<Glyph> g;
  g.push_back({[](float x, float y) {  // Q
                 return std::min(Ring(x, y, 58, -GLYPH_CAP / 2, 44, GLYPH_CAP / 2 - GLYPH_R),
                                 SdCapsule(x, y, 70, -24, 112, 14, GLYPH_R, GLYPH_R * 0.85f));
               },
               122});
  g.push_back({[=](float x, float y) {  // u
                 const float bowl = std::max(Ring(x, y, 40, bowl_cy, bowl_r, bowl_r), bowl_cy - y);
                 const float left = SdCapsule(x, y, 40 - bowl_r, -GLYPH_X + GLYPH_R, 40 - bowl_r,
                                              bowl_cy, GLYPH_R, GLYPH_R);
                 return std::min({bowl, left, Stem(x, y, 40 + bowl_r, -GLYPH_X)});
               },
               82});
  g.push_back({[=](float x, float y) { return Ring(x, y, 40, bowl_cy, bowl_r, bowl_r); }, 82});
  const auto b = [=](float x, float y) {
    return std::min(Stem(x, y, GLYPH_R, -GLYPH_CAP), Ring(x, y, 42, bowl_cy, bowl_r, bowl_r));
  };
  g.push_back({b, 84});
  g.push_back({b, 84});
  g.push_back({[](float x, float y) { return Stem(x, y, GLYPH_R, -GLYPH_CAP); }, 34});
  g.push_back({[=](float x, float y) {  // e: a ring open at the lower right, crossed by a bar
                 const float far = 200;
                 const float gap = SdPolygon(
                     x, y,
                     {40, bowl_cy, 40 + far * std::cos(0.2f), bowl_cy + far * std::sin(0.2f),
                      40 + far * std::cos(0.95f), bowl_cy + far * std::sin(0.95f)});
                 const float ring = std::max(Ring(x, y, 40, bowl_cy, bowl_r, bowl_r), -gap);
                 const float bar = SdCapsule(x, y, 40 - bowl_r, bowl_cy, 40 + bowl_r, bowl_cy,
                                             GLYPH_R * 0.8f, GLYPH_R * 0.8f);
                 return std::min(ring, bar);
               },
               82});
  return g;
}

void DrawTitleLetters(ArtPicture& pic) {
  const std::vector<Glyph> glyphs = TitleGlyphs();
  const float scale = 0.80f, left = 30, baseline = 132;
  const float tilt[7] = {-0.10f, 0.07f, -0.05f, 0.08f, -0.06f, 0.05f, -0.08f};
  const float bounce[7] = {0, -6, 4, -5, 3, -7, 2};
  float pen = left;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const Glyph& glyph = glyphs[i];
    const float px = pen + glyph.advance * scale / 2,
                py = baseline + bounce[i] - GLYPH_X * scale / 2;
    const float c = std::cos(tilt[i]), s = std::sin(tilt[i]);
    // World to design units: undo the turn about the letter's middle, then the scale.
    const ArtShape shape = [&, px, py, c, s](float x, float y) {
      const float dx = x - px, dy = y - py;
      const float lx = (dx * c + dy * s) / scale + glyph.advance / 2;
      const float ly = (-dx * s + dy * c) / scale - GLYPH_X / 2;
      return glyph.shape(lx, ly) * scale;
    };
    const Box box{static_cast<int>(pen) - 30, 0, static_cast<int>(pen + glyph.advance * scale) + 40,
                  200};
    const float edge = 6.5f;
    pic.Fill([&](float x, float y) { return shape(x - 7, y - 8) - edge; }, COL_LETTER_SHADOW,
             box.x0, box.y0, box.x1, box.y1);
    pic.Fill([&](float x, float y) { return shape(x, y) - edge; }, COL_LETTER_EDGE, box.x0, box.y0,
             box.x1, box.y1);
    const ArtPaint paint = [&](float x, float y, float) {
      const float t = std::clamp((y - 30) / 110.0f, 0.0f, 1.0f);
      ArtColor col = ArtMix(COL_LETTER_TOP, COL_LETTER_BOTTOM, t);
      // A glint along the upper-left inner edge, as if the letters were glossy.
      const float inner = shape(x - 5, y - 5);
      if (inner > -3.5f)
        col = ArtMix(col, COL_LETTER_SHINE, std::clamp((inner + 3.5f) / 2.5f, 0.0f, 0.8f));
      return col;
    };
    pic.Fill(shape, paint, box.x0, box.y0, box.x1, box.y1);
    pen += glyph.advance * scale + 8;
  }
}

// --- the rat ------------------------------------------------------------------------------------

void DrawRat(ArtPicture& pic) {
  // Soft shadow on the ground under the feet, the tail and the bomb.
  pic.Fill([](float x, float y) { return SdEllipse(x, y, 290, 604, 230, 20); }, COL_FIELD_SHADOW,
           40, 570, 540, 640, 0.55f);

  // Tail: from behind the rump, along the ground to the left, curling up into a loop.
  const std::vector<float> tail = Spline({200, 560, 150, 592, 95,  603, 52,  590, 30,  556, 42,
                                          520, 76,  506, 104, 524, 102, 552, 80,  562, 66,  546},
                                         10);
  Part(pic, Rope(tail, 14, 5), Fur(ArtMix(COL_RAT, COL_OUTLINE, 0.08f), 100, 520, 70),
       {0, 470, 240, 640});

  // Body.
  const auto body = [](float x, float y) { return SdEllipse(x, y, 262, 448, 108, 132); };
  Part(pic, body, Fur(COL_RAT, 262, 448, 120), {130, 300, 400, 600});
  pic.Fill([](float x, float y) { return SdEllipse(x, y, 266, 468, 66, 92); },
           Fur(COL_RAT_LIGHT, 266, 468, 80), 190, 370, 340, 570);

  // Hind legs: long feet pointing out, their heels under round haunches.
  for (const float side : {-1.0f, 1.0f}) {
    const float fx = 262 + side * 112;
    Part(pic, [=](float x, float y) { return SdEllipse(x, y, fx, 598, 50, 16, side * -0.06f); },
         Fur(COL_RAT_LIGHT, fx, 598, 50),
         {static_cast<int>(fx) - 80, 560, static_cast<int>(fx) + 80, 630});
    // Four toes fanned round the front of the foot, each with its own edge.
    for (int toe = 0; toe < 4; ++toe) {
      const float a = (static_cast<float>(toe) - 1.5f) * 0.5f;
      const float tx = fx + side * (44 + 8 * std::cos(a)), ty = 598 + 15 * std::sin(a);
      Part(
          pic, [=](float x, float y) { return SdEllipse(x, y, tx, ty, 10, 7, a * side); },
          Fur(COL_RAT_LIGHT, tx, ty, 8),
          {static_cast<int>(tx) - 20, static_cast<int>(ty) - 20, static_cast<int>(tx) + 20,
           static_cast<int>(ty) + 20},
          0.5f);
    }
  }
  for (const float side : {-1.0f, 1.0f}) {
    const float hx = 262 + side * 80;
    Part(pic, [=](float x, float y) { return SdEllipse(x, y, hx, 538, 50, 58, side * 0.25f); },
         Fur(COL_RAT, hx, 538, 55),
         {static_cast<int>(hx) - 70, 470, static_cast<int>(hx) + 70, 610});
  }

  // Ears behind the head, with their light insides.
  for (const float side : {-1.0f, 1.0f}) {
    const float ex = 262 + side * 84;
    Part(pic, [=](float x, float y) { return SdEllipse(x, y, ex, 222, 54, 50, side * 0.3f); },
         Fur(COL_RAT, ex, 222, 50),
         {static_cast<int>(ex) - 70, 160, static_cast<int>(ex) + 70, 290});
    pic.Fill(
        [=](float x, float y) { return SdEllipse(x, y, ex + side * 2, 226, 36, 32, side * 0.3f); },
        Fur(COL_RAT_EAR, ex, 226, 30), static_cast<int>(ex) - 50, 180, static_cast<int>(ex) + 50,
        270);
  }

  // Head, muzzle and face.
  Part(pic, [](float x, float y) { return SdEllipse(x, y, 262, 292, 96, 80); },
       Fur(COL_RAT, 262, 292, 90), {150, 200, 380, 390});
  Part(
      pic, [](float x, float y) { return SdEllipse(x, y, 264, 322, 52, 34); },
      Fur(COL_RAT_LIGHT, 264, 322, 45), {200, 280, 330, 370}, 0.55f);
  // Rosy cheeks.
  for (const float side : {-1.0f, 1.0f}) {
    const float bx = 264 + side * 66;
    pic.Fill([=](float x, float y) { return SdEllipse(x, y, bx, 318, 17, 11); },
             ArtColor{236, 96, 140}, static_cast<int>(bx) - 22, 300, static_cast<int>(bx) + 22, 336,
             0.7f);
  }
  // Whiskers.
  for (const float side : {-1.0f, 1.0f}) {
    for (int k = 0; k < 3; ++k) {
      const float y0 = 318 + static_cast<float>(k) * 9, y1 = 300 + static_cast<float>(k) * 24;
      const float x0 = 264 + side * 36, x1 = 264 + side * 112;
      pic.Fill([=](float x, float y) { return SdCapsule(x, y, x0, y0, x1, y1, 1.4f, 0.7f); },
               COL_OUTLINE, std::min(x0, x1) - 4, 280, std::max(x0, x1) + 4, 380);
    }
  }
  // Nose with a shine.
  pic.Fill([](float x, float y) { return SdEllipse(x, y, 264, 302, 17, 12); }, COL_NOSE, 240, 285,
           290, 320);
  pic.Fill([](float x, float y) { return SdEllipse(x, y, 258, 297, 5, 3, -0.3f); }, COL_WHITE, 248,
           290, 270, 305, 0.8f);
  // A sly grin with two buck teeth.
  const auto grin = [](float x, float y) {
    const float arc = std::abs(SdCircle(x, y, 264, 300, 44)) - 2.2f;
    return std::max(arc, 328 - y);
  };
  pic.Fill(grin, COL_OUTLINE, 200, 320, 330, 360);
  Part(
      pic,
      [](float x, float y) {
        return SdPolygon(x, y, {252, 342, 276, 342, 275, 360, 253, 360});
      },
      [](float, float, float) { return COL_WHITE; }, {240, 335, 290, 370}, 0.45f);
  pic.Fill([](float x, float y) { return SdCapsule(x, y, 264, 343, 264, 358, 1, 1); }, COL_OUTLINE,
           258, 338, 270, 364);
  // Eyes glancing down at the bomb, under cheeky brows.
  for (const float side : {-1.0f, 1.0f}) {
    const float ex = 264 + side * 40;
    Part(
        pic, [=](float x, float y) { return SdEllipse(x, y, ex, 262, 19, 24); },
        [](float, float, float) { return COL_WHITE; },
        {static_cast<int>(ex) - 30, 230, static_cast<int>(ex) + 30, 295}, 0.6f);
    pic.Fill([=](float x, float y) { return SdCircle(x, y, ex + 8, 270, 11); }, COL_INK,
             static_cast<int>(ex) - 10, 250, static_cast<int>(ex) + 25, 290);
    pic.Fill([=](float x, float y) { return SdCircle(x, y, ex + 4, 265, 3.5f); }, COL_WHITE,
             static_cast<int>(ex) - 5, 255, static_cast<int>(ex) + 12, 275);
    const float inner = ex - side * 16, outer = ex + side * 20;
    pic.Fill(
        [=](float x, float y) {
          return SdCapsule(x, y, inner, side < 0 ? 226 : 222, outer, side < 0 ? 218 : 228, 4.5f, 3);
        },
        COL_OUTLINE, static_cast<int>(std::min(inner, outer)) - 8, 205,
        static_cast<int>(std::max(inner, outer)) + 8, 240);
  }
}

// --- the bomb in its arms -----------------------------------------------------------------------

constexpr float BOMB_X = 448, BOMB_Y = 472, BOMB_R = 78;

void DrawArms(ArtPicture& pic, bool paws_only) {
  struct Arm {
    float sx, sy, ex, ey, px, py;  // shoulder, elbow, paw
  };
  const Arm arms[2] = {{214, 396, 236, 488, 388, 522}, {318, 376, 352, 440, 388, 424}};
  for (const Arm& a : arms) {
    if (!paws_only) {
      const auto arm = [=](float x, float y) {
        return SdSmoothUnion(SdCapsule(x, y, a.sx, a.sy, a.ex, a.ey, 25, 20),
                             SdCapsule(x, y, a.ex, a.ey, a.px, a.py, 20, 16), 6);
      };
      Part(pic, arm, Fur(COL_RAT, a.ex, a.ey, 60), {180, 340, 420, 560});
      continue;
    }
    const auto paw = [=](float x, float y) {
      float d = SdEllipse(x, y, a.px, a.py, 20, 17, 0.4f);
      for (int f = 0; f < 3; ++f) {
        d = std::min(d, SdCircle(x, y, a.px + 17, a.py - 10 + static_cast<float>(f) * 10, 7));
      }
      return d;
    };
    Part(pic, paw, Fur(COL_RAT_LIGHT, a.px, a.py, 20),
         {static_cast<int>(a.px) - 40, static_cast<int>(a.py) - 40, static_cast<int>(a.px) + 50,
          static_cast<int>(a.py) + 40});
  }
}

void DrawBomb(ArtPicture& pic) {
  // Fuse holder at the upper right, turned to point away from the middle.
  const float cap_a = -0.85f;
  const float capx = BOMB_X + std::cos(cap_a) * (BOMB_R - 4),
              capy = BOMB_Y + std::sin(cap_a) * (BOMB_R - 4);
  // The fuse: a rope bending up from the holder to a burning tip.
  const std::vector<float> fuse = Spline(
      {capx + 10, capy - 12, capx + 24, capy - 34, capx + 14, capy - 56, capx - 2, capy - 66}, 8);
  Part(
      pic, Rope(fuse, 6, 4.5f),
      [](float x, float y, float d) {
        const float twist = 0.5f + 0.5f * std::sin((x + y) * 0.7f);
        return ArtMix(COL_FUSE, ArtMix(COL_FUSE, COL_OUTLINE, 0.6f),
                      twist * 0.6f + std::clamp(d + 3, 0.0f, 1.0f) * 0.2f);
      },
      {400, 300, 548, 420}, 0.5f);
  const float cx = std::cos(cap_a), sx = std::sin(cap_a);
  const auto cap = [=](float x, float y) {
    const float dx = x - capx, dy = y - capy;
    const float along = dx * cx + dy * sx, across = -dx * sx + dy * cx;
    return std::max(std::abs(along - 6) - 13, std::abs(across) - 18);
  };
  Part(
      pic, cap,
      [](float x, float, float) {
        return ArtMix(COL_CAP, COL_BOMB_SHINE, std::clamp((510 - x) / 40, 0.0f, 0.6f));
      },
      {440, 360, 548, 460}, 0.7f);

  // The ball, lit from the upper left.
  const auto ball = [](float x, float y) { return SdCircle(x, y, BOMB_X, BOMB_Y, BOMB_R); };
  Part(
      pic, ball,
      [](float x, float y, float d) {
        const float spot = std::hypot(x - (BOMB_X - 36), y - (BOMB_Y - 38));
        const float lit = std::exp(-spot * spot / (2 * 30.0f * 30.0f));
        const float rim = std::exp(std::min(0.0f, d) / 10.0f);
        ArtColor c = ArtMix(COL_BOMB, COL_BOMB_SHINE, lit * 0.55f);
        c = ArtMix(c, ArtColor{14, 14, 18}, rim * 0.5f);
        return c;
      },
      {360, 385, 540, 560}, 0.6f);
  // A window-shaped glint.
  pic.Fill(
      [](float x, float y) { return SdEllipse(x, y, BOMB_X - 44, BOMB_Y - 40, 14, 7, -0.75f); },
      COL_WHITE, 380, 410, 430, 455, 0.75f);

  // The grinning face: mean yellow eyes under a frown, and a wide grin full of white teeth.
  for (const float side : {-1.0f, 1.0f}) {
    const float ex = BOMB_X + 4 + side * 27, ey = BOMB_Y - 14;
    const auto eye = [=](float x, float y) {
      const float e = SdEllipse(x, y, ex, ey, 14, 16);
      // A slanted lid cuts the top off, lower towards the middle: a wicked look.
      const float lid = (ey - 4 - side * (x - ex) * 0.45f) - y;
      return std::max(e, lid);
    };
    pic.Fill(eye, COL_BOMB_EYE, static_cast<int>(ex) - 20, static_cast<int>(ey) - 22,
             static_cast<int>(ex) + 20, static_cast<int>(ey) + 20);
    pic.Fill([=](float x,
                 float y) { return std::max(SdCircle(x, y, ex - side * 3, ey + 5, 6), eye(x, y)); },
             COL_INK, static_cast<int>(ex) - 20, static_cast<int>(ey) - 22,
             static_cast<int>(ex) + 20, static_cast<int>(ey) + 20);
  }
  const auto mouth = [](float x, float y) {
    const float m = SdEllipse(x, y, BOMB_X + 4, BOMB_Y + 14, 50, 34);
    const float top = (BOMB_Y + 14 + (x - BOMB_X - 4) * (x - BOMB_X - 4) * -0.006f) - y;
    return std::max(m, top);
  };
  pic.Fill([&](float x, float y) { return mouth(x, y) - 3; }, ArtColor{10, 8, 10}, 380, 470, 520,
           560);
  pic.Fill(mouth, COL_WHITE, 380, 470, 520, 560);
  // Gaps between the teeth, and the line where the rows meet.
  pic.Fill(
      [&](float x, float y) {
        float d = std::abs(y - (BOMB_Y + 30 - (x - BOMB_X - 4) * (x - BOMB_X - 4) * 0.004f)) - 1.4f;
        for (int t = -3; t <= 3; ++t)
          d = std::min(d, std::abs(x - (BOMB_X + 4 + static_cast<float>(t) * 14)) - 1.3f);
        return std::max(d, mouth(x, y));
      },
      ArtColor{40, 36, 40}, 380, 470, 520, 560);

  // The burning tip of the fuse: a spiky flame with a white heart and a few flying sparks.
  const float fx = fuse[fuse.size() - 2] - 2, fy = fuse.back() - 4;
  const auto star = [=](float x, float y, float r_in, float r_out) {
    std::vector<float> pts;
    for (int k = 0; k < 18; ++k) {
      const float a = static_cast<float>(k) * TITLE_PI / 9 + 0.2f;
      const float r = (k % 2 == 0 ? r_out : r_in) * (k % 4 == 0 ? 1.0f : 0.8f);
      pts.push_back(fx + std::cos(a) * r);
      pts.push_back(fy + std::sin(a) * r);
    }
    return SdPolygon(x, y, pts);
  };
  const Box flame_box{static_cast<int>(fx) - 40, static_cast<int>(fy) - 40,
                      static_cast<int>(fx) + 40, static_cast<int>(fy) + 40};
  pic.Fill([&](float x, float y) { return star(x, y, 13, 28); }, COL_FLAME_OUT, flame_box.x0,
           flame_box.y0, flame_box.x1, flame_box.y1);
  pic.Fill([&](float x, float y) { return star(x, y, 9, 19); }, COL_FLAME_MID, flame_box.x0,
           flame_box.y0, flame_box.x1, flame_box.y1);
  pic.Fill([&](float x, float y) { return SdCircle(x, y, fx, fy, 6.5f); }, COL_WHITE, flame_box.x0,
           flame_box.y0, flame_box.x1, flame_box.y1);
  const float sparks[4][2] = {{-34, -10}, {-22, -30}, {4, -36}, {-38, 14}};
  for (const auto& s : sparks) {
    const float sx0 = fx + s[0], sy0 = fy + s[1];
    pic.Fill([=](float x, float y) { return SdCircle(x, y, sx0, sy0, 3); }, COL_FLAME_MID,
             static_cast<int>(sx0) - 6, static_cast<int>(sy0) - 6, static_cast<int>(sx0) + 6,
             static_cast<int>(sy0) + 6);
  }
}

}  // namespace

std::vector<std::uint8_t> DrawTitleRgb() {
  ArtPicture pic(TITLE_SIZE, TITLE_SIZE, COL_FIELD);
  DrawTitleLetters(pic);
  DrawRat(pic);
  DrawArms(pic, false);
  DrawBomb(pic);
  DrawArms(pic, true);
  return pic.ToRgb8();
}

std::vector<std::uint8_t> MakeTitleJpeg() {
  return EncodeJpeg(DrawTitleRgb(), TITLE_SIZE, TITLE_SIZE, TITLE_JPEG_QUALITY);
}
