#pragma once
// The title screen's highlight, for players without a mouse: it stands on one of the four theme
// buttons or on the help label, moves with Tab, the arrows, the d-pad and the stick, and choosing
// does what a press on the highlighted item does.

#include <vector>

#include "platform/canvas/sprite_canvas.h"
#include "platform/overlay/focus_frame.h"

/// The theme buttons' kinds as the canvas knows them, in the order the highlight visits them:
/// grass, desert, snow, lava (the game's KIND_BUTTON_GRASS to KIND_BUTTON_LAVA).
inline constexpr int TITLE_BUTTON_KINDS[] = {7, 8, 9, 10};

/// One item the highlight can stand on.
struct TitleItem {
  bool help = false;      ///< the help label; else a theme button
  int theme = -1;         ///< a button's theme: 0 grass to 3 lava
  int x = 0, y = 0, w = 0, h = 0;  ///< a button's rectangle, canvas pixels
  /// A theme button that canvas point (cx, cy) falls on; never the help label.
  bool Covers(int cx, int cy) const { return !help && cx >= x && cy >= y && cx < x + w && cy < y + h; }
};

/// The items on the title screen now: the theme buttons found on `canvas` (visible objects of the
/// button kinds) in their order, then the help label when `help_label_shown`.
std::vector<TitleItem> TitleItems(const SpriteCanvas& canvas, bool help_label_shown);

/// The item a tap at output point (px, py) stands in for, on a touch screen: each item answers
/// within its rectangle grown to `least` output pixels across (centred on it, its picture
/// unchanged), the nearest centre where two such targets overlap; -1 for none. `help_label` is the
/// label's rectangle, output pixels, as last drawn.
int TitleItemAt(const std::vector<TitleItem>& items, const CanvasView& view, const UiRect& help_label, int px, int py,
                int least);

class TitleFocus {
 public:
  /// Shows the highlight on the first item (grass).
  void Show() { shown_ = true; index_ = 0; }
  void Hide() { shown_ = false; }
  bool Shown() const { return shown_; }
  /// On by `step` items (+1 on, -1 back), around the end, among `count` items.
  void Step(int step, int count);
  /// The item it stands on, among `count` items.
  int Index(int count) const { return count > 0 ? index_ % count : 0; }
  /// Whether Tab (Shift+Tab when `back`) leaves the title screen for the controls beside the field
  /// on a system that has some (a page's buttons), among `count` items: from the last item on
  /// (from the first one back), and at once where there is nothing to move over. The first Tab of
  /// a hidden highlight shows it on the first item instead.
  bool TabLeaves(bool back, int count) const;

 private:
  bool shown_ = false;
  int index_ = 0;
};
