#pragma once
// How the overlay looks: the colours and text faces, and every size and colour of its panels,
// one group per panel. Sizes "at scale 1" are canvas pixels as the canvas shows 640 pixels high;
// the layouts (overlay_layout.h) scale them into output pixels. Sizes given in output pixels say so.

#include <cstdint>
#include <string>

#include "platform/overlay/overlay_geometry.h"

/// A colour with its opacity, 0 to 255 each.
struct UiColour {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

inline constexpr UiColour OVERLAY_WHITE{255, 255, 255, 255};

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

/// A text placed: its style, and the rectangle it fills, output pixels (its own size, or narrower
/// where the status line squeezes it).
struct PlacedText {
  std::string text;
  TextStyle style;
  UiRect at;
};

// --- readable on a phone -----------------------------------------------------------------------

/// Where the system asks for it (a page, which may be a phone's screen), no text of the overlay is
/// smaller than this, window units (CSS pixels on a page): the layouts then move the status line
/// into the bar above or beside the field, and give the help the whole window, a page at a time.
inline constexpr int OVERLAY_READABLE_PX = 12;
/// What a finger surely hits, window units: on a touch screen the title screen's buttons and its
/// help label answer a tap this far around them, their pictures unchanged.
inline constexpr int OVERLAY_THUMB_PX = 44;

// --- the pause notice ---------------------------------------------------------------------------

/// Heading, the line under it and the hint, and the panel; pixels at scale 1.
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
inline constexpr UiColour OVERLAY_SUBHEADING_COLOUR{168, 198, 236, 255};
inline constexpr UiColour OVERLAY_HINT_COLOUR{196, 200, 208, 255};

// --- the status line ----------------------------------------------------------------------------

/// Height of the line at scale 1, canvas pixels: the top row of cells.
inline constexpr int STATUS_LINE_H = 20;
/// Text size at scale 1, and the least text size in output pixels where the top row of cells has
/// room for it (below, in a small window, the text gets as small as the row needs).
inline constexpr int STATUS_TEXT_PX = 13;
inline constexpr int STATUS_MIN_TEXT_PX = 9;
/// Space between two items and at the ends, canvas pixels at scale 1.
inline constexpr int STATUS_GAP = 18;
/// Least gap between two texts of the status line, output pixels, however small the window.
inline constexpr int OVERLAY_STATUS_MIN_GAP = 6;
/// A black strip of this alpha, its texts in these colours.
inline constexpr std::uint8_t OVERLAY_STRIP_ALPHA = 150;
inline constexpr UiColour OVERLAY_STATUS_TEXT{236, 240, 246, 255};
inline constexpr UiColour OVERLAY_STATUS_WARNING{255, 128, 64, 255};
inline constexpr UiColour OVERLAY_STATUS_HINT{255, 226, 120, 255};

// --- the title strip ----------------------------------------------------------------------------

/// Below the four theme buttons (x 560 to 600, their last one ending at y 330), a small label
/// naming the help key, and under it the sound badge; canvas pixels.
inline constexpr int NOTICE_STRIP_CENTRE_X = 580;
inline constexpr int NOTICE_STRIP_LABEL_TOP = 340;
inline constexpr int NOTICE_STRIP_TEXT_PX = 12;
inline constexpr int NOTICE_STRIP_BADGE_TOP = 362;
inline constexpr int NOTICE_STRIP_BADGE = 26;
/// The padding around "F1 Help" on its plate, pixels at scale 1.
inline constexpr int OVERLAY_STRIP_PAD = 3;
/// Under the badge's place, the prompt "Choose a theme" and the theme under the pointer or the
/// highlight, centred in the column of the buttons: between the title picture's bomb (which ends
/// near x 530) and the window's edge; canvas pixels.
inline constexpr int TITLE_PROMPT_CENTRE_X = 584;
inline constexpr int TITLE_PROMPT_TOP = 398;
inline constexpr int TITLE_PROMPT_WIDTH = 104;
inline constexpr int TITLE_PROMPT_PAD = 4;
inline constexpr int TITLE_PROMPT_RADIUS = 6;
inline constexpr int TITLE_PROMPT_TEXT_PX = 12;
inline constexpr UiColour TITLE_PROMPT_THEME{255, 222, 96, 255};

// --- the sound badge ----------------------------------------------------------------------------

/// The badge is drawn in units of a square this many units wide; its plate's corner radius, units.
inline constexpr float BADGE_UNITS = 30.0f;
inline constexpr float BADGE_RADIUS = 7.0f;
inline constexpr UiColour BADGE_FACE{0, 0, 0, 180};
inline constexpr UiColour BADGE_WHITE{255, 255, 255, 255};
inline constexpr UiColour BADGE_CROSS{238, 64, 54, 255};

// --- the help panel -----------------------------------------------------------------------------

/// Sizes at scale 1, canvas pixels.
inline constexpr int HELP_PANEL_W = 600;
inline constexpr int HELP_PANEL_PAD = 18;
inline constexpr int HELP_TITLE_PX = 20;
inline constexpr int HELP_SECTION_PX = 14;
inline constexpr int HELP_TEXT_PX = 12;
inline constexpr int HELP_SECTION_GAP = 7;  ///< above a section heading
inline constexpr int HELP_COLUMN_GAP = 14;  ///< between the two columns of a pair
/// The first column of the pairs is as wide as its widest text up to this; a wider text stands on
/// a line of its own, its meaning on the next line in the second column.
inline constexpr int HELP_COLUMN_MAX = 190;
/// The least text size, output pixels.
inline constexpr int OVERLAY_HELP_MIN_PX = 8;
/// Space kept between the panel and the window's edge, output pixels.
inline constexpr int OVERLAY_HELP_MARGIN = 6;
/// Alpha of the black laid over the window behind the panel; the colours of its lines.
inline constexpr std::uint8_t OVERLAY_HELP_DIM_ALPHA = 160;
inline constexpr UiColour OVERLAY_HELP_TITLE{255, 255, 255, 255};
inline constexpr UiColour OVERLAY_HELP_SECTION{255, 214, 110, 255};
inline constexpr UiColour OVERLAY_HELP_TEXT{222, 228, 238, 255};
inline constexpr UiColour OVERLAY_HELP_KEY{168, 210, 255, 255};
inline constexpr UiColour OVERLAY_HELP_FOOTER{170, 178, 192, 255};
/// A page button's picture in the help of a touch screen, drawn as the page draws the button
/// (index.html's .page-button: 44 CSS pixels, a 1-pixel grey rim, corners of 6, the picture 62%
/// of it): those sizes as parts of its side, and its colours.
inline constexpr float HELP_BUTTON_RIM = 1.0f / 44.0f;
inline constexpr float HELP_BUTTON_RADIUS = 6.0f / 44.0f;
inline constexpr float HELP_BUTTON_PICTURE = 0.62f;
inline constexpr UiColour HELP_BUTTON_RIM_COLOUR{102, 102, 102, 255};
inline constexpr UiColour HELP_BUTTON_FACE{0, 0, 0, 200};

// --- the message box ----------------------------------------------------------------------------

/// Sizes at scale 1 (the canvas shown 640 pixels high), pixels.
inline constexpr int MESSAGE_FONT_PX = 15;
inline constexpr int MESSAGE_PAD = 16;
inline constexpr int MESSAGE_ICON_PX = 32;
inline constexpr int MESSAGE_TITLE_H = 28;
inline constexpr int MESSAGE_BUTTON_W = 88;
inline constexpr int MESSAGE_BUTTON_H = 30;
inline constexpr int MESSAGE_MIN_W = 260;
/// The widest a line of the text may be; a longer text is broken into lines.
inline constexpr int MESSAGE_MAX_TEXT_W = 420;
/// Room kept between the box and the canvas's edges.
inline constexpr int MESSAGE_MARGIN = 20;
/// The narrowest the text may become however small the window, output pixels.
inline constexpr int MESSAGE_LEAST_TEXT_W = 40;
/// The scale follows the canvas's, within these bounds.
inline constexpr float MESSAGE_LEAST_SCALE = 0.75f;
inline constexpr float MESSAGE_MOST_SCALE = 4.0f;

/// Alpha of the black laid over the canvas behind the box.
inline constexpr std::uint8_t MESSAGE_DIM_ALPHA = 110;
inline constexpr UiColour MESSAGE_TITLE_BAR{46, 84, 148, 255};
inline constexpr UiColour MESSAGE_TITLE_TEXT{255, 255, 255, 255};
inline constexpr UiColour MESSAGE_FACE{240, 240, 240, 255};
inline constexpr UiColour MESSAGE_FRAME{64, 64, 64, 255};
inline constexpr UiColour MESSAGE_TEXT{20, 20, 20, 255};
inline constexpr UiColour MESSAGE_BUTTON{225, 225, 225, 255};
inline constexpr UiColour MESSAGE_BUTTON_DOWN{196, 196, 196, 255};
inline constexpr UiColour MESSAGE_WARNING_FILL{250, 200, 30, 255};
inline constexpr UiColour MESSAGE_INFO_FILL{30, 100, 210, 255};
inline constexpr UiColour MESSAGE_SIGN_BLACK{0, 0, 0, 255};
inline constexpr UiColour MESSAGE_SIGN_WHITE{255, 255, 255, 255};
