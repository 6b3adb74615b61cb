#pragma once
// The title screen's prompt for a newcomer, under the help label in the column of the theme
// buttons: "Choose a theme", and the name and levels of the theme under the pointer or the
// highlight. It stands clear of the title picture's mouse and of the buttons.

#include <string>
#include <vector>

#include "platform/overlay/letterbox.h"
#include "platform/overlay/overlay_geometry.h"
#include "platform/overlay/overlay_painter.h"
#include "platform/text/language.h"

/// The prompt's plate and its lines, output pixels; empty for an empty view.
struct TitlePromptLayout {
  UiRect plate;
  std::vector<PlacedText> texts;
};

/// The prompt, and under it the name and levels of `theme` (0 grass to 3 lava; -1 for none). No
/// text under `least_px` output pixels (0: none): where that makes them too large for the column of
/// the buttons, they stand in the bar above the field or at its left.
TitlePromptLayout LayOutTitlePrompt(const CanvasView& view, int theme, TextMeasure& measure,
                                    Language language = Language::ENGLISH, int least_px = 0);
