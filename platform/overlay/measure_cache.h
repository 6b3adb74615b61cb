#pragma once
// The sizes of the texts the overlay has measured, kept in front of the backend's painter: the
// layouts measure the same lines and pieces of lines (the line breaker) at every frame, and a
// backend's measure is costly (a font's metrics, a trip into the page). One cache for every
// backend; the painters themselves keep none.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/overlay/overlay_layout.h"
#include "platform/overlay/overlay_painter.h"

/// Sizes kept at most, each of the two kinds: every piece the line breaker measured, at every size
/// shown. Past this the cache starts afresh (a window resized again and again).
inline constexpr std::size_t MEASURE_CACHE_MOST = 8192;

/// A TextMeasure that asks a painter once for each text in each face and size.
class MeasureCache final : public TextMeasure {
 public:
  /// Measures through `painter` from here on; forgets what it kept when that is another painter
  /// or the painter's fonts changed since (OverlayPainter::FontsChanged).
  TextMeasure& Over(OverlayPainter& painter);
  /// Forgets every size kept.
  void Clear();

  UiRect Measure(const std::string& text, const TextStyle& style) override;
  int Width(std::string_view text, const TextStyle& style) override;

 private:
  /// The key of `text` in `style`: its face and size, then the text (the colour changes no size).
  static std::string Key(std::string_view text, const TextStyle& style);

  OverlayPainter* painter_ = nullptr;
  int fonts_ = 0;  ///< the painter's FontsChanged when last asked
  std::unordered_map<std::string, UiRect> sizes_;
  std::unordered_map<std::string, int> widths_;
};
