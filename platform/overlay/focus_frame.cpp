/*
 * Maps a canvas rectangle to output pixels and paints three nested rings outside it from filled
 * rectangles. Ring widths follow the view's scale. FocusFrameOuter adds up the same widths that
 * PaintFocusFrame draws, so a change to the rings must be made in both.
 */
#include "platform/overlay/focus_frame.h"

#include <algorithm>
#include <cmath>

namespace {

/// Output pixels per canvas pixel at `view`.
double Scale(const CanvasView& view) {
  return view.canvas_w > 0 ? static_cast<double>(view.w) / view.canvas_w : 1.0;
}

/// The dark rings' and the bright ring's widths at `view`, output pixels.
int DarkWidth(const CanvasView& view) { return std::max(1, static_cast<int>(std::lround(Scale(view)))); }
int BrightWidth(const CanvasView& view) { return std::max(2, static_cast<int>(std::lround(2 * Scale(view)))); }

/// A ring `width` wide just outside `inner`.
void Ring(OverlayPainter& painter, const UiRect& inner, int width, UiColour colour) {
  // The top and bottom strips span the outer width and take the corners; the sides cover only
  // inner's height, so no pixel is painted twice.
  const UiRect outer{inner.x - width, inner.y - width, inner.w + 2 * width, inner.h + 2 * width};
  painter.FillRect(UiRect{outer.x, outer.y, outer.w, width}, colour);
  painter.FillRect(UiRect{outer.x, inner.y + inner.h, outer.w, width}, colour);
  painter.FillRect(UiRect{outer.x, inner.y, width, inner.h}, colour);
  painter.FillRect(UiRect{inner.x + inner.w, inner.y, width, inner.h}, colour);
}

}  // namespace

FocusTarget FocusTargetFromCanvas(const CanvasView& view, int x, int y, int w, int h) {
  if (view.canvas_w <= 0 || view.canvas_h <= 0 || view.w <= 0 || view.h <= 0) return {};
  const auto ox = [&view](int cx) { return view.x + static_cast<int>(std::lround(static_cast<double>(cx) * view.w / view.canvas_w)); };
  const auto oy = [&view](int cy) { return view.y + static_cast<int>(std::lround(static_cast<double>(cy) * view.h / view.canvas_h)); };
  // Sizes are differences of rounded edges, so neighbouring cells share an edge: at scale 1.5 with
  // view.x 0, x 1 and w 1 run from 2 to 3.
  return FocusTarget{ox(x), oy(y), ox(x + w) - ox(x), oy(y + h) - oy(y)};
}

UiRect FocusFrameOuter(const CanvasView& view, const FocusTarget& target) {
  // At scale 2 the rings are 2, 4 and 2 wide, so each side grows by 8.
  const int grow = 2 * DarkWidth(view) + BrightWidth(view);
  return UiRect{target.x - grow, target.y - grow, target.w + 2 * grow, target.h + 2 * grow};
}

void PaintFocusFrame(OverlayPainter& painter, const CanvasView& view, const FocusTarget& target) {
  if (target.w <= 0 || target.h <= 0) return;
  const int dark = DarkWidth(view);
  const int bright = BrightWidth(view);
  UiRect ring{target.x, target.y, target.w, target.h};
  Ring(painter, ring, dark, FOCUS_DARK);
  ring = UiRect{ring.x - dark, ring.y - dark, ring.w + 2 * dark, ring.h + 2 * dark};
  Ring(painter, ring, bright, FOCUS_BRIGHT);
  ring = UiRect{ring.x - bright, ring.y - bright, ring.w + 2 * bright, ring.h + 2 * bright};
  Ring(painter, ring, dark, FOCUS_DARK);
}
