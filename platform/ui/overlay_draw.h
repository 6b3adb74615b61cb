#pragma once
// What the front end draws over the canvas in one frame, as plain data: the status line or the
// title strip, the help or the pause notice, the sound badge.

#include <string>
#include <vector>

#include "platform/ui/help_panel.h"
#include "platform/ui/overlay_layout.h"
#include "platform/ui/status_line.h"

/// Everything the overlay shows; two equal scenes draw the same pictures at the same view.
struct OverlayScene {
  bool level_in_play = false;       ///< the status line (a level) or the title strip
  std::vector<StatusItem> items;    ///< the status line's figures (empty: hidden or the hint shows)
  std::string hint;                 ///< the first level's hint, in place of the figures
  SoundBadge badge = SoundBadge::NONE;
  bool help_label = false;          ///< the title strip names the help key
  bool help_open = false;
  std::vector<HelpLine> help_lines;
  bool pause_shown = false;
  bool operator==(const OverlayScene&) const = default;
};

/// What was drawn, output pixels; empty rectangles for what did not show.
struct OverlayDrawn {
  UiRect strip, help_panel, pause_panel;
};
