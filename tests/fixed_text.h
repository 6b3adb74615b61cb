#pragma once
// Texts of a known size for the overlay's tests, as a font would measure them without one.

#include <string>

#include "platform/ui/overlay_layout.h"

/// `text` in `style`: every character half the size wide (a Chinese one the whole size), a line
/// `line_h` pixels high, wrapped into as many lines as the wrap width needs.
inline UiRect FixedTextSize(const std::string& text, const TextStyle& style, int line_h) {
  int halves = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) halves += 1;
    if (byte >= 0xC0) halves += 2;  // the lead byte of a wide character
  }
  const int w = halves * style.px / 2;
  if (style.wrap_w <= 0 || w <= style.wrap_w) return UiRect{0, 0, w, line_h};
  const int lines = (w + style.wrap_w - 1) / style.wrap_w;
  return UiRect{0, 0, style.wrap_w, lines * line_h};
}
