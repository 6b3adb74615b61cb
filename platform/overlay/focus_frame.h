#pragma once
// The frame that marks where keys and a controller act: a theme button or the help label on the
// title screen, a cell of the field in a level. Drawn around its target, never over it, so the
// mouse or the bomb on a framed cell stays in sight; dark, bright, dark rings, so it shows on the
// grass, the sand, the snow and the lava alike.

#include "platform/overlay/letterbox.h"
#include "platform/overlay/overlay_painter.h"

/// What a frame surrounds, output pixels; empty (w or h 0) for no frame.
struct FocusTarget {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const FocusTarget&) const = default;
};

/// The bright ring's colour.
inline constexpr UiColour FOCUS_BRIGHT{255, 214, 10, 255};
/// The dark rings' colour.
inline constexpr UiColour FOCUS_DARK{0, 0, 0, 255};

/// Canvas rectangle (x, y, w, h), canvas pixels, in output pixels at `view`.
FocusTarget FocusTargetFromCanvas(const CanvasView& view, int x, int y, int w, int h);

/// The whole frame drawn around `target` at `view`'s scale, output pixels: `target` grown on every
/// side by the frame's width.
UiRect FocusFrameOuter(const CanvasView& view, const FocusTarget& target);

/// Paints the frame around `target`; nothing for an empty target.
void PaintFocusFrame(OverlayPainter& painter, const CanvasView& view, const FocusTarget& target);
