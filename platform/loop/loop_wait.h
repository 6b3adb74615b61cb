#pragma once
// How long a front end's loop may sleep: until the canvas's next timer or step (no sooner than the
// next frame), the next frame when something waits to be drawn, the end of the first-level hint,
// or the end of the speaker's moment after unmuting; or until input comes. A stopped canvas (pause,
// help) wakes for nothing of its own: its timers wait with its clock.

#include <cstdint>

/// What the loop knows when it goes to sleep. Waits in ms on the front end's clock; canvas times
/// in canvas ms.
struct LoopWake {
  double frame_wait = 0;          ///< until the next frame may be presented, >= 0
  bool needs_draw = false;        ///< something changed that is not drawn yet
  bool canvas_runs = true;        ///< not paused, no help over it
  std::int64_t canvas_now = 0;    ///< the canvas clock
  std::int64_t canvas_next = -1;  ///< the canvas's next timer or step; -1 none
  std::int64_t hint_end = -1;     ///< when the first-level hint ends; -1 not showing
  double badge_wait = -1;         ///< until the speaker's moment ends, >= 0; -1 not showing
};

/// The sleep, ms: -1 until input comes; never more than a minute.
int LoopWaitMs(const LoopWake& wake);
