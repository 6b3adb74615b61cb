#pragma once
// The overlay of one frame, drawn once for every backend: the status line (the first-level hint or
// the figures, and the sound badge) over a level, or the title screen's strip ("F1 Help" and the
// badge); then the help panel when it is open, else the pause notice when it shows. Laid out by
// overlay_layout.h, painted through the backend's OverlayPainter.

#include <string>
#include <vector>

#include "platform/overlay/help_panel.h"
#include "platform/overlay/letterbox.h"
#include "platform/overlay/overlay_layout.h"
#include "platform/overlay/overlay_painter.h"
#include "platform/overlay/status_line.h"
#include "platform/overlay/focus_frame.h"

/// What the overlay shows in a frame; two equal scenes over the same view draw the same pixels.
struct OverlayScene {
  bool level_in_play = false;      ///< the status line; else the title strip
  std::vector<StatusItem> items;   ///< the status line's figures (empty: hidden with H)
  std::string hint;                ///< the first-level hint, shown instead of the items
  SoundBadge badge = SoundBadge::NONE;
  bool help_label = false;         ///< "F1 Help" on the title strip
  bool help_open = false;
  std::vector<HelpLine> help_lines;  ///< what the help says, top to bottom
  bool pause_shown = false;        ///< the pause notice; the help stands over it instead when open
  Language language = Language::ENGLISH;  ///< of every text but the game's own
  bool touch = false;              ///< the player taps: the texts name no keys of a keyboard
  bool pad = false;                ///< the player's last input was a game controller: the pause notice names its buttons
  int least_text_px = 0;           ///< no text under this, output pixels (ReadableTextPx); 0: no least
  int help_page = 0;               ///< the page of the help shown, where it has pages
  FocusTarget focus;               ///< the title highlight's item or the level's cursor cell; empty: none
  bool title_prompt = false;       ///< "Choose a theme" under the title strip
  int title_theme = -1;            ///< the theme named under the prompt (0 grass to 3 lava); -1: none
  bool operator==(const OverlayScene&) const = default;
};

/// Where the panels and the strip went, output pixels; empty for what was not drawn.
struct OverlayDrawn {
  UiRect strip, help_panel, pause_panel;
  UiRect help_label;  ///< the title strip's label, which a press opens the help from
  UiRect title_prompt;
  int help_pages = 0;  ///< the help's pages (1 when it shows whole); 0 when closed
  int help_page = 0;   ///< the page it showed
  int help_pictures = 0;  ///< the page buttons' pictures the help showed
  /// The smallest text drawn, output pixels as the player sees it (a squeezed text by its height);
  /// 0 when none was.
  float least_text_px = 0;
};

/// Draws `scene` over the canvas at `view` with `painter`, its texts measured by `measure` (a
/// MeasureCache over the painter); returns what it placed. Draws nothing for an empty view.
OverlayDrawn DrawOverlay(OverlayPainter& painter, TextMeasure& measure, const CanvasView& view, const OverlayScene& scene);
/// The same, the texts measured by the painter itself.
inline OverlayDrawn DrawOverlay(OverlayPainter& painter, const CanvasView& view, const OverlayScene& scene) {
  return DrawOverlay(painter, painter, view, scene);
}
