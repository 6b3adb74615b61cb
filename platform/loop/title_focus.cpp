/*
 * Lists what the title screen's highlight can stand on, moves the highlight through that list and
 * matches taps to it. Positions are reduced modulo the count given at each call, so the list may
 * shrink between calls.
 */
#include "platform/loop/title_focus.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

std::vector<TitleItem> TitleItems(const SpriteCanvas& canvas, bool help_label_shown) {
  std::vector<TitleItem> items;
  for (int theme = 0; theme < static_cast<int>(std::size(TITLE_BUTTON_KINDS)); ++theme) {
    const int kind = TITLE_BUTTON_KINDS[theme];
    for (int i = 0; i < canvas.ObjectCount(); ++i) {
      const ObjectId obj = canvas.ObjectAt(i);
      if (canvas.GetKind(obj) != kind || !canvas.IsVisible(obj)) continue;
      items.push_back({false, theme, canvas.GetLeft(obj), canvas.GetTop(obj), canvas.GetWidth(obj), canvas.GetHeight(obj)});
      // The first visible object of a kind is enough. A kind with none is left out, so an item's
      // index can differ from its theme.
      break;
    }
  }
  if (help_label_shown) items.push_back({true});
  return items;
}

bool TitleFocus::TabLeaves(bool back, int count) const {
  if (count <= 0) return true;
  if (!shown_) return false;
  return Index(count) == (back ? 0 : count - 1);
}

void TitleFocus::Step(int step, int count) {
  if (count <= 0) return;
  // Adding count lifts a negative remainder: from 0 by -1 among 5, -1 + 5 gives 4.
  index_ = ((Index(count) + step) % count + count) % count;
}

int TitleItemAt(const std::vector<TitleItem>& items, const CanvasView& view, const UiRect& help_label, int px, int py,
                int least) {
  int found = -1;
  std::int64_t nearest = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const TitleItem& item = items[i];
    const FocusTarget at = item.help ? FocusTarget{help_label.x, help_label.y, help_label.w, help_label.h}
                                     : FocusTargetFromCanvas(view, item.x, item.y, item.w, item.h);
    if (at.w <= 0 || at.h <= 0) continue;
    // Twice the centre, so that halves stay whole.
    const std::int64_t cx2 = 2LL * at.x + at.w, cy2 = 2LL * at.y + at.h;
    const std::int64_t half_w2 = std::max(at.w, least), half_h2 = std::max(at.h, least);
    // Measures from the pixel's middle, doubled too: x 10, w 4 and least 10 accept px 7 to 16,
    // exactly ten pixels.
    const std::int64_t dx = 2LL * px + 1 - cx2, dy = 2LL * py + 1 - cy2;
    if (dx < -half_w2 || dx >= half_w2 || dy < -half_h2 || dy >= half_h2) continue;
    const std::int64_t distance = dx * dx + dy * dy;
    // On equal distances the earlier item stays.
    if (found < 0 || distance < nearest) {
      found = static_cast<int>(i);
      nearest = distance;
    }
  }
  return found;
}
