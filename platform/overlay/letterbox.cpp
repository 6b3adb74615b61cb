#include "platform/overlay/letterbox.h"

#include <cstdint>

namespace {

/// Up to this many percent larger than the canvas, the window shows the canvas unscaled.
constexpr int LETTERBOX_SNAP_PERCENT = 3;

}  // namespace

CanvasView FitCanvasView(int canvas_w, int canvas_h, int window_w, int window_h, int output_w,
                         int output_h) {
  CanvasView view;
  view.canvas_w = canvas_w;
  view.canvas_h = canvas_h;
  view.window_w = window_w;
  view.window_h = window_h;
  view.output_w = output_w;
  view.output_h = output_h;
  view.x = view.y = view.w = view.h = 0;
  if (canvas_w <= 0 || canvas_h <= 0 || window_w <= 0 || window_h <= 0 || output_w <= 0 ||
      output_h <= 0) {
    return view;
  }
  const std::int64_t cw = canvas_w, ch = canvas_h, ow = output_w, oh = output_h;
  if (ow * ch <= oh * cw) {
    // Width-limited: bars above and below.
    view.w = output_w;
    view.h = static_cast<int>((ow * ch + cw / 2) / cw);
  } else {
    view.h = output_h;
    view.w = static_cast<int>((oh * cw + ch / 2) / ch);
  }
  // A window a little larger than the canvas (a window manager that rounds sizes) shows it 1:1
  // with thin bars rather than blurred by a scale a hair above one.
  if (view.w >= canvas_w && view.h >= canvas_h && std::int64_t{view.w} * 100 < cw * (100 + LETTERBOX_SNAP_PERCENT)) {
    view.w = canvas_w;
    view.h = canvas_h;
  }
  if (view.w > output_w) view.w = output_w;
  if (view.h > output_h) view.h = output_h;
  view.x = (output_w - view.w) / 2;
  view.y = (output_h - view.h) / 2;
  return view;
}

bool IsNaturalSize(const CanvasView& view) {
  return view.w == view.canvas_w && view.h == view.canvas_h;
}

void OutputPointFromWindow(const CanvasView& view, int wx, int wy, int& px, int& py) {
  px = view.window_w > 0 ? static_cast<int>(std::int64_t{wx} * view.output_w / view.window_w) : wx;
  py = view.window_h > 0 ? static_cast<int>(std::int64_t{wy} * view.output_h / view.window_h) : wy;
}

bool CanvasPointFromWindow(const CanvasView& view, int wx, int wy, int& cx, int& cy) {
  if (view.w <= 0 || view.h <= 0 || view.window_w <= 0 || view.window_h <= 0) return false;
  if (wx < 0 || wy < 0 || wx >= view.window_w || wy >= view.window_h) return false;
  int px = 0, py = 0;
  OutputPointFromWindow(view, wx, wy, px, py);
  if (px < view.x || py < view.y || px >= view.x + view.w || py >= view.y + view.h) return false;
  const std::int64_t x = (px - view.x) * view.canvas_w / view.w;
  const std::int64_t y = (py - view.y) * view.canvas_h / view.h;
  cx = static_cast<int>(x < view.canvas_w ? x : view.canvas_w - 1);
  cy = static_cast<int>(y < view.canvas_h ? y : view.canvas_h - 1);
  return true;
}
