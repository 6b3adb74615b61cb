#pragma once
// How the front ends draw their comforts over the canvas: the pause notice's panel, the status
// line's strip, the title strip and the help panel; their sizes at scale 1 (the canvas shown 640
// pixels high), their colours, and where each text goes. The front end measures the texts in its
// own font and draws what these functions placed, one line per placed text: they break the texts
// into lines themselves (line_break.h), English and Chinese alike. The texts come from the
// catalogue (ui_texts.h), through status_line.h and help_panel.h, in the player's language.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/overlay/help_panel.h"
#include "platform/overlay/letterbox.h"
#include "platform/overlay/status_line.h"
#include "platform/text/language.h"

/// A colour with its opacity, 0 to 255 each.
struct UiColour {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

/// The pause notice: heading, the line under it and the hint; pixels at scale 1.
inline constexpr int OVERLAY_HEADING_PX = 40;
inline constexpr int OVERLAY_SUBHEADING_PX = 17;
inline constexpr int OVERLAY_HINT_PX = 15;
inline constexpr int OVERLAY_PANEL_W = 300;
inline constexpr int OVERLAY_PANEL_RADIUS = 18;
inline constexpr int OVERLAY_PANEL_PAD = 24;
inline constexpr int OVERLAY_RIM = 2;
/// The pause sign: two bars, each this wide and tall, this far apart.
inline constexpr int OVERLAY_BAR_W = 9;
inline constexpr int OVERLAY_BAR_H = 34;
inline constexpr int OVERLAY_BAR_GAP = 8;
inline constexpr int OVERLAY_SIGN_GAP = 16;  ///< between the sign and the heading
inline constexpr int OVERLAY_LINE_GAP = 6;   ///< between the heading and the line under it
inline constexpr int OVERLAY_HINT_GAP = 18;  ///< above the hint

/// Alpha of the black laid over a paused canvas.
inline constexpr std::uint8_t OVERLAY_DIM_ALPHA = 120;
inline constexpr UiColour OVERLAY_PANEL{26, 34, 50, 255};
inline constexpr UiColour OVERLAY_PANEL_RIM{128, 150, 186, 255};
inline constexpr UiColour OVERLAY_WHITE{255, 255, 255, 255};
inline constexpr UiColour OVERLAY_SUBHEADING_COLOUR{168, 198, 236, 255};
inline constexpr UiColour OVERLAY_HINT_COLOUR{196, 200, 208, 255};
/// The status line: a black strip of this alpha, its texts in these colours.
inline constexpr std::uint8_t OVERLAY_STRIP_ALPHA = 150;
inline constexpr UiColour OVERLAY_STATUS_TEXT{236, 240, 246, 255};
inline constexpr UiColour OVERLAY_STATUS_WARNING{255, 128, 64, 255};
inline constexpr UiColour OVERLAY_STATUS_HINT{255, 226, 120, 255};
/// Least gap between two texts of the status line, output pixels, however small the window.
inline constexpr int OVERLAY_STATUS_MIN_GAP = 6;
/// The title strip: the padding around "F1 Help", pixels at scale 1.
inline constexpr int OVERLAY_STRIP_PAD = 3;
/// The help panel: its colours, and the least text size in output pixels.
inline constexpr std::uint8_t OVERLAY_HELP_DIM_ALPHA = 160;
inline constexpr UiColour OVERLAY_HELP_TITLE{255, 255, 255, 255};
inline constexpr UiColour OVERLAY_HELP_SECTION{255, 214, 110, 255};
inline constexpr UiColour OVERLAY_HELP_TEXT{222, 228, 238, 255};
inline constexpr UiColour OVERLAY_HELP_KEY{168, 210, 255, 255};
inline constexpr UiColour OVERLAY_HELP_FOOTER{170, 178, 192, 255};
inline constexpr int OVERLAY_HELP_MIN_PX = 8;
/// Space kept between the help panel and the window's edge, output pixels.
inline constexpr int OVERLAY_HELP_MARGIN = 6;

// --- laying the comforts out --------------------------------------------------------------------
// The front end measures texts in its own font (TextMeasure); these functions place them, in
// output pixels, the same way in every front end. The front end then draws what they placed.


/// The sound badge: none, the speaker crossed out (muted), or with its waves (sound back on).
enum class SoundBadge { NONE, MUTED, SOUND_ON };

/// The two faces of the built-in font.
enum class UiFace { TEXT, HEADING };

/// How a text is drawn: face, size in output pixels, colour. A placed text is one line: the
/// layouts break their texts into lines themselves (line_break.h) and place each line on its own,
/// so every front end breaks them alike.
struct TextStyle {
  UiFace face = UiFace::TEXT;
  int px = 12;
  UiColour colour = OVERLAY_WHITE;
};

/// A rectangle, output pixels.
struct UiRect {
  int x = 0, y = 0, w = 0, h = 0;
};

/// A text placed: its style, and the rectangle it fills (its own size, or narrower where the status
/// line squeezes it).
struct PlacedText {
  std::string text;
  TextStyle style;
  UiRect at;
};

/// Measures texts in the front end's font.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  /// The size `text` takes drawn in `style`, output pixels; 0 by 0 when it cannot be drawn.
  virtual UiRect Measure(const std::string& text, const TextStyle& style) = 0;
  /// The width of one line of `text` in `style`, output pixels, as Measure gives it. The line
  /// breaker asks this for many pieces of a text (single characters, words): a front end whose
  /// Measure is costly (it draws the text) answers it more cheaply.
  virtual int Width(std::string_view text, const TextStyle& style) { return Measure(std::string(text), style).w; }
};

/// The canvas's scale in the window: output pixels per canvas pixel.
float OverlayScale(const CanvasView& view);
/// `units` canvas pixels at `scale`, rounded, at least 1.
int OverlayPx(int units, float scale);

/// The pause notice: the canvas dimmed, a panel, the sign (two bars) and three texts.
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
