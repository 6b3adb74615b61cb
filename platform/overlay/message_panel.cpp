/*
 * Lays out and paints a modal message in output pixels. LayOutMessage breaks and measures the text
 * first, sizes the box from the result, then places every part inside it. DrawMessage paints that
 * layout as it stands, and HitsMessageButton tests a point against the same button rectangle, so
 * what is drawn and what can be pressed agree. The layout holds no link to the view: a changed
 * view needs a new one.
 */
#include "platform/overlay/message_panel.h"

#include <algorithm>
#include <string_view>

#include "platform/system/system.h"
#include "platform/text/line_break.h"

namespace {

float F(int v) { return static_cast<float>(v); }

/// A one-pixel frame just inside `r`.
void Frame(OverlayPainter& painter, const UiRect& r, UiColour colour) {
  painter.FillRect(UiRect{r.x, r.y, r.w, 1}, colour);
  painter.FillRect(UiRect{r.x, r.y + r.h - 1, r.w, 1}, colour);
  // The side columns start one pixel down and are two shorter, because the top and bottom rows
  // already cover the corners.
  painter.FillRect(UiRect{r.x, r.y + 1, 1, r.h - 2}, colour);
  painter.FillRect(UiRect{r.x + r.w - 1, r.y + 1, 1, r.h - 2}, colour);
}

/// The warning sign in the square `at`: a yellow triangle with a black rim and an exclamation mark.
void WarningSign(OverlayPainter& painter, const UiRect& at) {
  const float x = F(at.x), y = F(at.y), w = F(at.w), h = F(at.h);
  const ShapePoint top{x + w / 2, y}, left{x, y + h}, right{x + w, y + h};
  // Repeating the last corner makes the four-cornered shape a triangle. The smaller yellow one
  // painted over it leaves the black rim.
  painter.Quad(top, left, right, right, MESSAGE_SIGN_BLACK);
  const float inset = std::max(1.5f, w / 14);
  const ShapePoint inner_top{x + w / 2, y + inset * 2.2f};
  const ShapePoint inner_left{x + inset * 1.8f, y + h - inset}, inner_right{x + w - inset * 1.8f, y + h - inset};
  painter.Quad(inner_top, inner_left, inner_right, inner_right, MESSAGE_WARNING_FILL);
  const int bar_w = std::max(2, at.w / 9);
  // In a sign 32 pixels high the bar covers rows 11 to 21 and the dot starts at row 25, which
  // leaves a gap between them.
  const UiRect bar{at.x + (at.w - bar_w) / 2, at.y + at.h * 11 / 32, bar_w, at.h * 11 / 32};
  painter.FillRect(bar, MESSAGE_SIGN_BLACK);
  painter.FillRect(UiRect{bar.x, at.y + at.h * 25 / 32, bar_w, bar_w}, MESSAGE_SIGN_BLACK);
}

/// The information sign in the square `at`: a blue disc with a white "i".
void InformationSign(OverlayPainter& painter, const UiRect& at) {
  // A radius of half the side turns the square into a disc.
  painter.RoundedRect(F(at.x), F(at.y), F(at.w), F(at.h), F(std::min(at.w, at.h)) / 2, MESSAGE_INFO_FILL);
  const int bar_w = std::max(2, at.w / 8);
  const UiRect dot{at.x + (at.w - bar_w) / 2, at.y + at.h * 7 / 32, bar_w, bar_w};
  painter.FillRect(dot, MESSAGE_SIGN_WHITE);
  painter.FillRect(UiRect{dot.x, at.y + at.h * 13 / 32, bar_w, at.h * 13 / 32}, MESSAGE_SIGN_WHITE);
}

}  // namespace

std::vector<std::string> MessageLines(const std::string& text, int width, TextMeasure& measure, const TextStyle& style) {
  return BreakLines(text, width, [&](std::string_view piece) { return measure.Width(piece, style); });
}

MessageLayout LayOutMessage(const CanvasView& view, const MessageContent& message, TextMeasure& measure) {
  MessageLayout out;
  out.icon = message.icon;
  // The box stays zero wide here, which DrawMessage takes as nothing to paint.
  if (view.w <= 0 || view.h <= 0) return out;
  const float scale = std::clamp(OverlayScale(view), MESSAGE_LEAST_SCALE, MESSAGE_MOST_SCALE);
  const int px = OverlayPx(MESSAGE_FONT_PX, scale);
  const TextStyle text_style{UiFace::TEXT, px, MESSAGE_TEXT};
  const TextStyle title_style{UiFace::TEXT, px, MESSAGE_TITLE_TEXT};
  const int pad = OverlayPx(MESSAGE_PAD, scale);
  const int sign = OverlayPx(MESSAGE_ICON_PX, scale);
  const int title_h = OverlayPx(MESSAGE_TITLE_H, scale);
  const int button_w = OverlayPx(MESSAGE_BUTTON_W, scale);
  const int button_h = OverlayPx(MESSAGE_BUTTON_H, scale);
  // The three pads stand left of the sign, between sign and text, and right of the text. The lower
  // bound keeps the line width usable when a narrow canvas leaves little or no room.
  const int room = std::max(view.w - 2 * OverlayPx(MESSAGE_MARGIN, scale) - sign - 3 * pad, MESSAGE_LEAST_TEXT_W);
  const int max_text_w = std::min(OverlayPx(MESSAGE_MAX_TEXT_W, scale), room);

  int text_w = 0, text_h = 0;
  for (const std::string& line : MessageLines(message.text, max_text_w, measure, text_style)) {
    const UiRect size = measure.Measure(line, text_style);
    // Only the offset within the text block is known yet: the box's place depends on the widest
    // line and the total height. The loop further down moves the lines to their final position.
    out.lines.push_back(PlacedText{line, text_style, UiRect{0, text_h, size.w, size.h}});
    text_w = std::max(text_w, size.w);
    text_h += size.h;
  }
  const UiRect title_size = measure.Measure(message.title, title_style);
  const UiRect button_size = measure.Measure(message.button, text_style);

  // The taller of sign and text sets the height, and the other is centred against it.
  const int body_h = std::max(sign, text_h);
  int box_w = std::max({pad + sign + pad + text_w + pad, button_w + 2 * pad, title_size.w + 2 * pad,
                        OverlayPx(MESSAGE_MIN_W, scale)});
  // The cap comes after the minimum widths, so the window's width wins over them. The inner bound
  // of 1 keeps the box from reading as empty in a tiny window.
  box_w = std::min(box_w, std::max(view.output_w - 2, 1));
  const int box_h = title_h + pad + body_h + pad + button_h + pad;
  out.dim = UiRect{view.x, view.y, view.w, view.h};
  out.box = UiRect{view.x + (view.w - box_w) / 2, view.y + (view.h - box_h) / 2, box_w, box_h};
  out.title_bar = UiRect{out.box.x, out.box.y, box_w, title_h};
  out.title = PlacedText{message.title, title_style,
                         UiRect{out.box.x + pad / 2 + 2, out.box.y + (title_h - title_size.h) / 2, title_size.w, title_size.h}};
  const int body_top = out.box.y + title_h + pad;
  out.sign = UiRect{out.box.x + pad, body_top + (body_h - sign) / 2, sign, sign};
  const int text_x = out.sign.x + sign + pad;
  const int text_y = body_top + (body_h - text_h) / 2;
  for (PlacedText& line : out.lines) {
    line.at.x = text_x;
    // Added, not assigned, to keep the offsets from the first pass: lines at 0, 20 and 40 with the
    // text starting at 300 end up at 300, 320 and 340.
    line.at.y += text_y;
  }
  out.button = UiRect{out.box.x + (box_w - button_w) / 2, out.box.y + box_h - pad - button_h, button_w, button_h};
  out.button_label = PlacedText{message.button, text_style,
                                UiRect{out.button.x + (button_w - button_size.w) / 2,
                                       out.button.y + (button_h - button_size.h) / 2, button_size.w, button_size.h}};
  return out;
}

void DrawMessage(OverlayPainter& painter, const MessageLayout& layout, bool button_down) {
  if (layout.box.w <= 0) return;
  // The canvas dimmed: the game waits for the player.
  painter.FillRect(layout.dim, UiColour{0, 0, 0, MESSAGE_DIM_ALPHA});
  // Painted back to front: the title bar covers the top of the face, and the frame comes after
  // both so that its edge stays visible.
  painter.FillRect(layout.box, MESSAGE_FACE);
  painter.FillRect(layout.title_bar, MESSAGE_TITLE_BAR);
  painter.Text(layout.title);
  Frame(painter, layout.box, MESSAGE_FRAME);
  // Any icon other than the warning shows the information sign.
  if (layout.icon == MESSAGE_ICON_WARNING) {
    WarningSign(painter, layout.sign);
  } else {
    InformationSign(painter, layout.sign);
  }
  for (const PlacedText& line : layout.lines) painter.Text(line);
  painter.FillRect(layout.button, button_down ? MESSAGE_BUTTON_DOWN : MESSAGE_BUTTON);
  Frame(painter, layout.button, MESSAGE_FRAME);
  // A copy moves, so the layout stays as it was and the label returns to its place on release.
  PlacedText label = layout.button_label;
  if (button_down) {  // the label moves with the press
    ++label.at.x;
    ++label.at.y;
  }
  painter.Text(label);
}

bool HitsMessageButton(const MessageLayout& layout, int px, int py) {
  const UiRect& b = layout.button;
  // The right and bottom edges are outside: a button at x 100, 80 wide, takes 100 to 179. An empty
  // button is never hit.
  return px >= b.x && py >= b.y && px < b.x + b.w && py < b.y + b.h;
}
