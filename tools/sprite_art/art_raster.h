#pragma once
// Drawing primitives of the sprite art generator: a fixed-seed random source, value noise, a
// float colour picture with signed-distance shapes (for the anti-aliased title) and a palette
// picture with plain pixel shapes (for the 16-colour sprites and the GIF frames).

#include <cstdint>
#include <functional>
#include <vector>

/// A small xorshift generator: the same sequence on every machine for the same seed.
class ArtRng {
 public:
  explicit ArtRng(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  /// Next raw 64-bit value.
  std::uint64_t Next();
  /// Uniform in [0, 1).
  double Unit();
  /// Uniform integer in [lo, hi], both ends included.
  int Range(int lo, int hi);

 private:
  std::uint64_t state_;
};

/// Smooth value noise in [-1, 1], one lattice cell per unit of x and y; `seed` picks the field.
float ArtNoise(float x, float y, std::uint32_t seed);

/// A colour with 0..255 float channels.
struct ArtColor {
  float r = 0, g = 0, b = 0;
};

/// Linear blend: a at t = 0, b at t = 1.
ArtColor ArtMix(const ArtColor& a, const ArtColor& b, float t);

/// Signed distance in pixels from a point to a shape's edge: negative inside.
using ArtShape = std::function<float(float x, float y)>;
/// Colour of a shape at a point (lets a fill shade itself by position or by depth).
using ArtPaint = std::function<ArtColor(float x, float y, float distance)>;

// --- signed-distance shapes (exact or close enough for a one-pixel anti-aliased edge) ---------
float SdCircle(float x, float y, float cx, float cy, float r);
/// Ellipse with radii rx, ry, turned by `angle` radians (clockwise on screen, y down).
float SdEllipse(float x, float y, float cx, float cy, float rx, float ry, float angle = 0);
/// Segment from a to b with a radius that runs from ra at a to rb at b.
float SdCapsule(float x, float y, float ax, float ay, float bx, float by, float ra, float rb);
/// Closed polygon, points as x0, y0, x1, y1, ...
float SdPolygon(float x, float y, const std::vector<float>& points);
/// Union that blends the two shapes over `k` pixels (an organic joint).
float SdSmoothUnion(float a, float b, float k);

/// A colour picture to draw the title on.
class ArtPicture {
 public:
  ArtPicture(int width, int height, const ArtColor& fill);
  int Width() const { return width_; }
  int Height() const { return height_; }
  const ArtColor& At(int x, int y) const { return pixels_[static_cast<size_t>(y * width_ + x)]; }
  /// Paints `shape` inside the box [x0, x1) x [y0, y1), blending its one-pixel edge; `opacity`
  /// 0..1.
  void Fill(const ArtShape& shape, const ArtPaint& paint, int x0, int y0, int x1, int y1,
            float opacity = 1);
  /// Same with one colour.
  void Fill(const ArtShape& shape, const ArtColor& color, int x0, int y0, int x1, int y1,
            float opacity = 1);
  /// The picture as 8-bit RGB rows, top to bottom.
  std::vector<std::uint8_t> ToRgb8() const;

 private:
  int width_, height_;
  std::vector<ArtColor> pixels_;
};

/// A picture of palette indices.
struct ArtIndexed {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;

  ArtIndexed(int w, int h, std::uint8_t fill) : width(w), height(h), pixels(size_t(w * h), fill) {}
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  std::uint8_t Get(int x, int y) const { return pixels[size_t(y * width + x)]; }
  /// Sets one pixel; points outside are ignored.
  void Set(int x, int y, std::uint8_t c) {
    if (Inside(x, y)) pixels[size_t(y * width + x)] = c;
  }
};

/// Fills the pixels whose centres lie in the ellipse centred on (cx, cy), in pixel units.
void IdxEllipse(ArtIndexed& img, float cx, float cy, float rx, float ry, std::uint8_t c);
/// Fills the pixels whose centres lie inside `shape`.
void IdxFill(ArtIndexed& img, const ArtShape& shape, std::uint8_t c);
/// Fills the rectangle [x0, x1] x [y0, y1], both ends included.
void IdxRect(ArtIndexed& img, int x0, int y0, int x1, int y1, std::uint8_t c);
/// A one-pixel line between two pixel positions, both ends drawn.
void IdxLine(ArtIndexed& img, int x0, int y0, int x1, int y1, std::uint8_t c);
/// Fills the pixels whose centres lie in the polygon (points x0, y0, x1, y1, ...).
void IdxPolygon(ArtIndexed& img, const std::vector<float>& points, std::uint8_t c);
/// Turns every `background` pixel that touches (4-neighbour) a non-background pixel into `c`.
void IdxOutline(ArtIndexed& img, std::uint8_t background, std::uint8_t c);
