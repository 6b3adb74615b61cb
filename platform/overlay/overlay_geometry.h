#pragma once
// The overlay's rectangles and points. Everything the overlay lays out and paints is in output
// pixels: the pixels of the window (or of the page's canvas element), after the game's canvas has
// been scaled and letterboxed into it (letterbox.h). Other spaces keep types of their own: the
// canvas's FieldRect (platform/canvas/frame_plan.h, canvas pixels) and the page's CssRect
// (platform/web/page_buttons.h, CSS pixels).

/// A rectangle in output pixels: top-left corner (x, y) from the output's top-left, w wide, h high.
struct UiRect {
  int x = 0, y = 0, w = 0, h = 0;
};

/// A point in output pixels, with fractions (the painter's shapes are drawn between pixels).
struct ShapePoint {
  float x = 0, y = 0;
};
