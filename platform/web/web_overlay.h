#pragma once
// What the page draws over the field by itself, as the desktop does: the pause notice, the status
// line with the sound badge at its end, the title screen's strip ("F1 Help" and the badge) and the
// help panel. Laid out by platform/ui (overlay_layout.h) in device pixels, drawn with Canvas 2D on
// the page's overlay canvas in the built-in font.

#include <string>
#include <vector>

#include "platform/ui/help_panel.h"
#include "platform/ui/letterbox.h"
#include "platform/ui/overlay_layout.h"
#include "platform/ui/status_line.h"

class WebOverlay {
 public:
  /// Clears the overlay and sizes it to the page, device pixels; call before the Draw functions.
  void Begin();
  void DrawPause(const CanvasView& view);
  /// `hint` when not empty, else `items`; `badge` at the right end. Nothing but the badge when
  /// both are empty (the status line hidden with H).
  void DrawStatusLine(const CanvasView& view, const std::vector<StatusItem>& items, const std::string& hint,
                      SoundBadge badge);
  void DrawTitleStrip(const CanvasView& view, SoundBadge badge, bool help_label);
  void DrawHelp(const CanvasView& view, const std::vector<HelpLine>& lines);

  /// As last drawn, device pixels (empty when it did not show): the status strip, the help panel.
  UiRect StatusStrip() const { return strip_; }
  UiRect HelpPanel() const { return help_; }
  /// Forgets what was drawn (Begin does too).
  void Reset() { strip_ = help_ = UiRect{}; }

 private:
  UiRect strip_, help_;
};
