#include "platform/overlay/speaker_badge.h"

#include <algorithm>
#include <numbers>

namespace {

/// The badge is drawn in units of a square this many units wide.
constexpr float BADGE_UNITS = 30.0f;
constexpr float BADGE_RADIUS = 7.0f;
constexpr UiColour BADGE_FACE{0, 0, 0, 180};
constexpr UiColour BADGE_WHITE{255, 255, 255, 255};
constexpr UiColour BADGE_CROSS{238, 64, 54, 255};

}  // namespace

void PaintSpeakerBadge(ShapePainter& painter, float x, float y, float size, bool muted) {
  const float s = size / BADGE_UNITS;
  const auto at = [x, y, s](float u, float v) { return ShapePoint{x + u * s, y + v * s}; };
  painter.RoundedRect(x, y, size, size, BADGE_RADIUS * s, BADGE_FACE);
  // The speaker: a box, and its cone opening to the right.
  painter.Quad(at(6, 12), at(11, 12), at(11, 18), at(6, 18), BADGE_WHITE);
  painter.Quad(at(11, 12), at(17, 6), at(17, 24), at(11, 18), BADGE_WHITE);
  const float stroke = std::max(1.5f, 2.2f * s);
  if (muted) {
    painter.Line(at(19.5f, 11), at(26.5f, 19), stroke, BADGE_CROSS);
    painter.Line(at(19.5f, 19), at(26.5f, 11), stroke, BADGE_CROSS);
  } else {
    const float quarter = std::numbers::pi_v<float> / 4;
    painter.Arc(at(16, 15), 5 * s, -quarter, quarter, stroke, BADGE_WHITE);
    painter.Arc(at(16, 15), 9.5f * s, -quarter, quarter, stroke, BADGE_WHITE);
  }
}
