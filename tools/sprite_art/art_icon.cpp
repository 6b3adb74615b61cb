// The game's icon: the pink mouse's head peeking over its black bomb, the fuse burning, on a
// rounded green tile like the title's field. Drawn anew for each size with anti-aliased distance
// shapes; outlines never get thinner than one pixel, and the small details (glints, whiskers,
// paws) only appear where there are pixels enough for them, so the 16-pixel icon stays a clear
// green tile with a pink head with two ears and a black ball.

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/sprite_art/art_formats.h"
#include "tools/sprite_art/art_raster.h"
#include "tools/sprite_art/sprite_art.h"

namespace {

/// Shapes are laid out on a 256 by 256 grid and scaled to the icon's size.
constexpr float ICON_GRID = 256;

const ArtColor ICON_FIELD = {79, 204, 87};
const ArtColor ICON_FIELD_DARK = {44, 150, 58};
const ArtColor ICON_FIELD_RIM = {24, 92, 34};
const ArtColor ICON_RAT = {214, 101, 147};
const ArtColor ICON_RAT_EAR = {244, 168, 198};
const ArtColor ICON_OUTLINE = {92, 44, 30};
const ArtColor ICON_NOSE = {150, 38, 78};
const ArtColor ICON_INK = {22, 18, 20};
const ArtColor ICON_WHITE = {255, 255, 255};
const ArtColor ICON_BOMB = {34, 34, 42};
const ArtColor ICON_BOMB_SHINE = {118, 120, 140};
const ArtColor ICON_CAP = {120, 120, 132};
const ArtColor ICON_FUSE = {176, 132, 78};
const ArtColor ICON_FLAME_OUT = {240, 90, 20};
const ArtColor ICON_FLAME_MID = {255, 214, 40};

/// An RGBA picture with straight alpha, painted in grid units. The grid fills the picture, or at
/// `grid_scale` below 1 a smaller square in its middle (the margin stays paintable: grid units
/// there are below 0 or past ICON_GRID).
class IconPicture {
 public:
  explicit IconPicture(int size, float grid_scale = 1)
      : size_(size), px_per_unit_(static_cast<float>(size) / ICON_GRID * grid_scale),
        origin_(static_cast<float>(size) * (1 - grid_scale) / 2),
        rgb_(static_cast<size_t>(size * size)), alpha_(rgb_.size(), 0.0f) {}

  /// Grid units that make `pixels` pixels at this size.
  float Units(float pixels) const { return pixels / px_per_unit_; }
  /// At least `units`, and never less than one pixel.
  float Stroke(float units) const { return std::max(units, Units(1)); }
  int Size() const { return size_; }

  /// Lays `paint` over the picture inside `shape` (distance in grid units), edges blended over one
  /// pixel; `opacity` 0..1.
  void Fill(const ArtShape& shape, const ArtPaint& paint, float opacity = 1) {
    for (int y = 0; y < size_; ++y) {
      for (int x = 0; x < size_; ++x) {
        const float gx = (static_cast<float>(x) + 0.5f - origin_) / px_per_unit_;
        const float gy = (static_cast<float>(y) + 0.5f - origin_) / px_per_unit_;
        const float d = shape(gx, gy);
        const float cover = std::clamp(0.5f - d * px_per_unit_, 0.0f, 1.0f) * opacity;
        if (cover <= 0) continue;
        const size_t i = static_cast<size_t>(y * size_ + x);
        const ArtColor c = paint(gx, gy, d);
        const float a = cover + alpha_[i] * (1 - cover);
        rgb_[i] = ArtColor{(c.r * cover + rgb_[i].r * alpha_[i] * (1 - cover)) / a,
                           (c.g * cover + rgb_[i].g * alpha_[i] * (1 - cover)) / a,
                           (c.b * cover + rgb_[i].b * alpha_[i] * (1 - cover)) / a};
        alpha_[i] = a;
      }
    }
  }
  void Fill(const ArtShape& shape, const ArtColor& colour, float opacity = 1) {
    Fill(shape, [colour](float, float, float) { return colour; }, opacity);
  }
  /// `shape` with an outline `width` grid units wide around it, then its fill.
  void Outlined(const ArtShape& shape, const ArtColor& outline, float width, const ArtPaint& paint) {
    Fill([&](float x, float y) { return shape(x, y) - width; }, outline);
    Fill(shape, paint);
  }

  std::vector<std::uint8_t> ToRgba8() const {
    std::vector<std::uint8_t> out;
    out.reserve(rgb_.size() * 4);
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
    for (size_t i = 0; i < rgb_.size(); ++i) {
      const bool clear = byte(alpha_[i] * 255) == 0;  // fully clear pixels carry no colour
      out.push_back(clear ? 0 : byte(rgb_[i].r));
      out.push_back(clear ? 0 : byte(rgb_[i].g));
      out.push_back(clear ? 0 : byte(rgb_[i].b));
      out.push_back(byte(alpha_[i] * 255));
    }
    return out;
  }

 private:
  int size_;
  float px_per_unit_;
  float origin_;  ///< pixels from the picture's left and top edges to the grid's
  std::vector<ArtColor> rgb_;
  std::vector<float> alpha_;
};

/// A rounded square from `lo` to `hi` on both axes, corners of radius `r`.
float SdRoundedSquare(float x, float y, float lo, float hi, float r) {
  const float c = (lo + hi) / 2, half = (hi - lo) / 2 - r;
  const float qx = std::abs(x - c) - half, qy = std::abs(y - c) - half;
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

ArtPaint Flat(const ArtColor& c) {
  return [c](float, float, float) { return c; };
}

ArtColor FieldShade(float, float y, float) {
  return ArtMix(ICON_FIELD, ICON_FIELD_DARK, std::clamp((y - 40) / 200, 0.0f, 1.0f));
}

void DrawTile(IconPicture& pic) {
  const auto tile = [](float x, float y) { return SdRoundedSquare(x, y, 10, 246, 46); };
  pic.Outlined(tile, ICON_FIELD_RIM, pic.Stroke(6), FieldShade);
}

/// The field's green over the whole picture, margin included: a maskable icon has no clear pixel.
void DrawFullField(IconPicture& pic) {
  pic.Fill([](float, float) { return -1e6f; }, FieldShade);
}

constexpr float BOMB_X = 158, BOMB_Y = 166, BOMB_R = 66;

void DrawBomb(IconPicture& pic) {
  const float cap_a = -0.85f;
  const float capx = BOMB_X + std::cos(cap_a) * (BOMB_R - 2), capy = BOMB_Y + std::sin(cap_a) * (BOMB_R - 2);
  const float tipx = 212, tipy = 50;
  // The fuse bends up from the holder to the flame.
  const auto fuse = [=](float x, float y) {
    return std::min(SdCapsule(x, y, capx + 4, capy - 6, capx + 18, capy - 34, 5, 5),
                    SdCapsule(x, y, capx + 18, capy - 34, tipx, tipy, 5, 4));
  };
  pic.Outlined(fuse, ICON_OUTLINE, pic.Stroke(3), Flat(ICON_FUSE));
  const float ca = std::cos(cap_a), sa = std::sin(cap_a);
  const auto cap = [=](float x, float y) {
    const float dx = x - capx, dy = y - capy;
    const float along = dx * ca + dy * sa, across = -dx * sa + dy * ca;
    return std::max(std::abs(along - 2) - 12, std::abs(across) - 17);
  };
  pic.Outlined(cap, ICON_INK, pic.Stroke(4), Flat(ICON_CAP));
  const auto ball = [](float x, float y) { return SdCircle(x, y, BOMB_X, BOMB_Y, BOMB_R); };
  pic.Outlined(ball, ICON_INK, pic.Stroke(4), [](float x, float y, float) {
    const float spot = std::hypot(x - (BOMB_X - 26), y - (BOMB_Y - 28));
    return ArtMix(ICON_BOMB, ICON_BOMB_SHINE, 0.6f * std::exp(-spot * spot / (2 * 26.0f * 26.0f)));
  });
  if (pic.Size() >= 32) {
    pic.Fill([](float x, float y) { return SdEllipse(x, y, BOMB_X - 32, BOMB_Y - 30, 13, 7, -0.75f); }, ICON_WHITE, 0.8f);
  }
  // The flame: an orange star with a yellow heart.
  const auto star = [=](float x, float y) {
    const float a = std::atan2(y - tipy, x - tipx);
    const float r = 24 + 9 * std::cos(8 * a);
    return std::hypot(x - tipx, y - tipy) - r;
  };
  pic.Fill(star, ICON_FLAME_OUT);
  pic.Fill([=](float x, float y) { return SdCircle(x, y, tipx, tipy, 13); }, ICON_FLAME_MID);
}

void DrawMouse(IconPicture& pic) {
  const float outline = pic.Stroke(6);
  const auto ears = [](float x, float y) { return std::min(SdCircle(x, y, 46, 60, 34), SdCircle(x, y, 128, 46, 34)); };
  const auto face = [](float x, float y) { return SdEllipse(x, y, 88, 114, 62, 54, 0.12f); };
  const auto head = [&](float x, float y) { return SdSmoothUnion(ears(x, y), face(x, y), 6); };
  pic.Fill([&](float x, float y) { return head(x, y) - outline; }, ICON_OUTLINE);
  pic.Fill(ears, ICON_RAT);
  pic.Fill([](float x, float y) { return std::min(SdCircle(x, y, 48, 62, 20), SdCircle(x, y, 126, 48, 20)); },
           ICON_RAT_EAR);
  // The face over the ears' lower edge, with its own outline where it meets them.
  pic.Fill([&](float x, float y) { return face(x, y) - outline * 0.6f; }, ICON_OUTLINE);
  pic.Fill(face, [](float x, float y, float) {
    return ArtMix(ICON_RAT, ICON_RAT_EAR, std::clamp((118 - x - y * 0.3f) / 160, 0.0f, 0.35f));
  });

  // Eyes glancing at the bomb, and the nose.
  // Never under about a pixel and a half across, so both eyes show at 16 pixels.
  const float eye_rx = std::max(10.0f, pic.Units(0.8f)), eye_ry = std::max(12.0f, pic.Units(0.8f));
  for (const float ex : {72.0f, 116.0f}) {
    pic.Fill([=](float x, float y) { return SdEllipse(x, y, ex, 104, eye_rx, eye_ry); }, ICON_INK);
    if (pic.Size() >= 48) pic.Fill([=](float x, float y) { return SdCircle(x, y, ex + 3, 101, 3.5f); }, ICON_WHITE);
  }
  pic.Fill([](float x, float y) { return SdEllipse(x, y, 94, 136, 11, 9); }, ICON_NOSE);
  if (pic.Size() >= 64) {
    const float w = pic.Stroke(1.6f);
    for (const float side : {-1.0f, 1.0f}) {
      for (const float dy : {-6.0f, 4.0f}) {
        pic.Fill([=](float x, float y) {
          return SdCapsule(x, y, 94 + side * 16, 138 + dy * 0.3f, 94 + side * 52, 134 + dy * 1.8f, w, w);
        }, ICON_INK, 0.85f);
      }
    }
  }
  // The paws on the bomb.
  if (pic.Size() >= 32) {
    for (const auto& [px, py] : {std::pair{110.0f, 176.0f}, std::pair{120.0f, 212.0f}}) {
      pic.Outlined([=](float x, float y) { return SdEllipse(x, y, px, py, 16, 13, 0.3f); }, ICON_OUTLINE,
                   pic.Stroke(5), Flat(ICON_RAT_EAR));
    }
  }
}

}  // namespace

std::vector<std::uint8_t> DrawIconRgba(int size) {
  IconPicture pic(size);
  DrawTile(pic);
  DrawBomb(pic);
  DrawMouse(pic);
  return pic.ToRgba8();
}

std::vector<std::uint8_t> MakeIconPng(int size) { return EncodePng(DrawIconRgba(size), size, size); }

std::vector<std::uint8_t> MakeIconIco() {
  // Large pictures as PNG (a 256-pixel one unpacked would be a quarter of a megabyte), the small
  // ones Windows draws in lists and title bars unpacked.
  std::vector<ArtIcoImage> images;
  for (const int size : ICON_SIZES) {
    if (size <= ICON_ICO_MOST_UNPACKED) {
      images.push_back({size, DrawIconRgba(size), {}});
    } else {
      images.push_back({size, {}, MakeIconPng(size)});
    }
  }
  return EncodeIco(images);
}

std::vector<std::uint8_t> MakeMaskableIconPng(int size) {
  // The mouse and the bomb reach about 148 grid units from the middle (the flame and the left
  // ear); the safe circle's radius is 0.4 of the picture, 102.4 units at full scale.
  IconPicture pic(size, 0.68f);
  DrawFullField(pic);
  DrawBomb(pic);
  DrawMouse(pic);
  return EncodePng(pic.ToRgba8(), size, size);
}

std::vector<std::uint8_t> MakeTouchIconPng(int size) {
  // iOS rounds the corners by itself, about a fifth of the side: drawn at 0.8 the mouse and the
  // bomb reach 118 grid units from the middle, inside the edges and clear of the corners' cut.
  IconPicture pic(size, 0.8f);
  DrawFullField(pic);
  DrawBomb(pic);
  DrawMouse(pic);
  return EncodePng(pic.ToRgba8(), size, size);
}
