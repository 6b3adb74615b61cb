#pragma once
// The sound badge, the same picture on every front end: a white speaker on a dark rounded square,
// with two waves, or crossed out in red while muted. It is drawn in units of a 30 by 30 square
// through the few shapes a front end knows how to paint.

#include "platform/ui/overlay_layout.h"

/// A point, in the painter's pixels.
struct ShapePoint {
  float x = 0, y = 0;
};

/// What a front end paints shapes with, in its own pixels; colours with their alpha.
class ShapePainter {
 public:
  virtual ~ShapePainter() = default;
  /// Fills the rectangle (x, y, w, h) with its corners rounded by `radius`.
  virtual void RoundedRect(float x, float y, float w, float h, float radius, UiColour colour) = 0;
  /// Fills the convex quadrilateral a-b-c-d.
  virtual void Quad(ShapePoint a, ShapePoint b, ShapePoint c, ShapePoint d, UiColour colour) = 0;
  /// A straight stroke `width` wide from `from` to `to`, ends cut square.
  virtual void Line(ShapePoint from, ShapePoint to, float width, UiColour colour) = 0;
  /// A circular stroke `width` wide around `centre`, from angle `from` to `to` (radians, clockwise
  /// from the x axis as the y axis points down).
  virtual void Arc(ShapePoint centre, float radius, float from, float to, float width, UiColour colour) = 0;
};

/// Paints the badge into the square at (x, y) of `size` pixels: the speaker crossed out when
/// `muted`, else with its waves.
void PaintSpeakerBadge(ShapePainter& painter, float x, float y, float size, bool muted);
