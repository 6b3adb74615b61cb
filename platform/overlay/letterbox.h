#pragma once
// Where the 640 by 640 canvas stands in a window of any size: scaled to fit with its aspect kept,
// centred, black bars around it. Pure arithmetic, no SDL, so the mapping of presses is testable.

/// The canvas's place in the window's drawable area.
struct CanvasView {
  int canvas_w = 640, canvas_h = 640;  ///< canvas size, canvas pixels
  int window_w = 640, window_h = 640;  ///< window size in window coordinates (what mouse events use)
  int output_w = 640, output_h = 640;  ///< drawable size in pixels (larger on high-density screens)
  int x = 0, y = 0, w = 640, h = 640;  ///< the canvas's rectangle, output pixels; the rest are bars
  bool operator==(const CanvasView&) const = default;
};

/// The largest rectangle of the canvas's aspect inside the output, centred; the canvas's own size
/// when that is less than 3% larger. A non-positive size anywhere gives an empty rectangle.
CanvasView FitCanvasView(int canvas_w, int canvas_h, int window_w, int window_h, int output_w,
                         int output_h);

/// True when the canvas is shown 1:1 (each canvas pixel is one output pixel).
bool IsNaturalSize(const CanvasView& view);

/// Window point (wx, wy) in output pixels (they differ from window coordinates on high-density
/// screens): what the overlay and the message box are laid out in. Unchanged for an empty window.
void OutputPointFromWindow(const CanvasView& view, int wx, int wy, int& px, int& py);
/// The canvas pixel under window point (wx, wy), window coordinates. False, and cx, cy unchanged,
/// for a point in the bars or outside the window.
bool CanvasPointFromWindow(const CanvasView& view, int wx, int wy, int& cx, int& cy);
