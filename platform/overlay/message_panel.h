#pragma once
// The modal message as the game draws it inside its window: the canvas dimmed, a box with a title
// bar, the warning or information sign, the text broken into lines by line_break.h, and one button.
// Laid out here in output pixels for every backend that draws it itself, painted through the
// backend's OverlayPainter; the backend only runs the box (its events, which press closes it).

#include <string>
#include <vector>

#include "platform/overlay/letterbox.h"
#include "platform/overlay/overlay_layout.h"
#include "platform/overlay/overlay_painter.h"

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

/// What a message says: its title, its text ('\n' ends a line), its sign (MESSAGE_ICON_WARNING or
/// MESSAGE_ICON_INFORMATION) and its button's label.
struct MessageContent {
  std::string title, text;
  int icon = 0;
  std::string button;
};

/// Where the message's parts go, output pixels.
struct MessageLayout {
  UiRect dim;     ///< the canvas, dimmed behind the box
  UiRect box, title_bar, sign, button;
  PlacedText title, button_label;
  std::vector<PlacedText> lines;  ///< the text, one line each, top to bottom
  int icon = 0;
};

/// The text's lines at most `width` wide in `style`, as line_break.h breaks them: never a line that
/// starts with closing punctuation.
std::vector<std::string> MessageLines(const std::string& text, int width, TextMeasure& measure, const TextStyle& style);

/// `message` laid out over the canvas at `view`: the box centred on the canvas, the text broken
/// into lines no wider than MESSAGE_MAX_TEXT_W (less where the canvas is narrower), the box no
/// wider than the window. Empty rectangles for an empty view.
MessageLayout LayOutMessage(const CanvasView& view, const MessageContent& message, TextMeasure& measure);

/// Paints `layout`; `button_down`: the button shows pressed.
void DrawMessage(OverlayPainter& painter, const MessageLayout& layout, bool button_down);

/// Whether output pixel (px, py) is on the layout's button.
bool HitsMessageButton(const MessageLayout& layout, int px, int py);
