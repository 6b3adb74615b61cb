#pragma once
// The built-in files every front end shows besides the game's own: the field's background and the
// two faces of the built-in font its texts are drawn in.

#include "platform/canvas/canvas_types.h"

/// The canvas's background picture (the title picture), under the still layers.
inline constexpr const char* FRONT_BACKGROUND_ASSET = "title.jpg";
/// Plain green shown where the background picture is missing or not decoded yet (0xRRGGBB).
inline constexpr Rgb FRONT_BACKGROUND_GREEN = 0x4FCC57;
/// The built-in font: the regular face (texts) and the bold one (headings).
inline constexpr const char* FRONT_FONT_ASSET = "fonts/quobble_sans.otf";
inline constexpr const char* FRONT_BOLD_FONT_ASSET = "fonts/quobble_sans_bold.otf";
