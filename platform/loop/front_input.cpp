#include "platform/loop/front_input.h"

#include "platform/system/virtual_keys.h"

#include "platform/canvas/sprite_canvas.h"

void FrontInput::Press(const CanvasView& view, int x, int y, bool left) {
  // A press that closes the help or wakes a paused level goes no further.
  if (!play_.TakePress(left)) return;
  int cx = 0, cy = 0;
  if (CanvasPointFromWindow(view, x, y, cx, cy)) canvas_.PressLeft(cx, cy);
}

void FrontInput::PressCanvas(int x, int y) {
  if (play_.TakePress(true)) canvas_.PressLeft(x, y);
}

void FrontInput::Move(const CanvasView& view, int x, int y) {
  if (!play_.CanvasRuns()) return;
  int cx = 0, cy = 0;
  if (CanvasPointFromWindow(view, x, y, cx, cy) && (cx != last_x_ || cy != last_y_)) {
    last_x_ = cx;
    last_y_ = cy;
    canvas_.MovePointer(cx, cy);
  }
}

FrontKey FrontInput::Key(int key, bool repeat) {
  const KeyRoute route = play_.Route(key);
  if (route == KeyRoute::CANVAS) {
    canvas_.KeyDown(key, repeat);
    return FrontKey::NOTHING;
  }
  if (repeat) return FrontKey::NOTHING;  // a held key switches once
  switch (route) {
    case KeyRoute::HELP:
      play_.ToggleHelp();
      return FrontKey::REDRAW;
    case KeyRoute::CLOSE_HELP:
      play_.CloseHelp();
      // Escape closes the help and does what it always does: a level goes back to the title screen.
      if (key == VKEY_ESCAPE) canvas_.KeyDown(key, repeat);
      return FrontKey::REDRAW;
    case KeyRoute::STATUS:
      play_.ToggleStatus();
      return FrontKey::REDRAW;
    case KeyRoute::PAUSE:
      return FrontKey::PAUSE;
    case KeyRoute::MUTE:
      return FrontKey::MUTE;
    case KeyRoute::FULL_SCREEN:
      return FrontKey::FULL_SCREEN;
    case KeyRoute::LANGUAGE:
      return FrontKey::LANGUAGE;
    case KeyRoute::CANVAS:
      break;
  }
  return FrontKey::NOTHING;
}

PlayChange FrontInput::Sync() {
  play_.SetLevelInPlay(IsLevelPointer(canvas_.Pointer()));
  PlayChange change;
  if (play_.Paused() != pause_shown_) {
    pause_shown_ = play_.Paused();
    change.pause_changed = true;
  }
  if (play_.CanvasRuns() != canvas_runs_shown_) {
    canvas_runs_shown_ = play_.CanvasRuns();
    change.canvas_runs_changed = true;
    if (canvas_runs_shown_) last_x_ = last_y_ = -1;  // the next move reaches the canvas, wherever it is
  }
  return change;
}
