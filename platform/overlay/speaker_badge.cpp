/*
 * Draws the badge from fixed coordinates in badge units, scaled to the wanted square; the plate
 * goes first because later shapes blend over it.
 */
#include "platform/overlay/speaker_badge.h"

#include <algorithm>
#include <numbers>

void PaintSpeakerBadge(ShapePainter& painter, float x, float y, float size, bool muted) {
  const float s = size / BADGE_UNITS;
  const auto at = [x, y, s](float u, float v) { return ShapePoint{x + u * s, y + v * s}; };
  painter.RoundedRect(x, y, size, size, BADGE_RADIUS * s, BADGE_FACE);
  // The speaker: a box, and its cone opening to the right.
  painter.Quad(at(6, 12), at(11, 12), at(11, 18), at(6, 18), BADGE_WHITE);
  painter.Quad(at(11, 12), at(17, 6), at(17, 24), at(11, 18), BADGE_WHITE);
  // The floor takes over below about 20 pixels of size; at 30 the stroke is 2.2.
  const float stroke = std::max(1.5f, 2.2f * s);
  if (muted) {
    painter.Line(at(19.5f, 11), at(26.5f, 19), stroke, BADGE_CROSS);
    painter.Line(at(19.5f, 19), at(26.5f, 11), stroke, BADGE_CROSS);
  } else {
    // The arcs run from -45 to 45 degrees, so the waves open rightwards.
    const float quarter = std::numbers::pi_v<float> / 4;
    painter.Arc(at(16, 15), 5 * s, -quarter, quarter, stroke, BADGE_WHITE);
    painter.Arc(at(16, 15), 9.5f * s, -quarter, quarter, stroke, BADGE_WHITE);
  }
}
