#include "platform/overlay/overlay_layout.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include "platform/overlay/notice_texts.h"
#include "platform/text/line_break.h"
#include "platform/text/ui_texts.h"

namespace {

float Scaled(int units, float scale) { return static_cast<float>(units) * scale; }

/// The narrowest word space that still parts two words, output pixels. The built-in font's space
/// is about a fifth of its size: at the 6 pixels of the least window's status line it is 1 pixel,
/// no wider than the gap between two letters, and the words run together.
constexpr int MIN_WORD_SPACE_PX = 2;

/// `text` with each space doubled.
std::string WidenedSpaces(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (const char c : text) {
    out += c;
    if (c == ' ') out += ' ';
  }
  return out;
}

/// Text size for `units` at `scale`, never below `least` pixels.
int TextPx(int units, float scale, int least) { return std::max(least, OverlayPx(units, scale)); }

/// `text` in `style` measured and placed with its top-left at (x, y).
PlacedText Place(TextMeasure& measure, const std::string& text, const TextStyle& style, int x, int y) {
  const UiRect size = measure.Measure(text, style);
  return PlacedText{text, style, UiRect{x, y, size.w, size.h}};
}

/// `text` in `style` broken into lines at most `width` wide, placed one under the other from `y`
/// down: at `x`, or each centred in the `width` from `x` when `centre`. Returns the y under the
/// last line.
int PlaceLines(TextMeasure& measure, const std::string& text, const TextStyle& style, int x, int y, int width, bool centre,
               std::vector<PlacedText>& out) {
  const TextWidthFn line_width = [&](std::string_view piece) { return measure.Width(piece, style); };
  for (const std::string& line : BreakLines(text, width, line_width)) {
    PlacedText t = Place(measure, line, style, x, y);
    if (centre) t.at.x = x + (width - t.at.w) / 2;
    y += t.at.h;
    out.push_back(std::move(t));
  }
  return y;
}

}  // namespace

float OverlayScale(const CanvasView& view) {
  return static_cast<float>(view.h) / static_cast<float>(std::max(view.canvas_h, 1));
}

int OverlayPx(int units, float scale) { return std::max(1, static_cast<int>(std::lround(Scaled(units, scale)))); }

int WindowUnitsPx(int units, const CanvasView& view) {
  if (view.window_h <= 0 || view.output_h <= 0) return 0;
  const long long out = static_cast<long long>(units) * view.output_h;
  return static_cast<int>((out + view.window_h - 1) / view.window_h);
}

int ReadableTextPx(const CanvasView& view) { return WindowUnitsPx(OVERLAY_READABLE_PX, view); }

PauseLayout LayOutPause(const CanvasView& view, TextMeasure& measure, Language language, bool touch, int least_px,
                        bool controller) {
  PauseLayout out;
  if (view.w <= 0 || view.h <= 0) return out;
  // The notice grows as a whole until its smallest texts (the line under the heading, the hint)
  // are `least_px`; it stays centred on the field, and within the window.
  const float least_scale = static_cast<float>(least_px) / static_cast<float>(std::min(OVERLAY_SUBHEADING_PX, OVERLAY_HINT_PX));
  const float scale = std::max(std::clamp(OverlayScale(view), 0.5f, 4.0f), least_scale);
  out.scale = scale;
  out.dim = UiRect{view.x, view.y, view.w, view.h};
  const TextStyle heading_style{UiFace::HEADING, OverlayPx(OVERLAY_HEADING_PX, scale), OVERLAY_WHITE};
  const TextStyle sub_style{UiFace::TEXT, OverlayPx(OVERLAY_SUBHEADING_PX, scale), OVERLAY_SUBHEADING_COLOUR};
  const TextStyle hint_style{UiFace::TEXT, OverlayPx(OVERLAY_HINT_PX, scale), OVERLAY_HINT_COLOUR};
  const std::string sub_text = UiString(UiText::PAUSE_SUBHEADING, language);
  const UiText hint_id = controller ? UiText::PAUSE_HINT_PAD : touch ? UiText::PAUSE_HINT_TOUCH : UiText::PAUSE_HINT;
  const std::string hint_text = UiString(hint_id, language);
  const UiRect heading = measure.Measure(NOTICE_PAUSE_HEADING, heading_style);
  // The line under the heading says 暂停 in the player's language; Chinese has none.
  const bool sub_shown = !sub_text.empty();
  const UiRect sub = sub_shown ? measure.Measure(sub_text, sub_style) : UiRect{};
  const UiRect hint = measure.Measure(hint_text, hint_style);

  // The heading row is the sign beside "暂停"; the line under it (if any) and the hint are centred
  // below.
  const int sign_w = OverlayPx(2 * OVERLAY_BAR_W + OVERLAY_BAR_GAP, scale);
  const int sign_h = OverlayPx(OVERLAY_BAR_H, scale);
  const int row_w = sign_w + OverlayPx(OVERLAY_SIGN_GAP, scale) + heading.w;
  const int row_h = std::max(sign_h, heading.h);
  const int pad = OverlayPx(OVERLAY_PANEL_PAD, scale);
  const int sub_h = sub_shown ? OverlayPx(OVERLAY_LINE_GAP, scale) + sub.h : 0;
  const int content_h = row_h + sub_h + OverlayPx(OVERLAY_HINT_GAP, scale) + hint.h;
  const int panel_w = std::max({OverlayPx(OVERLAY_PANEL_W, scale), row_w + 2 * pad, hint.w + 2 * pad});
  const int panel_h = content_h + 2 * pad;
  out.panel = UiRect{view.x + (view.w - panel_w) / 2, view.y + (view.h - panel_h) / 2, panel_w, panel_h};
  if (least_px > 0) {
    out.panel.x = std::clamp(out.panel.x, 0, std::max(0, view.output_w - panel_w));
    out.panel.y = std::clamp(out.panel.y, 0, std::max(0, view.output_h - panel_h));
  }

  int y = out.panel.y + pad;
  const int row_x = out.panel.x + (panel_w - row_w) / 2;
  const int bar_w = OverlayPx(OVERLAY_BAR_W, scale);
  const int sign_y = y + (row_h - sign_h) / 2;
  out.bars[0] = UiRect{row_x, sign_y, bar_w, sign_h};
  out.bars[1] = UiRect{row_x + bar_w + OverlayPx(OVERLAY_BAR_GAP, scale), sign_y, bar_w, sign_h};
  out.texts.push_back(PlacedText{NOTICE_PAUSE_HEADING, heading_style,
                                 UiRect{row_x + sign_w + OverlayPx(OVERLAY_SIGN_GAP, scale), y + (row_h - heading.h) / 2,
                                        heading.w, heading.h}});
  y += row_h;
  if (sub_shown) {
    y += OverlayPx(OVERLAY_LINE_GAP, scale);
    out.texts.push_back(PlacedText{sub_text, sub_style, UiRect{out.panel.x + (panel_w - sub.w) / 2, y, sub.w, sub.h}});
    y += sub.h;
  }
  y += OverlayPx(OVERLAY_HINT_GAP, scale);
  out.texts.push_back(PlacedText{hint_text, hint_style, UiRect{out.panel.x + (panel_w - hint.w) / 2, y, hint.w, hint.h}});
  return out;
}

int StatusStripPx(const CanvasView& view) {
  // Output row k shows the canvas at its centre, k + 0.5: row 1 of cells owns the rows whose
  // centres lie above canvas y STATUS_LINE_H, that is ceil(STATUS_LINE_H * h / canvas_h - 0.5).
  const long long canvas_h = std::max(view.canvas_h, 1);
  const long long above = 2LL * STATUS_LINE_H * view.h - canvas_h;
  return above <= 0 ? 1 : static_cast<int>((above + 2 * canvas_h - 1) / (2 * canvas_h));
}

namespace {

/// The status line in the top row of cells, as small as the row and the window's width need.
StatusLayout LayOutStatusRow(const CanvasView& view, const std::vector<StatusItem>& items, const std::string& hint,
                             bool badge, TextMeasure& measure) {
  StatusLayout out;
  if (view.w <= 0 || view.h <= 0) return out;
  const float scale = OverlayScale(view);
  const int strip_h = StatusStripPx(view);
  // The texts at `px`, their spaces doubled where one is too narrow to part the words; the
  // tallest one's height.
  const auto place_all = [&](int px) {
    out.texts.clear();
    const bool widen = measure.Width(" ", TextStyle{UiFace::TEXT, px}) < MIN_WORD_SPACE_PX;
    const auto place = [&](const std::string& text, UiColour colour) {
      out.texts.push_back(Place(measure, widen ? WidenedSpaces(text) : text, TextStyle{UiFace::TEXT, px, colour}, 0, 0));
    };
    if (!hint.empty()) {
      place(hint, OVERLAY_STATUS_HINT);
    } else {
      for (const StatusItem& item : items) place(item.text, item.warning ? OVERLAY_STATUS_WARNING : OVERLAY_STATUS_TEXT);
    }
    int tallest = 0;
    for (const PlacedText& t : out.texts) tallest = std::max(tallest, t.at.h);
    return tallest;
  };
  // The strip never grows past row 1 (row 2 is floor the player aims at): where the row is too low
  // for the text (windows under about 480 pixels), the text is as large as still fits. A pixel at
  // a time, as a font's line height does not follow its size exactly; a few steps at most.
  int px = TextPx(STATUS_TEXT_PX, scale, STATUS_MIN_TEXT_PX);
  for (int tallest = place_all(px); tallest > strip_h && px > 1;) tallest = place_all(--px);
  const int inset = OverlayPx(1, scale);
  const int badge_size = badge ? strip_h - 2 * inset : 0;
  if (badge_size > 0) out.badge = UiRect{view.x + view.w - inset - badge_size, view.y + inset, badge_size, badge_size};
  if (out.texts.empty()) return out;

  out.strip = UiRect{view.x, view.y, view.w, strip_h};
  int total = 0;
  for (const PlacedText& t : out.texts) total += t.at.w;
  const int n = static_cast<int>(out.texts.size());
  const int room = view.w - (badge_size > 0 ? badge_size + inset : 0);
  int gap = OverlayPx(STATUS_GAP, scale);
  if (total + gap * (n + 1) > room) gap = std::max(OVERLAY_STATUS_MIN_GAP, (room - total) / (n + 1));
  // Still too wide (a very small window): every text a little narrower.
  const float squeeze = total + gap * (n + 1) > room && total > 0
                            ? std::max(0.1f, static_cast<float>(room - gap * (n + 1)) / static_cast<float>(total))
                            : 1.0f;
  int x = view.x + gap;
  for (PlacedText& t : out.texts) {
    const int w = static_cast<int>(static_cast<float>(t.at.w) * squeeze);
    const int h = static_cast<int>(static_cast<float>(t.at.h) * squeeze);
    t.at = UiRect{x, view.y + (strip_h - h) / 2, w, h};
    x += w + gap;
  }
  return out;
}

/// Whether a text of `line` drawn smaller than `least_px` (squeezed, or measured at a smaller size).
bool UnderSize(const StatusLayout& line, int least_px, TextMeasure& measure) {
  for (const PlacedText& t : line.texts) {
    if (t.style.px < least_px || t.at.h < measure.Measure(t.text, t.style).h) return true;
  }
  return false;
}

/// The status line's texts at `least_px` in rows `width` wide: the items side by side as long as
/// they fit (one a row where they do not), the hint broken into lines; the badge's square at the
/// right end of the first row. Placed from (0, 0); `height` is the block's.
StatusLayout FlowStatus(const std::vector<StatusItem>& items, const std::string& hint, bool badge, int least_px,
                        int width, TextMeasure& measure, int& height) {
  StatusLayout out;
  const int gap = least_px;
  const int pad = std::max(1, least_px / 4);
  const int line_h = measure.Measure("Ag", TextStyle{UiFace::TEXT, least_px, OVERLAY_STATUS_TEXT}).h;
  const int badge_size = badge ? line_h : 0;
  const int room = std::max(1, width - 2 * gap - (badge_size > 0 ? badge_size + gap : 0));
  int x = 0, y = pad;
  if (!hint.empty()) {
    y = PlaceLines(measure, hint, TextStyle{UiFace::TEXT, least_px, OVERLAY_STATUS_HINT}, gap, pad, room, false, out.texts);
  } else {
    int row_h = 0;
    for (const StatusItem& item : items) {
      const TextStyle style{UiFace::TEXT, least_px, item.warning ? OVERLAY_STATUS_WARNING : OVERLAY_STATUS_TEXT};
      PlacedText t = Place(measure, item.text, style, 0, 0);
      if (x > 0 && x + t.at.w > room) {  // the next row
        y += row_h;
        x = 0;
        row_h = 0;
      }
      t.at.x = gap + x;
      t.at.y = y;
      x += t.at.w + gap;
      row_h = std::max(row_h, t.at.h);
      out.texts.push_back(std::move(t));
    }
    y += row_h;
  }
  if (badge_size > 0) out.badge = UiRect{width - gap / 2 - badge_size, pad, badge_size, badge_size};
  height = std::max(y, badge_size + pad) + pad;
  return out;
}

/// `line` (placed from (0, 0)) moved by (dx, dy).
void Shift(StatusLayout& line, int dx, int dy) {
  for (PlacedText& t : line.texts) {
    t.at.x += dx;
    t.at.y += dy;
  }
  if (line.badge.w > 0) {
    line.badge.x += dx;
    line.badge.y += dy;
  }
}

}  // namespace

StatusLayout LayOutStatusLine(const CanvasView& view, const std::vector<StatusItem>& items, const std::string& hint,
                              bool badge, TextMeasure& measure, int least_px) {
  StatusLayout row = LayOutStatusRow(view, items, hint, badge, measure);
  if (least_px <= 0 || !UnderSize(row, least_px, measure)) return row;
  // Readable instead: the texts at `least_px`, where the window has room for them. First the bar
  // above the field (a page held upright), the block against the field's top edge...
  const bool shown = !row.texts.empty();
  int height = 0;
  StatusLayout out = FlowStatus(items, hint, badge, least_px, view.w, measure, height);
  if (height <= view.y) {
    Shift(out, view.x, view.y - height);
    if (shown) out.strip = UiRect{view.x, view.y - height, view.w, height};
    return out;
  }
  // ... then the bar at the field's left (a page held sideways: the buttons stand at its right),
  // when it is wide enough for the widest item...
  int widest = 0;
  for (const PlacedText& t : row.texts) widest = std::max(widest, measure.Measure(t.text, TextStyle{UiFace::TEXT, least_px}).w);
  if (!hint.empty()) widest = 0;  // a hint breaks into lines of any width
  if (view.x >= widest + 3 * least_px && view.x >= 6 * least_px) {
    out = FlowStatus(items, hint, badge, least_px, view.x, measure, height);
    if (height <= view.h) {
      Shift(out, 0, view.y);
      if (shown) out.strip = UiRect{0, view.y, view.x, height};
      return out;
    }
  }
  // ... else over the field's top, taller than the row of cells where it must be.
  out = FlowStatus(items, hint, badge, least_px, view.w, measure, height);
  Shift(out, view.x, view.y);
  if (shown) out.strip = UiRect{view.x, view.y, view.w, height};
  return out;
}

TitleStripLayout LayOutTitleStrip(const CanvasView& view, bool help_label, bool badge, TextMeasure& measure,
                                  Language language, bool touch, int least_px) {
  TitleStripLayout out;
  if (view.w <= 0 || view.h <= 0) return out;
  const float scale = OverlayScale(view);
  const float centre = static_cast<float>(view.x) + Scaled(NOTICE_STRIP_CENTRE_X, scale);
  const int top = view.y + OverlayPx(NOTICE_STRIP_LABEL_TOP, scale);
  const int pad = OverlayPx(OVERLAY_STRIP_PAD, scale);
  int bottom = top;
  if (help_label) {
    const TextStyle style{UiFace::TEXT, std::max(least_px, TextPx(NOTICE_STRIP_TEXT_PX, scale, STATUS_MIN_TEXT_PX)),
                          OVERLAY_WHITE};
    const std::string label = UiString(touch ? UiText::TITLE_HELP_TOUCH : UiText::TITLE_HELP, language);
    const UiRect size = measure.Measure(label, style);
    if (size.w > 0) {
      const int plate_w = size.w + 2 * pad;
      out.plate = UiRect{static_cast<int>(std::lround(centre - static_cast<float>(plate_w) / 2)), top, plate_w, size.h};
      PlacedText text{label, style, UiRect{static_cast<int>(std::lround(centre)) - size.w / 2, top, size.w, size.h}};
      // A label made larger than the field's scale stays on the field: its right edge is near.
      const int over = least_px > 0 ? out.plate.x + plate_w - (view.x + view.w) : 0;
      if (over > 0) {
        out.plate.x -= over;
        text.at.x -= over;
      }
      out.texts.push_back(std::move(text));
      bottom = top + size.h;
    }
  }
  if (badge) {
    const int size = static_cast<int>(std::lround(Scaled(NOTICE_STRIP_BADGE, scale)));
    const int badge_top = std::max(view.y + OverlayPx(NOTICE_STRIP_BADGE_TOP, scale), bottom + pad);
    out.badge = UiRect{static_cast<int>(std::lround(centre - static_cast<float>(size) / 2)), badge_top, size, size};
  }
  return out;
}

HelpLayout LayOutHelp(const CanvasView& view, const std::vector<HelpLine>& lines, TextMeasure& measure,
                      Language language, int least_px, int page, bool touch) {
  HelpLayout out;
  if (view.output_w <= 0 || view.output_h <= 0) return out;
  const int room_w = view.output_w - 2 * OVERLAY_HELP_MARGIN;
  const int room_h = view.output_h - 2 * OVERLAY_HELP_MARGIN;
  int panel_w = 0, panel_h = 0;
  // The rows of the help each line took (top, bottom), from the panel's top: the pages break
  // between lines, never inside one (a pair's two columns stay together).
  struct HelpRow {
    int top, bottom;
    bool heading;  ///< a section's heading, which goes to the next page with its first line
  };
  std::vector<HelpRow> rows;
  // Lays the lines out at scale `s` into out.texts and out.pictures (from the panel's top-left)
  // and panel_h, in a panel `width` wide, `pad` from its edges (0: the pad at scale `s`).
  auto lay_out = [&](float s, int width, const std::vector<HelpLine>& shown, int pad = 0) {
    out.texts.clear();
    out.pictures.clear();
    rows.clear();
    panel_w = width;
    if (pad <= 0) pad = OverlayPx(HELP_PANEL_PAD, s);
    const int content_w = std::max(1, panel_w - 2 * pad);
    const int text_px = TextPx(HELP_TEXT_PX, s, OVERLAY_HELP_MIN_PX);
    const int column_gap = OverlayPx(HELP_COLUMN_GAP, s);
    const TextStyle key_style{UiFace::TEXT, text_px, OVERLAY_HELP_KEY};
    const TextStyle text_style{UiFace::TEXT, text_px, OVERLAY_HELP_TEXT};
    // A page button's picture: a square half as tall again as a line, as a finger sees it.
    const bool buttons = std::any_of(shown.begin(), shown.end(), [](const HelpLine& l) { return l.kind == HelpLineKind::BUTTON; });
    const int picture = buttons ? (measure.Measure("Ag", text_style).h * 3 + 1) / 2 : 0;
    // The first column of the pairs: as wide as its widest text that is not too wide.
    int column = 0;
    for (const HelpLine& line : shown) {
      if (line.kind == HelpLineKind::BUTTON) column = std::max(column, picture);
      if (line.kind != HelpLineKind::PAIR) continue;
      const int w = measure.Width(line.left, key_style);
      if (w <= OverlayPx(HELP_COLUMN_MAX, s)) column = std::max(column, w);
    }
    column = std::min(column, content_w / 2);
    int y = pad;
    for (const HelpLine& line : shown) {
      const std::size_t first_text = out.texts.size(), first_picture = out.pictures.size();
      switch (line.kind) {
        case HelpLineKind::TITLE: {
          const TextStyle style{UiFace::HEADING, TextPx(HELP_TITLE_PX, s, OVERLAY_HELP_MIN_PX + 2), OVERLAY_HELP_TITLE};
          y = PlaceLines(measure, line.left, style, pad, y, content_w, true, out.texts);
          break;
        }
        case HelpLineKind::SECTION: {
          y += OverlayPx(HELP_SECTION_GAP, s);
          const TextStyle style{UiFace::TEXT, TextPx(HELP_SECTION_PX, s, OVERLAY_HELP_MIN_PX + 1), OVERLAY_HELP_SECTION};
          y = PlaceLines(measure, line.left, style, pad, y, content_w, false, out.texts);
          break;
        }
        case HelpLineKind::TEXT: {
          y = PlaceLines(measure, line.left, text_style, pad, y, content_w, false, out.texts);
          break;
        }
        case HelpLineKind::PAIR: {
          const int right_w = std::max(1, content_w - column - column_gap);
          // Too wide for the column: the key on a line of its own (broken where even the panel is too
          // narrow for it), its meaning below.
          const bool own_line = measure.Width(line.left, key_style) > column;
          const int left_bottom = PlaceLines(measure, line.left, key_style, pad, y, content_w, false, out.texts);
          const int right_bottom = PlaceLines(measure, line.right, text_style, pad + column + column_gap,
                                              own_line ? left_bottom : y, right_w, false, out.texts);
          y = std::max(left_bottom, right_bottom);
          break;
        }
        case HelpLineKind::BUTTON: {
          // The picture, and what the button does beside its middle.
          const int gap = std::max(1, picture / 8);
          out.pictures.push_back(PlacedPicture{line.left, UiRect{pad, y + gap, picture, picture}});
          const int right_w = std::max(1, content_w - column - column_gap);
          std::vector<PlacedText> does;
          const int text_h = PlaceLines(measure, line.right, text_style, pad + column + column_gap, 0, right_w, false, does);
          const int top = y + gap + std::max(0, (picture - text_h) / 2);
          for (PlacedText& t : does) {
            t.at.y += top;
            out.texts.push_back(std::move(t));
          }
          y = std::max(y + picture + 2 * gap, top + text_h);
          break;
        }
        case HelpLineKind::FOOTER: {
          y += OverlayPx(HELP_SECTION_GAP, s);
          y = PlaceLines(measure, line.left, TextStyle{UiFace::TEXT, text_px, OVERLAY_HELP_FOOTER}, pad, y, content_w, true,
                         out.texts);
          break;
        }
      }
      int top = y, bottom = 0;
      for (std::size_t i = first_text; i < out.texts.size(); ++i) {
        top = std::min(top, out.texts[i].at.y);
        bottom = std::max(bottom, out.texts[i].at.y + out.texts[i].at.h);
      }
      for (std::size_t i = first_picture; i < out.pictures.size(); ++i) {
        top = std::min(top, out.pictures[i].at.y);
        bottom = std::max(bottom, out.pictures[i].at.y + out.pictures[i].at.h);
      }
      if (bottom > 0) rows.push_back({top, bottom, line.kind == HelpLineKind::SECTION});
    }
    panel_h = y + pad;
  };
  const float scale = OverlayScale(view);
  const int width = std::min(room_w, OverlayPx(HELP_PANEL_W, scale));
  lay_out(scale, width, lines);
  // Too tall: smaller texts in the same width (a narrower panel would wrap more lines, and grow).
  float fitted = scale;
  if (panel_h > room_h) {
    fitted = scale * static_cast<float>(room_h) / static_cast<float>(panel_h);
    lay_out(fitted, width, lines);
    // Sizes are whole pixels and smaller texts wrap otherwise: a few small steps more may fit.
    for (int step = 0; step < 8 && panel_h > room_h; ++step) {
      fitted *= 0.97f;
      lay_out(fitted, width, lines);
    }
  }
  const bool readable = least_px <= 0 || TextPx(HELP_TEXT_PX, fitted, OVERLAY_HELP_MIN_PX) >= least_px;
  // Still too tall, the texts at their least size: the last sections go, one at a time, and a
  // line says so. The first two (the goal and the bomb) always stay.
  if (readable && panel_h > room_h) {
    std::vector<HelpLine> kept = lines;
    for (;;) {
      std::vector<std::size_t> sections;
      for (std::size_t i = 0; i < kept.size(); ++i) {
        if (kept[i].kind == HelpLineKind::SECTION) sections.push_back(i);
      }
      if (sections.size() <= 2) break;
      // The last section runs to the footer (the note, once there, goes with it and comes back).
      const auto is_footer = [](const HelpLine& l) { return l.kind == HelpLineKind::FOOTER; };
      kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(sections.back()),
                 std::find_if(kept.begin(), kept.end(), is_footer));
      kept.insert(std::find_if(kept.begin(), kept.end(), is_footer), HelpLine{HelpLineKind::TEXT, UiString(UiText::HELP_CUT_NOTE, language), ""});
      lay_out(fitted, width, kept);
      if (panel_h <= room_h) break;
    }
  }

  out.scale = std::clamp(scale, 0.5f, 4.0f);
  if (!readable) {
    // Readable instead: the panel over the whole window, its texts `least_px` at least, close to its
    // edges; a page at a time where the window is too low for all of it. It leaves the bars below
    // and right of the field free: a page's buttons stand there (platform/web/page_buttons.h).
    const float s = std::max(scale, static_cast<float>(least_px) / static_cast<float>(HELP_TEXT_PX));
    const int pad = least_px;
    const int room_w = std::max(1, view.x + view.w - 2 * OVERLAY_HELP_MARGIN);
    const int room_h = std::max(1, view.y + view.h - 2 * OVERLAY_HELP_MARGIN);
    lay_out(s, room_w, lines, pad);
    out.dim = UiRect{0, 0, view.output_w, view.output_h};
    if (panel_h > room_h) {
      const TextStyle more_style{UiFace::TEXT, TextPx(HELP_TEXT_PX, s, OVERLAY_HELP_MIN_PX), OVERLAY_HELP_FOOTER};
      const std::string sample = UiFormat(touch ? UiText::HELP_MORE_TOUCH : UiText::HELP_MORE, language,
                                          {{"page", "9"}, {"pages", "9"}});
      std::vector<PlacedText> note;
      const int note_h = PlaceLines(measure, sample, more_style, 0, 0, room_w - 2 * pad, true, note);
      const int avail = std::max(1, room_h - 2 * pad - note_h - OverlayPx(HELP_SECTION_GAP, s));
      // Each page starts at the top of the first line the one before had no room for (a line
      // taller than a page has one to itself).
      std::vector<int> starts{pad};
      for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].bottom <= starts.back() + avail || rows[i].top <= starts.back()) continue;
        const bool heading_above = i > 0 && rows[i - 1].heading && rows[i - 1].top > starts.back();
        starts.push_back(heading_above ? rows[i - 1].top : rows[i].top);
      }
      out.pages = static_cast<int>(starts.size());
      out.page = std::clamp(page, 0, out.pages - 1);
      const int from = starts[static_cast<std::size_t>(out.page)];
      const bool last = out.page + 1 == out.pages;
      const int to = last ? std::numeric_limits<int>::max() : starts[static_cast<std::size_t>(out.page) + 1];
      const auto on_page = [&](const UiRect& at) { return at.y >= from && at.y < to; };
      std::erase_if(out.texts, [&](const PlacedText& t) { return !on_page(t.at); });
      std::erase_if(out.pictures, [&](const PlacedPicture& p) { return !on_page(p.at); });
      for (PlacedText& t : out.texts) t.at.y -= from - pad;
      for (PlacedPicture& p : out.pictures) p.at.y -= from - pad;
      if (!last) {
        const std::string text = UiFormat(touch ? UiText::HELP_MORE_TOUCH : UiText::HELP_MORE, language,
                                          {{"page", std::to_string(out.page + 1)}, {"pages", std::to_string(out.pages)}});
        PlaceLines(measure, text, more_style, pad, room_h - pad - note_h, room_w - 2 * pad, true, out.texts);
      }
      panel_h = room_h;
    }
    out.panel = UiRect{OVERLAY_HELP_MARGIN, OVERLAY_HELP_MARGIN + std::max(0, (room_h - panel_h) / 2), panel_w, panel_h};
  } else {
    out.dim = UiRect{view.x, view.y, view.w, view.h};
    // Centred on the canvas, kept inside the window.
    const int x = std::clamp(view.x + (view.w - panel_w) / 2, OVERLAY_HELP_MARGIN,
                             std::max(OVERLAY_HELP_MARGIN, view.output_w - OVERLAY_HELP_MARGIN - panel_w));
    const int y = std::clamp(view.y + (view.h - panel_h) / 2, OVERLAY_HELP_MARGIN,
                             std::max(OVERLAY_HELP_MARGIN, view.output_h - OVERLAY_HELP_MARGIN - panel_h));
    out.panel = UiRect{x, y, panel_w, panel_h};
  }
  const int x = out.panel.x, y = out.panel.y;
  for (PlacedText& t : out.texts) {
    t.at.x += x;
    t.at.y += y;
  }
  for (PlacedPicture& p : out.pictures) {
    p.at.x += x;
    p.at.y += y;
  }
  return out;
}
