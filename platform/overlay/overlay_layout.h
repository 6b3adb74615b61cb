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
/// OVERLAY_READABLE_PX window units in output pixels at `view` (its density), rounded up: the least
/// text size where the system asks texts to stay readable. 0 for an empty window.
int ReadableTextPx(const CanvasView& view);
/// `units` window units in output pixels at `view`, rounded up.
int WindowUnitsPx(int units, const CanvasView& view);

/// The pause notice: the canvas dimmed, a panel, the sign (two bars) and its texts: 暂停, the line
/// under it where the language has one (PAUSE_SUBHEADING), and how to go on.
struct PauseLayout {
  UiRect dim, panel;
  UiRect bars[2];
  std::vector<PlacedText> texts;
  float scale = 1;  ///< for the panel's radius and rim
};
/// The notice's words in `language` (暂停 is the game's own, the same in both); `touch`: it says tap;
/// `controller` (the player uses a game controller): it names the controller's buttons.
/// `least_px` (output pixels, 0 none): the notice grows until its smallest text is that large.
PauseLayout LayOutPause(const CanvasView& view, TextMeasure& measure, Language language = Language::ENGLISH,
                        bool touch = false, int least_px = 0, bool controller = false);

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
/// and narrower where the window is too narrow. But where that would take a text under `least_px`
/// (output pixels; 0 never), the texts stay that large, in as many rows as they need, in the bar
/// above the field when it has room for them, else in the bar at its left, else over the field's
/// top (the strip taller than the row).
StatusLayout LayOutStatusLine(const CanvasView& view, const std::vector<StatusItem>& items, const std::string& hint,
                              bool badge, TextMeasure& measure, int least_px = 0);

/// The title screen's strip under the theme buttons: "F1 Help" on a rounded dark plate (when
/// `help_label`), and the badge's square under it (when `badge`).
struct TitleStripLayout {
  UiRect plate, badge;
  std::vector<PlacedText> texts;
};
/// `touch`: the label names no key (a touch screen has no F1); pressing the plate opens the help.
/// The label's text is `least_px` output pixels at least (0: no least), kept on the field.
TitleStripLayout LayOutTitleStrip(const CanvasView& view, bool help_label, bool badge, TextMeasure& measure,
                                  Language language = Language::ENGLISH, bool touch = false, int least_px = 0);

/// A picture placed: a page button's SVG (help_panel.h's HelpLine::picture) in the square `at`,
/// on a plate as the page draws its buttons.
struct PlacedPicture {
  std::string svg;
  UiRect at;
};

/// The help panel over the dimmed window: its texts at their places in the window, and the page
/// buttons' pictures of a touch screen's help.
struct HelpLayout {
  UiRect dim, panel;
  std::vector<PlacedText> texts;
  std::vector<PlacedPicture> pictures;
  float scale = 1;  ///< for the panel's radius and rim
  int page = 0, pages = 1;  ///< the page of the help shown, of how many
};
/// `lines` as HelpLines gives them; every text broken into lines that fit the panel. Where the
/// window is too small for all of them, the note that says so is in `language`. But where that
/// would take a text under `least_px` (output pixels; 0 never), the panel takes the whole window,
/// its texts that large, and shows the help a page at a time when it is too long: page `page`
/// (the last one when there are fewer), a note at its foot saying there is more (tap, when `touch`).
HelpLayout LayOutHelp(const CanvasView& view, const std::vector<HelpLine>& lines, TextMeasure& measure,
                      Language language = Language::ENGLISH, int least_px = 0, int page = 0, bool touch = false);
