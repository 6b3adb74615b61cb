#pragma once
// Whatever happens when a canvas object goes: bombs burst into sparks, a spark's end is its blast,
// blasted mice count as kills and leave death marks, and a cleared level is won.

#include "platform/canvas/canvas_types.h"

/// How long a death mark stays, in ms.
inline constexpr int DEATH_MARK_MS = 2000;

/// Handler of the canvas's destroy event; obj is still present and counted.
void OnObjectDestroying(ObjectId obj);
