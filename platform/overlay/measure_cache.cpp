/*
 * Answers repeated text measurements from two maps, one of sizes and one of widths, and asks the
 * painter only on a miss. Over must come first, and again whenever the painter or its fonts may
 * have changed, since that is where stale sizes are dropped.
 */
#include "platform/overlay/measure_cache.h"

TextMeasure& MeasureCache::Over(OverlayPainter& painter) {
  const int fonts = painter.FontsChanged();
  if (&painter != painter_ || fonts != fonts_) Clear();
  painter_ = &painter;
  fonts_ = fonts;
  return *this;
}

void MeasureCache::Clear() {
  sizes_.clear();
  widths_.clear();
}

std::string MeasureCache::Key(std::string_view text, const TextStyle& style) {
  // The space after the size keeps the keys apart: "2x" at 1 px ends in "1 2x", "x" at 12 px in
  // "12 x".
  std::string key = std::to_string(static_cast<int>(style.face)) + ' ' + std::to_string(style.px) + ' ';
  key.append(text);
  return key;
}

namespace {

/// What `kept` holds under `key`, else what `ask` answers, kept; a full map starts afresh.
template <typename Value, typename Ask>
Value Kept(std::unordered_map<std::string, Value>& kept, std::string key, const Ask& ask) {
  const auto found = kept.find(key);
  if (found != kept.end()) return found->second;
  // Only a miss can empty the map, before the new value goes in.
  if (kept.size() >= MEASURE_CACHE_MOST) kept.clear();
  const Value value = ask();
  kept.emplace(std::move(key), value);
  return value;
}

}  // namespace

UiRect MeasureCache::Measure(const std::string& text, const TextStyle& style) {
  // Before the first Over there is nobody to ask, and the zero answer is not kept.
  if (painter_ == nullptr) return UiRect{};
  return Kept(sizes_, Key(text, style), [&] { return painter_->Measure(text, style); });
}

int MeasureCache::Width(std::string_view text, const TextStyle& style) {
  if (painter_ == nullptr) return 0;
  return Kept(widths_, Key(text, style), [&] { return painter_->Width(text, style); });
}
