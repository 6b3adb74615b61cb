#pragma once
// The sound badge, the same picture on every front end: a white speaker on a dark rounded square,
// with two waves, or crossed out in red while muted. It is drawn in units of a 30 by 30 square
// through the few shapes a backend knows how to paint (ShapePainter, overlay_painter.h).

#include "platform/overlay/overlay_painter.h"

/// Paints the badge into the square at (x, y) of `size` pixels: the speaker crossed out when
/// `muted`, else with its waves.
void PaintSpeakerBadge(ShapePainter& painter, float x, float y, float size, bool muted);
