/*
 * Turns the painter's calls into the page's qb_ calls, each colour packed into one integer. Begin
 * clears the way for a new drawing, the shape and text calls fill it, and End shows it. The
 * drawing_ flag ties the two together: End without a Begin before it does nothing, so the page
 * keeps the overlay it already shows.
 */
#include "platform/web/web_overlay.h"

#include "platform/web/web_page.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

/// 0xRRGGBBAA, as the page takes colours.
std::uint32_t Rgba(UiColour c) {
  // Red takes the top byte: r 255, g 128, b 0, a 255 give 0xFF8000FF. Widening before the shift
  // keeps red out of a signed int's sign bit.
  return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | c.a;
}

int Heading(const TextStyle& style) { return style.face == UiFace::HEADING ? 1 : 0; }

// Halves go away from zero: 2.5 gives 3, -2.5 gives -3.
int Round(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace

UiRect WebOverlayPainter::Measure(const std::string& text, const TextStyle& style) {
  int size[2] = {0, 0};
  qb_text_size(text.c_str(), Heading(style), style.px, size);
  return UiRect{0, 0, size[0], size[1]};
}

int WebOverlayPainter::FontsChanged() { return qb_fonts_loaded(); }

void WebOverlayPainter::Text(const PlacedText& t) {
  qb_overlay_text(t.text.c_str(), Heading(t.style), t.style.px, Rgba(t.style.colour), t.at.x, t.at.y, t.at.w, t.at.h);
}

void WebOverlayPainter::FillRect(const UiRect& r, UiColour colour) { qb_overlay_fill(r.x, r.y, r.w, r.h, Rgba(colour), 0); }

void WebOverlayPainter::RoundedRect(float x, float y, float w, float h, float radius, UiColour colour) {
  // The page's fill takes whole pixels; only the radius keeps its fraction.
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

void WebOverlayPainter::Picture(const std::string& svg, const UiRect& at) {
  qb_overlay_picture(svg.c_str(), at.x, at.y, at.w, at.h);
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
