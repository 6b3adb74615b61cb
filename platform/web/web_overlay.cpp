#include "platform/web/web_overlay.h"

#include "platform/web/web_page.h"

#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/ui/speaker_badge.h"

namespace {

/// 0xRRGGBBAA, as the page takes colours.
std::uint32_t Rgba(UiColour c) {
  return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | c.a;
}

/// Widths kept at most: every piece the line breaker measured, at every size shown.
constexpr std::size_t WEB_MAX_WIDTHS = 8192;

int Heading(const TextStyle& style) { return style.face == UiFace::HEADING ? 1 : 0; }

/// Measures with the page's Canvas 2D text in the built-in font.
class WebMeasure final : public TextMeasure {
 public:
  UiRect Measure(const std::string& text, const TextStyle& style) override {
    int size[2] = {0, 0};
    qb_text_size(text.c_str(), Heading(style), style.px, style.wrap_w, size);
    return UiRect{0, 0, size[0], size[1]};
  }
  /// Kept by face, size and text: the line breaker measures the same pieces at every frame, and
  /// each measure is a trip into the page. Forgotten when a face of the built-in font arrives
  /// (until then the page's own fonts stood in).
  int Width(std::string_view text, const TextStyle& style) override {
    static std::unordered_map<std::string, int> widths;
    static int fonts_loaded = 0;
    if (qb_fonts_loaded() != fonts_loaded) {
      fonts_loaded = qb_fonts_loaded();
      widths.clear();
    }
    std::string key = std::to_string(Heading(style)) + ' ' + std::to_string(style.px) + ' ';
    key.append(text);
    const auto found = widths.find(key);
    if (found != widths.end()) return found->second;
    if (widths.size() >= WEB_MAX_WIDTHS) widths.clear();
    int size[2] = {0, 0};
    qb_text_size(std::string(text).c_str(), Heading(style), style.px, 0, size);
    widths.emplace(std::move(key), size[0]);
    return size[0];
  }
};

void Fill(const UiRect& r, UiColour colour, double radius = 0) {
  qb_overlay_fill(r.x, r.y, r.w, r.h, Rgba(colour), radius);
}

void DrawTexts(const std::vector<PlacedText>& texts) {
  for (const PlacedText& t : texts) {
    qb_overlay_text(t.text.c_str(), Heading(t.style), t.style.px, t.style.wrap_w, Rgba(t.style.colour), t.at.x, t.at.y,
                    t.at.w, t.at.h);
  }
}

/// A rounded panel with its rim, as the notices show.
void DrawPanel(const UiRect& panel, float scale) {
  const int rim = OverlayPx(OVERLAY_RIM, scale);
  const double radius = static_cast<double>(OVERLAY_PANEL_RADIUS) * scale;
  Fill(panel, OVERLAY_PANEL_RIM, radius);
  Fill(UiRect{panel.x + rim, panel.y + rim, panel.w - 2 * rim, panel.h - 2 * rim}, OVERLAY_PANEL, radius - rim);
}

/// The shared pictures' shapes, drawn on the page's overlay.
class WebShapePainter final : public ShapePainter {
 public:
  void RoundedRect(float x, float y, float w, float h, float radius, UiColour colour) override {
    qb_overlay_fill(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), static_cast<int>(std::lround(w)),
                    static_cast<int>(std::lround(h)), Rgba(colour), radius);
  }
  void Quad(ShapePoint a, ShapePoint b, ShapePoint c, ShapePoint d, UiColour colour) override {
    const float xy[8] = {a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y};
    qb_overlay_quad(xy, Rgba(colour));
  }
  void Line(ShapePoint from, ShapePoint to, float width, UiColour colour) override {
    qb_overlay_line(from.x, from.y, to.x, to.y, width, Rgba(colour));
  }
  void Arc(ShapePoint centre, float radius, float from, float to, float width, UiColour colour) override {
    qb_overlay_arc(centre.x, centre.y, radius, from, to, width, Rgba(colour));
  }
};

void DrawBadge(const UiRect& at, SoundBadge badge) {
  if (badge == SoundBadge::NONE || at.w <= 0) return;
  WebShapePainter painter;
  PaintSpeakerBadge(painter, static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.w),
                    badge == SoundBadge::MUTED);
}

constexpr UiColour Black(std::uint8_t alpha) { return UiColour{0, 0, 0, alpha}; }

}  // namespace

void WebOverlay::Begin() {
  Reset();
  qb_overlay_begin();
}

void WebOverlay::DrawPause(const CanvasView& view) {
  WebMeasure measure;
  const PauseLayout layout = LayOutPause(view, measure);
  if (layout.panel.w <= 0) return;
  Fill(layout.dim, Black(OVERLAY_DIM_ALPHA));
  DrawPanel(layout.panel, layout.scale);
  for (const UiRect& bar : layout.bars) Fill(bar, OVERLAY_WHITE, bar.w / 3.0);
  DrawTexts(layout.texts);
}

void WebOverlay::DrawStatusLine(const CanvasView& view, const std::vector<StatusItem>& items, const std::string& hint,
                                SoundBadge badge) {
  WebMeasure measure;
  const StatusLayout layout = LayOutStatusLine(view, items, hint, badge != SoundBadge::NONE, measure);
  strip_ = layout.strip;
  if (layout.strip.h > 0) Fill(layout.strip, Black(OVERLAY_STRIP_ALPHA));
  DrawTexts(layout.texts);
  DrawBadge(layout.badge, badge);
}

void WebOverlay::DrawTitleStrip(const CanvasView& view, SoundBadge badge, bool help_label) {
  WebMeasure measure;
  const TitleStripLayout layout = LayOutTitleStrip(view, help_label, badge != SoundBadge::NONE, measure);
  if (layout.plate.w > 0) Fill(layout.plate, Black(OVERLAY_STRIP_ALPHA), layout.plate.h / 3.0);
  DrawTexts(layout.texts);
  DrawBadge(layout.badge, badge);
}

void WebOverlay::DrawHelp(const CanvasView& view, const std::vector<HelpLine>& lines) {
  WebMeasure measure;
  const HelpLayout layout = LayOutHelp(view, lines, measure);
  help_ = layout.panel;
  if (layout.panel.w <= 0) return;
  Fill(layout.dim, Black(OVERLAY_HELP_DIM_ALPHA));
  DrawPanel(layout.panel, layout.scale);
  DrawTexts(layout.texts);
}
