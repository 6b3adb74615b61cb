#include "platform/loop/pointer_scale.h"

#include <algorithm>
#include <cmath>

PointerSize ScalePointer(const PointerSize& picture, double scale) {
  if (!(scale > 0) || picture.w <= 0 || picture.h <= 0) return picture;
  PointerSize out;
  out.w = std::max(1, static_cast<int>(std::lround(picture.w * scale)));
  out.h = std::max(1, static_cast<int>(std::lround(picture.h * scale)));
  if (out.w == picture.w && out.h == picture.h) return picture;
  // The hot spot keeps its place in the picture: the picture then stands where it stood, in
  // canvas pixels, around the point the pointer names (top-left stays top-left).
  const double sx = static_cast<double>(out.w) / picture.w;
  const double sy = static_cast<double>(out.h) / picture.h;
  out.hot_x = std::clamp(static_cast<int>(std::lround(picture.hot_x * sx)), 0, out.w - 1);
  out.hot_y = std::clamp(static_cast<int>(std::lround(picture.hot_y * sy)), 0, out.h - 1);
  return out;
}
