/*
 * Paints one frame's overlay from back to front. DrawOverlay asks a layout function for each
 * element's rectangles, then paints its plate first and its texts and pictures on top. The status
 * line or the title strip comes first, then the focus frame, then at most one panel with its
 * dimming. Along the way it fills an OverlayDrawn with where things went, so an early return still
 * reports what was painted before it.
 */
#include "platform/overlay/overlay_draw.h"

#include <algorithm>

#include "platform/overlay/speaker_badge.h"
#include "platform/overlay/title_prompt.h"

namespace {

constexpr UiColour Black(std::uint8_t alpha) { return UiColour{0, 0, 0, alpha}; }

float F(int v) { return static_cast<float>(v); }

/// `r` with its corners rounded by `radius`.
void Rounded(OverlayPainter& painter, const UiRect& r, float radius, UiColour colour) {
  painter.RoundedRect(F(r.x), F(r.y), F(r.w), F(r.h), radius, colour);
}

/// A rounded panel with its rim, as the notices show; `scale` sizes the rim and the corners.
void Panel(OverlayPainter& painter, const UiRect& panel, float scale) {
  const float rim = F(OVERLAY_RIM) * scale;
  const float radius = F(OVERLAY_PANEL_RADIUS) * scale;
  Rounded(painter, panel, radius, OVERLAY_PANEL_RIM);
  // The inner radius is smaller by the rim, which keeps both corner arcs concentric and the rim
  // evenly thick: a radius of 12 with a rim of 2 leaves 10 inside.
  painter.RoundedRect(F(panel.x) + rim, F(panel.y) + rim, F(panel.w) - 2 * rim, F(panel.h) - 2 * rim, radius - rim,
                      OVERLAY_PANEL);
}

/// Draws `texts`, and keeps in `least` the smallest size drawn (a squeezed text's by how much).
void Texts(OverlayPainter& painter, TextMeasure& measure, const std::vector<PlacedText>& texts, float& least) {
  for (const PlacedText& t : texts) {
    painter.Text(t);
    const int own_h = measure.Measure(t.text, t.style).h;
    // A text placed lower than it measures was squeezed by its layout. One of 12 pixels that
    // measures 16 high but is placed 12 high has a squeeze of 0.75 and counts as 9 pixels.
    const float squeeze = own_h > 0 && t.at.h < own_h ? static_cast<float>(t.at.h) / static_cast<float>(own_h) : 1.0f;
    const float px = static_cast<float>(t.style.px) * squeeze;
    // Zero means no text has counted yet, so the first non-empty one sets the value. It carries
    // over from call to call within a frame.
    if (!t.text.empty() && (least <= 0 || px < least)) least = px;
  }
}

/// A page button's picture as the page shows the button: a dark plate with a grey rim.
void Picture(OverlayPainter& painter, const PlacedPicture& p) {
  const float side = F(p.at.w);
  // At least one pixel, or the rim would fade on a small picture.
  const float rim = std::max(1.0f, side * HELP_BUTTON_RIM);
  const float radius = side * HELP_BUTTON_RADIUS;
  Rounded(painter, p.at, radius, HELP_BUTTON_RIM_COLOUR);
  painter.RoundedRect(F(p.at.x) + rim, F(p.at.y) + rim, side - 2 * rim, side - 2 * rim, radius - rim, HELP_BUTTON_FACE);
  const int inner = static_cast<int>(side * HELP_BUTTON_PICTURE);
  painter.Picture(p.svg, UiRect{p.at.x + (p.at.w - inner) / 2, p.at.y + (p.at.h - inner) / 2, inner, inner});
}

/// The sound badge in the square `at`; nothing for none.
void Badge(OverlayPainter& painter, const UiRect& at, SoundBadge badge) {
  if (badge == SoundBadge::NONE || at.w <= 0) return;
  PaintSpeakerBadge(painter, F(at.x), F(at.y), F(at.w), badge == SoundBadge::MUTED);
}

}  // namespace

OverlayDrawn DrawOverlay(OverlayPainter& painter, TextMeasure& measure, const CanvasView& view, const OverlayScene& scene) {
  OverlayDrawn drawn;
  if (view.w <= 0 || view.h <= 0) return drawn;
  const bool badge = scene.badge != SoundBadge::NONE;
  if (scene.level_in_play) {
    const StatusLayout line = LayOutStatusLine(view, scene.items, scene.hint, badge, measure, scene.least_text_px);
    drawn.strip = line.strip;
    // The strip is empty when there are no texts, yet the badge may still have its square, so it
    // is drawn regardless.
    if (line.strip.h > 0) painter.FillRect(line.strip, Black(OVERLAY_STRIP_ALPHA));
    Texts(painter, measure, line.texts, drawn.least_text_px);
    Badge(painter, line.badge, scene.badge);
  } else {
    const TitleStripLayout strip =
        LayOutTitleStrip(view, scene.help_label, badge, measure, scene.language, scene.touch, scene.least_text_px);
    drawn.help_label = strip.plate;
    if (strip.plate.w > 0) Rounded(painter, strip.plate, F(strip.plate.h) / 3, Black(OVERLAY_STRIP_ALPHA));
    Texts(painter, measure, strip.texts, drawn.least_text_px);
    Badge(painter, strip.badge, scene.badge);
    if (scene.title_prompt) {
      const TitlePromptLayout prompt =
          LayOutTitlePrompt(view, scene.title_theme, measure, scene.language, scene.least_text_px);
      drawn.title_prompt = prompt.plate;
      Rounded(painter, prompt.plate, F(OverlayPx(TITLE_PROMPT_RADIUS, OverlayScale(view))), Black(OVERLAY_STRIP_ALPHA));
      Texts(painter, measure, prompt.texts, drawn.least_text_px);
    }
  }

  // Keys and controllers act here; the help and the pause notice dim it like the rest.
  PaintFocusFrame(painter, view, scene.focus);

  // Help wins when both flags are set, and the pause notice is then not laid out at all.
  if (scene.help_open) {
    const HelpLayout help =
        LayOutHelp(view, scene.help_lines, measure, scene.language, scene.least_text_px, scene.help_page, scene.touch);
    if (help.panel.w <= 0) return drawn;
    drawn.help_panel = help.panel;
    drawn.help_pages = help.pages;
    // Where the help is split, this is the page after clamping: asking for page 7 of 3 pages
    // reports 2, counted from 0.
    drawn.help_page = help.page;
    drawn.help_pictures = static_cast<int>(help.pictures.size());
    painter.FillRect(help.dim, Black(OVERLAY_HELP_DIM_ALPHA));
    // This scale follows the canvas, held between 0.5 and 4, and not the smaller one the texts may
    // have been fitted at.
    Panel(painter, help.panel, help.scale);
    Texts(painter, measure, help.texts, drawn.least_text_px);
    for (const PlacedPicture& p : help.pictures) Picture(painter, p);
  } else if (scene.pause_shown) {
    const PauseLayout pause = LayOutPause(view, measure, scene.language, scene.touch, scene.least_text_px, scene.pad);
    if (pause.panel.w <= 0) return drawn;
    drawn.pause_panel = pause.panel;
    painter.FillRect(pause.dim, Black(OVERLAY_DIM_ALPHA));
    Panel(painter, pause.panel, pause.scale);
    // The pause sign's bars, their ends rounded.
    for (const UiRect& bar : pause.bars) Rounded(painter, bar, F(bar.w) / 3, OVERLAY_WHITE);
    Texts(painter, measure, pause.texts, drawn.least_text_px);
  }
  return drawn;
}
