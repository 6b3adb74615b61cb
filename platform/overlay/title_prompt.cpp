#include "platform/overlay/title_prompt.h"

#include <algorithm>
#include <cmath>

#include "platform/overlay/overlay_layout.h"
#include "platform/overlay/overlay_style.h"
#include "platform/overlay/status_line.h"
#include "platform/text/line_break.h"
#include "platform/text/ui_texts.h"

namespace {

constexpr int TITLE_LEVELS_PER_THEME = 10;
constexpr int TITLE_THEMES = 4;

}  // namespace

std::string ThemeLevelsText(int theme, Language language) {
  if (theme < 0 || theme >= TITLE_THEMES) return std::string();
  const int first = theme * TITLE_LEVELS_PER_THEME + 1;
  return UiFormat(UiText::TITLE_THEME_LEVELS, language,
                  {{"first", std::to_string(first)}, {"last", std::to_string(first + TITLE_LEVELS_PER_THEME - 1)}});
}

TitlePromptLayout LayOutTitlePrompt(const CanvasView& view, int theme, TextMeasure& measure, Language language) {
  TitlePromptLayout out;
  if (view.w <= 0 || view.h <= 0) return out;
  const float scale = OverlayScale(view);
  const int px = std::max(STATUS_MIN_TEXT_PX, OverlayPx(TITLE_PROMPT_TEXT_PX, scale));
  const int pad = OverlayPx(TITLE_PROMPT_PAD, scale);
  const int room = std::max(1, OverlayPx(TITLE_PROMPT_WIDTH, scale) - 2 * pad);
  const TextStyle prompt{UiFace::TEXT, px, OVERLAY_WHITE};
  const TextStyle name{UiFace::HEADING, px, TITLE_PROMPT_THEME};
  const TextStyle levels{UiFace::TEXT, px, OVERLAY_WHITE};

  // The lines, each broken to the column's width, top to bottom.
  struct Line {
    std::string text;
    TextStyle style;
  };
  std::vector<Line> lines;
  const auto add = [&](const std::string& text, const TextStyle& style) {
    const TextWidthFn width = [&](std::string_view piece) { return measure.Width(piece, style); };
    for (std::string& line : BreakLines(text, room, width)) lines.push_back({std::move(line), style});
  };
  add(UiString(UiText::TITLE_PROMPT, language), prompt);
  if (theme >= 0 && theme < TITLE_THEMES) {
    add(ThemeName(theme, language), name);
    add(ThemeLevelsText(theme, language), levels);
  }

  const int centre = view.x + static_cast<int>(std::lround(static_cast<float>(TITLE_PROMPT_CENTRE_X) * scale));
  int y = view.y + OverlayPx(TITLE_PROMPT_TOP, scale) + pad;
  int widest = 0;
  for (const Line& line : lines) {
    const UiRect size = measure.Measure(line.text, line.style);
    out.texts.push_back(PlacedText{line.text, line.style, UiRect{centre - size.w / 2, y, size.w, size.h}});
    widest = std::max(widest, size.w);
    y += size.h;
  }
  const int plate_w = widest + 2 * pad;
  const int top = view.y + OverlayPx(TITLE_PROMPT_TOP, scale);
  out.plate = UiRect{centre - plate_w / 2, top, plate_w, y + pad - top};
  return out;
}
