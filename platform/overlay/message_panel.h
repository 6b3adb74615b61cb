#pragma once
// The modal message as the game draws it inside its window: the canvas dimmed, a box with a title
// bar, the warning or information sign, the text broken into lines by line_break.h, and one button.
// Laid out here in output pixels for every backend that draws it itself, painted through the
// backend's OverlayPainter; the backend only runs the box (its events, which press closes it).
// Its sizes and colours are in overlay_style.h.

#include <string>
#include <vector>

#include "platform/overlay/letterbox.h"
#include "platform/overlay/overlay_layout.h"
#include "platform/overlay/overlay_painter.h"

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
