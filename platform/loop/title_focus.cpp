#include "platform/loop/title_focus.h"

std::vector<TitleItem> TitleItems(const SpriteCanvas& canvas, bool help_label_shown) {
  std::vector<TitleItem> items;
  for (const int kind : TITLE_BUTTON_KINDS) {
    for (int i = 0; i < canvas.ObjectCount(); ++i) {
      const ObjectId obj = canvas.ObjectAt(i);
      if (canvas.GetKind(obj) != kind || !canvas.IsVisible(obj)) continue;
      items.push_back({false, canvas.GetLeft(obj), canvas.GetTop(obj), canvas.GetWidth(obj), canvas.GetHeight(obj)});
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
  index_ = ((Index(count) + step) % count + count) % count;
}
