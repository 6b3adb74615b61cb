/*
 * Turns shapes given as signed distances into pixels, for two kinds of picture. For the float
 * picture, Fill asks a shape for its distance at each pixel centre, turns that into coverage and
 * mixes the paint over what is already there, so later fills cover earlier ones; ToRgb8 rounds to
 * bytes at the end. The palette functions make a yes-or-no choice per pixel instead and write
 * through Set, which drops points outside the picture. The random source keeps its state between
 * calls, while the noise and distance functions depend on their arguments alone.
 */
#include "tools/sprite_art/art_raster.h"

#include <algorithm>
#include <cmath>

// The state must never be 0, which these shifts would keep at 0 for good; the constructor replaces
// a zero seed, and no step turns a nonzero state into 0.
std::uint64_t ArtRng::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 7;
  state_ ^= state_ << 17;
  return state_;
}

double ArtRng::Unit() {
  // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the largest
  // result stays just below 1.
  return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

int ArtRng::Range(int lo, int hi) {
  // Needs hi >= lo: 3 and 5 give a span of 3, remainders 0 to 2 and results 3 to 5. With hi = lo -
  // 1 the modulo would divide by zero.
  const auto span = static_cast<std::uint64_t>(hi - lo + 1);
  return lo + static_cast<int>(Next() % span);
}

namespace {

// Hashes a lattice corner in unsigned arithmetic, so negative coordinates and overflow wrap in a
// defined way.
float LatticeValue(int ix, int iy, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(ix) * 0x8DA6B343u ^
                    static_cast<std::uint32_t>(iy) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  // The low 16 bits, 0 to 65535, become 0 to 2 and then -1 to 1.
  return static_cast<float>(h & 0xFFFFu) / 32767.5f - 1.0f;
}

// The slope is 0 at both ends, which hides creases where noise cells meet.
float Smooth(float t) {
  return t * t * (3 - 2 * t);
}

float Clamp01(float v) {
  return std::min(1.0f, std::max(0.0f, v));
}

}  // namespace

float ArtNoise(float x, float y, std::uint32_t seed) {
  // Floor rather than a plain cast keeps cells even below zero: x = -0.25 falls in cell -1 at
  // fraction 0.75.
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const float tx = Smooth(x - fx), ty = Smooth(y - fy);
  const float a = LatticeValue(ix, iy, seed), b = LatticeValue(ix + 1, iy, seed);
  const float c = LatticeValue(ix, iy + 1, seed), d = LatticeValue(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

ArtColor ArtMix(const ArtColor& a, const ArtColor& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

float SdCircle(float x, float y, float cx, float cy, float r) {
  return std::hypot(x - cx, y - cy) - r;
}

float SdEllipse(float x, float y, float cx, float cy, float rx, float ry, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  const float dx = x - cx, dy = y - cy;
  const float px = dx * c + dy * s, py = -dx * s + dy * c;
  // Distance estimate k0 * (k0 - 1) / k1: exact on the edge, good to a pixel near it.
  const float k0 = std::hypot(px / rx, py / ry);
  // With radii 10 and 5, a point 12 along the long axis has k0 = 1.2 and k1 = 0.12, giving a
  // distance of 2.
  const float k1 = std::hypot(px / (rx * rx), py / (ry * ry));
  // At the centre k0 and k1 are both 0, so the division is replaced by the depth there.
  if (k1 < 1e-6f) return -std::min(rx, ry);
  return k0 * (k0 - 1) / k1;
}

float SdCapsule(float x, float y, float ax, float ay, float bx, float by, float ra, float rb) {
  const float px = x - ax, py = y - ay, ex = bx - ax, ey = by - ay;
  const float len2 = ex * ex + ey * ey;
  // Clamping t rounds off the ends; when both ends coincide, t = 0 leaves a circle of radius ra.
  const float t = len2 > 0 ? Clamp01((px * ex + py * ey) / len2) : 0;
  return std::hypot(px - ex * t, py - ey * t) - (ra + (rb - ra) * t);
}

float SdPolygon(float x, float y, const std::vector<float>& points) {
  const size_t n = points.size() / 2;
  float best = 1e30f;
  bool inside = false;
  // Starting j at the last point closes the polygon. Without points the loop is skipped and
  // everything counts as far outside.
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const float xi = points[2 * i], yi = points[2 * i + 1];
    const float xj = points[2 * j], yj = points[2 * j + 1];
    const float ex = xj - xi, ey = yj - yi, wx = x - xi, wy = y - yi;
    const float len2 = ex * ex + ey * ey;
    const float t = len2 > 0 ? Clamp01((wx * ex + wy * ey) / len2) : 0;
    best = std::min(best, std::hypot(wx - ex * t, wy - ey * t));
    // Even-odd test: each edge crossed to the right of the point flips `inside`, so winding
    // direction doesn't matter. The uneven comparison counts a shared corner once and rules out
    // level edges, whose division would be by zero.
    if ((yi > y) != (yj > y) && x < xi + (y - yi) * (xj - xi) / (yj - yi)) inside = !inside;
  }
  return inside ? -best : best;
}

float SdSmoothUnion(float a, float b, float k) {
  // Once a and b differ by k or more, the result is the plain minimum. Where they are equal the
  // joint swells by k / 4, so 1.5 for k = 6. k must not be 0.
  const float h = Clamp01(0.5f + 0.5f * (b - a) / k);
  return b + (a - b) * h - k * h * (1 - h);
}

ArtPicture::ArtPicture(int width, int height, const ArtColor& fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), fill) {}

void ArtPicture::Fill(const ArtShape& shape, const ArtPaint& paint, int x0, int y0, int x1, int y1,
                      float opacity) {
  x0 = std::max(0, x0);
  y0 = std::max(0, y0);
  x1 = std::min(width_, x1);
  y1 = std::min(height_, y1);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      const float d = shape(px, py);
      // The edge is one pixel wide: d = -0.5 is full cover, 0 is half, 0.5 is none. This holds
      // only if the shape measures in pixels.
      const float cover = Clamp01(0.5f - d) * opacity;
      if (cover <= 0) continue;
      ArtColor& dst = pixels_[static_cast<size_t>(y * width_ + x)];
      dst = ArtMix(dst, paint(px, py, d), cover);
    }
  }
}

void ArtPicture::Fill(const ArtShape& shape, const ArtColor& color, int x0, int y0, int x1, int y1,
                      float opacity) {
  Fill(
      shape, [&color](float, float, float) { return color; }, x0, y0, x1, y1, opacity);
}

std::vector<std::uint8_t> ArtPicture::ToRgb8() const {
  std::vector<std::uint8_t> out;
  out.reserve(pixels_.size() * 3);
  for (const ArtColor& c : pixels_) {
    for (const float v : {c.r, c.g, c.b}) {
      // Clamping comes before the cast, since a value past 255 would not fit the byte.
      out.push_back(static_cast<std::uint8_t>(std::lround(std::min(255.0f, std::max(0.0f, v)))));
    }
  }
  return out;
}

void IdxEllipse(ArtIndexed& img, float cx, float cy, float rx, float ry, std::uint8_t c) {
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f - cx) / rx;
      const float dy = (static_cast<float>(y) + 0.5f - cy) / ry;
      if (dx * dx + dy * dy <= 1.0f) img.Set(x, y, c);
    }
  }
}

void IdxFill(ArtIndexed& img, const ArtShape& shape, std::uint8_t c) {
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      // A centre exactly on the edge stays unpainted here, while IdxEllipse includes it.
      if (shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) < 0) img.Set(x, y, c);
    }
  }
}

void IdxRect(ArtIndexed& img, int x0, int y0, int x1, int y1, std::uint8_t c) {
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) img.Set(x, y, c);
  }
}

void IdxLine(ArtIndexed& img, int x0, int y0, int x1, int y1, std::uint8_t c) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  // dy is held negative, so err balances both axes. From (0, 0) to (3, 1) the pixels are (0, 0),
  // (1, 0), (2, 1) and (3, 1).
  int err = dx + dy;
  for (;;) {
    img.Set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    // Both tests use the error from before either step, so one pass can move diagonally.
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

void IdxPolygon(ArtIndexed& img, const std::vector<float>& points, std::uint8_t c) {
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      if (SdPolygon(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, points) < 0) {
        img.Set(x, y, c);
      }
    }
  }
}

void IdxOutline(ArtIndexed& img, std::uint8_t background, std::uint8_t c) {
  // Neighbours are read from a copy; otherwise freshly outlined pixels would count as shape and
  // the outline would spread.
  const ArtIndexed before = img;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      if (before.Get(x, y) != background) continue;
      const int nx[4] = {x - 1, x + 1, x, x};
      const int ny[4] = {y, y, y - 1, y + 1};
      for (int k = 0; k < 4; ++k) {
        // Inside must come first, because Get does not check bounds.
        if (before.Inside(nx[k], ny[k]) && before.Get(nx[k], ny[k]) != background) {
          img.Set(x, y, c);
          break;
        }
      }
    }
  }
}
