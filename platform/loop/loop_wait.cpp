#include "platform/loop/loop_wait.h"

#include <algorithm>

int LoopWaitMs(const LoopWake& w) {
  double wait = -1;  // until input comes
  const auto at_most = [&wait](double ms) { wait = wait < 0 ? ms : std::min(wait, ms); };
  if (w.canvas_runs && w.canvas_next >= 0) {
    // Wake for the canvas, but no sooner than the next frame: what is due meanwhile is processed
    // in time order by the next Advance anyway.
    wait = std::max(static_cast<double>(w.canvas_next - w.canvas_now), w.frame_wait);
  }
  if (w.needs_draw) at_most(w.frame_wait);
  if (w.canvas_runs && w.hint_end >= 0) at_most(std::max(0.0, static_cast<double>(w.hint_end - w.canvas_now)));
  if (w.badge_wait >= 0) at_most(w.badge_wait);
  return static_cast<int>(std::min(wait, 60000.0));
}
