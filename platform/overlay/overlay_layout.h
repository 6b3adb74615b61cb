#pragma once
// Where the front ends draw their comforts over the canvas: the pause notice's panel, the status
// line's strip, the title strip and the help panel, and where each text goes, from the sizes in
// overlay_style.h. The front end measures the texts in its own font and draws what these functions
// placed, one line per placed text: they break the texts into lines themselves (line_break.h),
// English and Chinese alike. The texts come from the catalogue (ui_texts.h), through
// status_line.h and help_panel.h, in the player's language.

#include <string>
#include <vector>

#include "platform/overlay/help_panel.h"
#include "platform/overlay/letterbox.h"
#include "platform/overlay/overlay_geometry.h"
#include "platform/overlay/overlay_painter.h"
#include "platform/overlay/overlay_style.h"
#include "platform/overlay/status_line.h"
#include "platform/text/language.h"

// --- laying the comforts out --------------------------------------------------------------------
// The front end measures texts in its own font (TextMeasure); these functions place them, in
// output pixels, the same way in every front end. The front end then draws what they placed.

/// The sound badge: none, the speaker crossed out (muted), or with its waves (sound back on).
enum class SoundBadge { NONE, MUTED, SOUND_ON };

/// The canvas's scale in the window: output pixels per canvas pixel.
float OverlayScale(const CanvasView& view);
/// `units` canvas pixels at `scale`, rounded, at least 1.
int OverlayPx(int units, float scale);

/// The pause notice: the canvas dimmed, a panel, the sign (two bars) and its texts: 暂停, the line
/// under it where the language has one (PAUSE_SUBHEADING), and how to go on.
struct PauseLayout {
  UiRect dim, panel;
  UiRect bars[2];
  std::vector<PlacedText> texts;
  float scale = 1;  ///< for the panel's radius and rim
};
/// The notice's words in `language` (暂停 is the game's own, the same in both).
PauseLayout LayOutPause(const CanvasView& view, TextMeasure& measure, Language language = Language::ENGLISH);

/// The status line: the strip (empty when nothing shows in it), its texts, and the sound badge's
/// square at its right end (empty without a badge).
struct StatusLayout {
  UiRect strip, badge;
  std::vector<PlacedText> texts;
};
/// The status strip's height, output pixels: the rows of the window that show the top row of cells
/// (those whose centres lie in it), at least 1.
int StatusStripPx(const CanvasView& view);
/// `hint` when not empty, else `items`; a badge when `badge`. Everything stays within the top row
/// of cells (StatusStripPx high) at any size: the texts get smaller where it is too low for them,
/// and narrower where the window is too narrow.
StatusLayout LayOutStatusLine(const CanvasView& view, const std::vector<StatusItem>& items, const std::string& hint,
                              bool badge, TextMeasure& measure);

/// The title screen's strip under the theme buttons: "F1 Help" on a rounded dark plate (when
/// `help_label`), and the badge's square under it (when `badge`).
struct TitleStripLayout {
  UiRect plate, badge;
  std::vector<PlacedText> texts;
};
/// `touch`: the label names no key (a touch screen has no F1); pressing the plate opens the help.
TitleStripLayout LayOutTitleStrip(const CanvasView& view, bool help_label, bool badge, TextMeasure& measure,
                                  Language language = Language::ENGLISH, bool touch = false);

/// The help panel over the dimmed window: its texts at their places in the window.
struct HelpLayout {
  UiRect dim, panel;
  std::vector<PlacedText> texts;
  float scale = 1;  ///< for the panel's radius and rim
};
/// `lines` as HelpLines gives them; every text broken into lines that fit the panel. Where the
/// window is too small for all of them, the note that says so is in `language`.
HelpLayout LayOutHelp(const CanvasView& view, const std::vector<HelpLine>& lines, TextMeasure& measure,
                      Language language = Language::ENGLISH);
