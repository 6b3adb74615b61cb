/*
 * Keeps the sizes and widths a painter has measured, so that a repeated text is looked up instead
 * of measured again. Over comes first: it sets the painter and empties both maps when the painter
 * or its FontsChanged number differs. Until then Measure and Width answer with zeros.
 */
#include "platform/ui/measure_cache.h"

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
  // Only the face and the pixel size tell styles apart. The text goes last, so spaces or digits in
  // it cannot blur the two numbers.
  std::string key = std::to_string(static_cast<int>(style.face)) + ' ' + std::to_string(style.px) + ' ';
  key.append(text);
  return key;
}

UiRect MeasureCache::Measure(const std::string& text, const TextStyle& style) {
  if (painter_ == nullptr) return UiRect{};
  std::string key = Key(text, style);
  const auto found = sizes_.find(key);
  if (found != sizes_.end()) return found->second;
  if (sizes_.size() >= MEASURE_CACHE_MOST) sizes_.clear();
  const UiRect size = painter_->Measure(text, style);
  sizes_.emplace(std::move(key), size);
  return size;
}

int MeasureCache::Width(std::string_view text, const TextStyle& style) {
  if (painter_ == nullptr) return 0;
  std::string key = Key(text, style);
  const auto found = widths_.find(key);
  if (found != widths_.end()) return found->second;
  if (widths_.size() >= MEASURE_CACHE_MOST) widths_.clear();
  const int w = painter_->Width(text, style);
  widths_.emplace(std::move(key), w);
  return w;
}
