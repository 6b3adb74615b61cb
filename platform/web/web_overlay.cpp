#include "platform/web/web_overlay.h"

#include "platform/web/web_page.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

/// 0xRRGGBBAA, as the page takes colours.
std::uint32_t Rgba(UiColour c) {
  return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | c.a;
}

/// Widths kept at most: every piece the line breaker measured, at every size shown.
constexpr std::size_t WEB_MAX_WIDTHS = 8192;

int Heading(const TextStyle& style) { return style.face == UiFace::HEADING ? 1 : 0; }

int Round(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace

UiRect WebOverlayPainter::Measure(const std::string& text, const TextStyle& style) {
  int size[2] = {0, 0};
  qb_text_size(text.c_str(), Heading(style), style.px, style.wrap_w, size);
  return UiRect{0, 0, size[0], size[1]};
}

int WebOverlayPainter::Width(std::string_view text, const TextStyle& style) {
  // Kept by face, size and text: the line breaker measures the same pieces at every frame, and
  // each measure is a trip into the page. Forgotten when a face of the built-in font arrives
  // (until then the page's own fonts stood in).
  if (qb_fonts_loaded() != fonts_loaded_) {
    fonts_loaded_ = qb_fonts_loaded();
    widths_.clear();
  }
  std::string key = std::to_string(Heading(style)) + ' ' + std::to_string(style.px) + ' ';
  key.append(text);
  const auto found = widths_.find(key);
  if (found != widths_.end()) return found->second;
  if (widths_.size() >= WEB_MAX_WIDTHS) widths_.clear();
  int size[2] = {0, 0};
  qb_text_size(std::string(text).c_str(), Heading(style), style.px, 0, size);
  widths_.emplace(std::move(key), size[0]);
  return size[0];
}

void WebOverlayPainter::Text(const PlacedText& t) {
  qb_overlay_text(t.text.c_str(), Heading(t.style), t.style.px, t.style.wrap_w, Rgba(t.style.colour), t.at.x, t.at.y,
                  t.at.w, t.at.h);
}

void WebOverlayPainter::FillRect(const UiRect& r, UiColour colour) { qb_overlay_fill(r.x, r.y, r.w, r.h, Rgba(colour), 0); }

void WebOverlayPainter::RoundedRect(float x, float y, float w, float h, float radius, UiColour colour) {
  qb_overlay_fill(Round(x), Round(y), Round(w), Round(h), Rgba(colour), radius);
}

void WebOverlayPainter::Quad(ShapePoint a, ShapePoint b, ShapePoint c, ShapePoint d, UiColour colour) {
  const float xy[8] = {a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y};
  qb_overlay_quad(xy, Rgba(colour));
}

void WebOverlayPainter::Line(ShapePoint from, ShapePoint to, float width, UiColour colour) {
  qb_overlay_line(from.x, from.y, to.x, to.y, width, Rgba(colour));
}

void WebOverlayPainter::Arc(ShapePoint centre, float radius, float from, float to, float width, UiColour colour) {
  qb_overlay_arc(centre.x, centre.y, radius, from, to, width, Rgba(colour));
}

void WebOverlayPainter::Begin() {
  qb_overlay_begin();
  drawing_ = true;
}

void WebOverlayPainter::End() {
  if (!drawing_) return;
  qb_overlay_end();
  drawing_ = false;
}
