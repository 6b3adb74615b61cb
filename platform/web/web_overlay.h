#pragma once
// The page's overlay: a canvas of its own over the field, in device pixels, that keeps its pixels
// between frames. platform/ui draws the overlay (overlay_draw.h); this file paints it with Canvas
// 2D in the built-in font (web_library.js) and draws it again only when what it shows changed.

#include <string>

#include "platform/ui/letterbox.h"
#include "platform/ui/overlay_draw.h"
#include "platform/ui/overlay_painter.h"

/// Canvas 2D on the page's overlay as an OverlayPainter, device pixels.
class WebOverlayPainter final : public OverlayPainter {
 public:
  UiRect Measure(const std::string& text, const TextStyle& style) override;
  void Text(const PlacedText& text) override;
  void FillRect(const UiRect& r, UiColour colour) override;
  void RoundedRect(float x, float y, float w, float h, float radius, UiColour colour) override;
  void Quad(ShapePoint a, ShapePoint b, ShapePoint c, ShapePoint d, UiColour colour) override;
  void Line(ShapePoint from, ShapePoint to, float width, UiColour colour) override;
  void Arc(ShapePoint centre, float radius, float from, float to, float width, UiColour colour) override;
};

class WebOverlay {
 public:
  /// Clears the overlay, sizes it to the page and draws `scene` over the field at `view`; nothing
  /// when it shows that already (most frames move mice, not figures).
  void Draw(const CanvasView& view, const OverlayScene& scene);
  /// The next Draw draws in any case (a font arrived).
  void Forget() { shown_ = false; }

  /// As last drawn, device pixels (empty when it did not show): the status strip, the help panel.
  UiRect StatusStrip() const { return drawn_.strip; }
  UiRect HelpPanel() const { return drawn_.help_panel; }

 private:
  WebOverlayPainter painter_;
  bool shown_ = false;  ///< the overlay shows scene_ over view_
  CanvasView view_;
  OverlayScene scene_;
  OverlayDrawn drawn_;
};
