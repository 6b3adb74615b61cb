#include "platform/overlay/title_prompt.h"

#include <algorithm>
#include <cmath>

#include "platform/overlay/overlay_layout.h"
#include "platform/overlay/overlay_style.h"
#include "platform/overlay/status_line.h"
#include "platform/text/line_break.h"
#include "platform/text/ui_texts.h"

TitlePromptLayout LayOutTitlePrompt(const CanvasView& view, int theme, TextMeasure& measure, Language language,
                                    int least_px) {
  TitlePromptLayout out;
  if (view.w <= 0 || view.h <= 0) return out;
  const float scale = OverlayScale(view);
  const int scaled_px = std::max(STATUS_MIN_TEXT_PX, OverlayPx(TITLE_PROMPT_TEXT_PX, scale));
  const int px = std::max(scaled_px, least_px);
  const int pad = std::max(OverlayPx(TITLE_PROMPT_PAD, scale), px / 3);
  const TextStyle prompt{UiFace::TEXT, px, OVERLAY_WHITE};
  const TextStyle name{UiFace::HEADING, px, TITLE_PROMPT_THEME};
  const TextStyle levels{UiFace::TEXT, px, OVERLAY_WHITE};

  // The lines, each broken to `room` pixels, top to bottom; resolves to their height.
  struct Line {
    std::string text;
    TextStyle style;
    UiRect size;
  };
  std::vector<Line> lines;
  const auto lay_out = [&](int room) {
    lines.clear();
    int height = 0;
    const auto add = [&](const std::string& text, const TextStyle& style) {
      const TextWidthFn width = [&](std::string_view piece) { return measure.Width(piece, style); };
      for (std::string& line : BreakLines(text, std::max(1, room), width)) {
        const UiRect size = measure.Measure(line, style);
        height += size.h;
        lines.push_back({std::move(line), style, size});
      }
    };
    add(UiString(UiText::TITLE_PROMPT, language), prompt);
    if (!ThemeName(theme, language).empty()) {
      add(ThemeName(theme, language), name);
      add(ThemeLevelsText(theme, language), levels);
    }
    return height + 2 * pad;
  };

  // In the column of the buttons, where the texts are readable there (a desktop window, a large page).
  int centre = view.x + static_cast<int>(std::lround(static_cast<float>(TITLE_PROMPT_CENTRE_X) * scale));
  int top = view.y + OverlayPx(TITLE_PROMPT_TOP, scale);
  int height = lay_out(OverlayPx(TITLE_PROMPT_WIDTH, scale) - 2 * pad);
  if (px > scaled_px) {
    // Made larger to be readable (a phone), the column is too narrow: the bar above the field (a
    // page held upright), else the bar at its left (held sideways), else over the field's right edge.
    const int gap = pad;
    if (lay_out(view.w - 2 * pad) + gap <= view.y) {
      height = lay_out(view.w - 2 * pad);
      centre = view.x + view.w / 2;
      top = view.y - height - gap;
    } else if (view.x >= 6 * px && lay_out(view.x - 2 * gap - 2 * pad) <= view.h) {
      height = lay_out(view.x - 2 * gap - 2 * pad);
      centre = view.x / 2;
      top = view.y;
    } else {
      height = lay_out(OverlayPx(TITLE_PROMPT_WIDTH, scale) - 2 * pad);
    }
  }
  int widest = 0;
  for (const Line& line : lines) widest = std::max(widest, line.size.w);
  const int plate_w = widest + 2 * pad;
  // Never past the window's right edge.
  centre = std::min(centre, view.output_w - plate_w / 2);
  out.plate = UiRect{centre - plate_w / 2, top, plate_w, height};
  int y = top + pad;
  for (const Line& line : lines) {
    out.texts.push_back(PlacedText{line.text, line.style, UiRect{centre - line.size.w / 2, y, line.size.w, line.size.h}});
    y += line.size.h;
  }
  return out;
}
