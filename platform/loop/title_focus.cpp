#include "platform/loop/title_focus.h"

#include <iterator>

std::vector<TitleItem> TitleItems(const SpriteCanvas& canvas, bool help_label_shown) {
  std::vector<TitleItem> items;
  for (int theme = 0; theme < static_cast<int>(std::size(TITLE_BUTTON_KINDS)); ++theme) {
    const int kind = TITLE_BUTTON_KINDS[theme];
    for (int i = 0; i < canvas.ObjectCount(); ++i) {
      const ObjectId obj = canvas.ObjectAt(i);
      if (canvas.GetKind(obj) != kind || !canvas.IsVisible(obj)) continue;
      items.push_back({false, theme, canvas.GetLeft(obj), canvas.GetTop(obj), canvas.GetWidth(obj), canvas.GetHeight(obj)});
      break;
    }
  }
  if (help_label_shown) items.push_back({true});
  return items;
}

void TitleFocus::Step(int step, int count) {
  if (count <= 0) return;
  index_ = ((Index(count) + step) % count + count) % count;
}
