#pragma once
// The page's overlay: a canvas of its own over the field, in device pixels, that keeps its pixels
// between frames. platform/overlay draws the overlay (overlay_draw.h) and platform/loop decides
// when (front_loop.h); this file paints it with Canvas 2D in the built-in font (web_library.js).

#include <string>

#include "platform/overlay/letterbox.h"
#include "platform/overlay/overlay_draw.h"
#include "platform/overlay/overlay_painter.h"

/// Canvas 2D on the page's overlay as an OverlayPainter, device pixels.
class WebOverlayPainter final : public OverlayPainter {
 public:
  /// The next frame's overlay starts afresh.
  void Begin();
  /// The frame's overlay, if one was drawn since Begin, shows from here.
  void End();
  UiRect Measure(const std::string& text, const TextStyle& style) override;
  /// Faces of the built-in font loaded so far (until then the page's own fonts stand in).
  int FontsChanged() override;
  void Text(const PlacedText& text) override;
  void FillRect(const UiRect& r, UiColour colour) override;
  void RoundedRect(float x, float y, float w, float h, float radius, UiColour colour) override;
  void Quad(ShapePoint a, ShapePoint b, ShapePoint c, ShapePoint d, UiColour colour) override;
  void Line(ShapePoint from, ShapePoint to, float width, UiColour colour) override;
  void Arc(ShapePoint centre, float radius, float from, float to, float width, UiColour colour) override;
  void Picture(const std::string& svg, const UiRect& at) override;

 private:
  bool drawing_ = false;  ///< between Begin and End
};
