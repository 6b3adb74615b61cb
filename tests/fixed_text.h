#pragma once
// Texts of a known size for the overlay's tests, as a font would measure them without one.

#include <string>

#include "platform/overlay/overlay_layout.h"
#include "platform/text/utf8.h"

/// `text` in `style`, one line `line_h` pixels high: every ASCII character half the size wide,
/// any other (a Chinese one) the whole size.
inline UiRect FixedTextSize(const std::string& text, const TextStyle& style, int line_h) {
  int halves = 0;
  for (const char32_t c : DecodeUtf8(text)) halves += c < 0x80 ? 1 : 2;
  return UiRect{0, 0, halves * style.px / 2, line_h};
}
