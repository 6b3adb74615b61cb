#include "platform/web/page_buttons.h"

#include <algorithm>

namespace {

/// The field letterboxed into `w` by `h`: its size, CSS pixels.
void FitField(int w, int h, int canvas_w, int canvas_h, int& fw, int& fh) {
  if (static_cast<long long>(w) * canvas_h <= static_cast<long long>(h) * canvas_w) {
    fw = w;
    fh = static_cast<int>(static_cast<long long>(w) * canvas_h / canvas_w);
  } else {
    fh = h;
    fw = static_cast<int>(static_cast<long long>(h) * canvas_w / canvas_h);
  }
}

/// The gap of a row of `count` buttons along `length`: PAGE_BUTTON_GAP, or less (down to
/// PAGE_BUTTON_GAP_LEAST) where the buttons would otherwise be smaller than `least`.
int Gap(int length, int count, int least) {
  int gap = PAGE_BUTTON_GAP;
  while (gap > PAGE_BUTTON_GAP_LEAST && (length - gap * (count + 1)) / count < least) --gap;
  return gap;
}

/// `count` buttons in a row (across when `across`, else down) centred in `strip`; their side
/// shrinks when the strip is too short for the row at `side`, and then the gaps, to keep `least`.
std::vector<CssRect> Row(const CssRect& strip, bool across, int count, int side, int least) {
  const int length = across ? strip.w : strip.h;
  const int gap = Gap(length, count, least);
  const int fit = (length - gap * (count + 1)) / count;
  side = std::min(side, fit);
  std::vector<CssRect> row;
  const int used = count * side + (count - 1) * gap;
  int at = (across ? strip.x : strip.y) + (length - used) / 2;
  const int thick = across ? strip.h : strip.w;
  const int cross = (across ? strip.y : strip.x) + (thick - side) / 2;
  for (int i = 0; i < count; ++i) {
    row.push_back(across ? CssRect{at, cross, side, side} : CssRect{cross, at, side, side});
    at += side + gap;
  }
  return row;
}

}  // namespace

PageButtonsLayout LayOutPageButtons(int page_w, int page_h, int canvas_w, int canvas_h, int count, int button_px) {
  PageButtonsLayout out;
  out.field_area = CssRect{0, 0, page_w, page_h};
  if (count <= 0 || page_w <= 0 || page_h <= 0 || canvas_w <= 0 || canvas_h <= 0 || button_px <= 0) return out;
  const int least = button_px / 2;
  const int need = button_px + 2 * PAGE_BUTTON_GAP;  // a bar this thick holds the row
  const auto fits = [&](int length) { return (length - Gap(length, count, least) * (count + 1)) / count >= least; };
  int fw = 0, fh = 0;
  FitField(page_w, page_h, canvas_w, canvas_h, fw, fh);
  const int bar_below = (page_h - fh) / 2;  // the field is centred: each bar is half the slack
  const int bar_beside = (page_w - fw) / 2;
  if (bar_below >= need && fits(page_w)) {
    out.buttons = Row(CssRect{0, page_h - bar_below, page_w, bar_below}, true, count, button_px, least);
  } else if (bar_beside >= need && fits(page_h)) {
    out.buttons = Row(CssRect{page_w - bar_beside, 0, bar_beside, page_h}, false, count, button_px, least);
  } else if (page_w > page_h && fits(page_h) && page_w > need) {
    // A wide page without a bar to spare: the field gives up a column at the right.
    out.field_area = CssRect{0, 0, page_w - need, page_h};
    out.buttons = Row(CssRect{page_w - need, 0, need, page_h}, false, count, button_px, least);
  } else if (fits(page_w) && page_h > need) {
    out.field_area = CssRect{0, 0, page_w, page_h - need};
    out.buttons = Row(CssRect{0, page_h - need, page_w, need}, true, count, button_px, least);
  }
  return out;
}
