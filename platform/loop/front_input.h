#pragma once
// How a front end's presses, moves and keys reach the game, the same for every front end: through
// the pause and help rules of PlayState, from the window to the canvas by the letterbox, and the
// pointer's moves only when it stands on another canvas pixel. It also follows what the player
// should see of the pause (the notice, the stopped canvas). Mute, full screen, pointers, the clock
// and drawing stay with the front end.

#include "platform/loop/play_state.h"
#include "platform/overlay/letterbox.h"

class SpriteCanvas;

/// What a key leaves for the front end to do.
enum class FrontKey {
  NOTHING,      ///< done here (a canvas key, or a held key's repeat)
  REDRAW,       ///< the help or the status line switched: draw again
  PAUSE,        ///< P: bring the play state up to date, then TogglePause
  MUTE,         ///< M
  FULL_SCREEN,  ///< the full-screen key
  LANGUAGE,     ///< L
};

/// What changed in the play state as the player sees it, since the last Sync.
struct PlayChange {
  bool pause_changed = false;       ///< the pause notice comes or goes (PauseShown() says which)
  bool canvas_runs_changed = false;  ///< the canvas stopped or runs again (CanvasRunsShown() says which)
};

class FrontInput {
 public:
  /// Routes input by `play` (not owned, outlives this) to `canvas` (not owned).
  FrontInput(PlayState& play, SpriteCanvas& canvas) : play_(play), canvas_(canvas) {}

  /// A button pressed at window point (x, y), the canvas shown at `view`: closes the help, or
  /// wakes a paused level, or is a left press on the canvas when it falls on it.
  void Press(const CanvasView& view, int x, int y, bool left);
  /// A left press at canvas point (x, y), as Press makes it once mapped: what a key or a
  /// controller's button stands in for (the title highlight, the cell cursor).
  void PressCanvas(int x, int y);
  /// The pointer at window point (x, y): reaches the canvas while it runs, once per canvas pixel.
  void Move(const CanvasView& view, int x, int y);
  /// A key (classic virtual-key number): a canvas key goes to the canvas, F1 and H switch the help
  /// and the status line; the rest is the front end's. While the help shows, a key only closes it,
  /// but Escape closes it and then reaches the canvas as always.
  FrontKey Key(int key, bool repeat);

  /// Takes whether a level is in play from the canvas pointer and says what the player should now
  /// see differently. Call it after anything that may change the screen or the pause.
  PlayChange Sync();
  /// PlayState::Paused as last synced: whether the pause notice shows.
  bool PauseShown() const { return pause_shown_; }
  /// PlayState::CanvasRuns as last synced: whether the player sees the canvas run.
  bool CanvasRunsShown() const { return canvas_runs_shown_; }

 private:
  PlayState& play_;
  SpriteCanvas& canvas_;
  bool pause_shown_ = false;
  bool canvas_runs_shown_ = true;
  int last_x_ = -1, last_y_ = -1;  ///< the canvas pixel the pointer was last sent to
};
