#pragma once
// What a backend draws the overlay with: a few fills, shapes and texts in its own output pixels.
// overlay_draw.h says what to draw; each backend (SDL's renderer, the page's Canvas 2D) says only
// how, so the pictures are the same everywhere by construction.

#include <string>
#include <string_view>

#include "platform/overlay/overlay_geometry.h"
#include "platform/overlay/overlay_style.h"

/// Measures texts in the front end's font.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  /// The size `text` takes drawn in `style`, output pixels; 0 by 0 when it cannot be drawn.
  virtual UiRect Measure(const std::string& text, const TextStyle& style) = 0;
  /// The width of one line of `text` in `style`, output pixels, as Measure gives it. The line
  /// breaker asks this for many pieces of a text (single characters, words): a front end whose
  /// Measure is costly (it draws the text) answers it more cheaply.
  virtual int Width(std::string_view text, const TextStyle& style) { return Measure(std::string(text), style).w; }
};

/// What a backend paints shapes with, in output pixels; colours with their alpha, blended over
/// what is there.
class ShapePainter {
 public:
  virtual ~ShapePainter() = default;
  /// Fills the rectangle (x, y, w, h) with its corners rounded by `radius` (at most half the
  /// shorter side; 0: square corners).
  virtual void RoundedRect(float x, float y, float w, float h, float radius, UiColour colour) = 0;
  /// Fills the convex quadrilateral a-b-c-d.
  virtual void Quad(ShapePoint a, ShapePoint b, ShapePoint c, ShapePoint d, UiColour colour) = 0;
  /// A straight stroke `width` wide from `from` to `to`, ends cut square.
  virtual void Line(ShapePoint from, ShapePoint to, float width, UiColour colour) = 0;
  /// A circular stroke `width` wide around `centre`, from angle `from` to `to` (radians, clockwise
  /// from the x axis as the y axis points down).
  virtual void Arc(ShapePoint centre, float radius, float from, float to, float width, UiColour colour) = 0;
};

/// The whole overlay's painter: the shapes, the texts measured in the backend's font, and two
/// more fills. Output pixels throughout.
class OverlayPainter : public ShapePainter, public TextMeasure {
 public:
  /// Fills the rectangle `r` with `colour`, blended by its alpha; nothing when `r` is empty.
  virtual void FillRect(const UiRect& r, UiColour colour) = 0;
  /// Draws `text` in its style into its rectangle: at its own size when the rectangle is what
  /// Measure gave, squeezed into it when smaller. Nothing for a text the font cannot draw.
  virtual void Text(const PlacedText& text) = 0;
  /// Draws `svg` (SVG elements in a 24 by 24 view box: a page button's picture) scaled into the
  /// square `at`; nothing where the backend has no such pictures (only a page has buttons).
  virtual void Picture(const std::string& svg, const UiRect& at) {
    (void)svg;
    (void)at;
  }
  /// A count that moves on whenever the fonts the texts are measured in change (a face of the
  /// built-in font arrives after a stand-in measured): sizes measured before are stale.
  virtual int FontsChanged() { return 0; }
};
