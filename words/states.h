#pragma once
// The state words: what a mouse's tag says it is doing, and what the canvas's tag says when a
// level is closed.

#include <string>

/// State words of the mice, and the blasted state of anything a spark covers.
inline const std::string STATE_NORMAL = "正常";
inline const std::string STATE_MATING = "受孕";
inline const std::string STATE_PREGNANT = "怀孕";
inline const std::string STATE_DEAD = "死亡";

/// The text a level is closed with, in the canvas's tag property.
inline const std::string TAG_CLOSED = "死亡";
