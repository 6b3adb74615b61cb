#pragma once
// The player's comforts as plain state, no SDL: pausing a level (P, the window losing the focus or
// being minimised), the help panel (F1), the status line (H), muting (M), which keys the front end
// keeps for itself, and the canvas clock that leaves out the time a level stood paused or a message
// box was open. The front end feeds it what happened; tests drive it the same way without a window.

#include <cstdint>
#include <span>

/// Where a key press goes.
enum class KeyRoute { CANVAS, PAUSE, MUTE, FULL_SCREEN, HELP, STATUS, LANGUAGE, CLOSE_HELP };

/// The keys the front end keeps for itself on one system, which the canvas never hears: P pause,
/// M mute, F1 help, H status line, L language, and full screen on F11, or on F where the system
/// keeps F11 for itself (a browser). Keys are classic virtual-key numbers (virtual_keys.h).
class KeyTable {
 public:
  /// The table of a system that keeps F11 for itself, or not (a desktop).
  explicit KeyTable(bool system_keeps_f11 = false);
  /// Where `key` goes while no help shows: one of the front end's routes, else the canvas.
  KeyRoute Route(int key) const;
  /// Whether the system should not act on `key` itself (a page's default action): the front end's
  /// own keys, and Escape, which the game hears.
  bool Keeps(int key) const;
  /// The full-screen key, and its name as the help gives it ("F11", "F").
  int FullScreenKey() const { return full_screen_key_; }
  const char* FullScreenName() const;

 private:
  int full_screen_key_;
};

/// The route of `key` on a desktop (KeyTable's, F11 full screen) while no help shows.
KeyRoute RouteKey(int key);

/// Whether the canvas pointer property `pointer` says that a level is in play: a cursor file (more
/// than one byte) is the bomb pointer every level shows; the title screen shows a standard pointer.
bool IsLevelPointer(std::span<const std::uint8_t> pointer);

/// Pause, help, status line and mute. Only a level pauses: on the title screen nothing runs that
/// could be missed. The help panel stands apart from the pause: it stops the canvas while it shows
/// (over the title screen or a level), and closing it leaves the pause as it was before, so a level
/// that was running runs again and one that was paused stays paused.
class PlayState {
 public:
  /// The front end's keys on this system (a desktop's until told).
  void SetKeys(const KeyTable& keys) { keys_ = keys; }
  const KeyTable& Keys() const { return keys_; }
  /// Where the key goes now: while the help shows, every key only closes it (CLOSE_HELP);
  /// otherwise as the key table says.
  KeyRoute Route(int key) const { return help_open_ ? KeyRoute::CLOSE_HELP : keys_.Route(key); }

  /// Tells whether a level is in play now; call it whenever the screen may have changed. Leaving
  /// the level (Escape to the title screen) ends a pause.
  void SetLevelInPlay(bool in_play);
  bool LevelInPlay() const { return level_in_play_; }

  /// P: pauses a level in play, resumes a paused one; nothing on the title screen.
  void TogglePause();
  /// The window lost the focus or was minimised: a level in play pauses (a paused one stays so).
  void LoseFocus();
  /// A press of a mouse button in the window (`left`: the left one). True when it goes on to the
  /// canvas. A press while the help shows closes it and goes nowhere; a left press on a paused
  /// level resumes the game instead and goes nowhere (no bomb falls from the click that wakes the
  /// game); other buttons never reach the canvas.
  bool TakePress(bool left = true);

  /// F1: shows the help panel (the canvas stops meanwhile), or closes it.
  void ToggleHelp() { help_open_ = !help_open_; }
  void CloseHelp() { help_open_ = false; }
  bool HelpOpen() const { return help_open_; }

  /// H: the status line shows, or not; it shows when the game starts.
  void ToggleStatus() { status_shown_ = !status_shown_; }
  bool StatusShown() const { return status_shown_; }

  /// The level stands paused (by P or the focus), help or no help: the pause notice's state.
  bool Paused() const { return paused_; }
  /// The canvas clock moves and the canvas hears the pointer: no pause and no help. Keys other
  /// than the front end's own reach the canvas while no help shows (Escape leaves a paused level).
  bool CanvasRuns() const { return !paused_ && !help_open_; }

  /// M: every sound silent, or audible again. Sounds still start and stop as they would.
  void ToggleMute() { muted_ = !muted_; }
  bool Muted() const { return muted_; }

 private:
  bool level_in_play_ = false;
  bool paused_ = false;
  bool help_open_ = false;
  bool status_shown_ = true;
  bool muted_ = false;
  KeyTable keys_;
};

/// Turns wall time into canvas time: the canvas follows the wall clock, except for time left out
/// (a paused level, an open message box), and by at most `max_step_ms` per tick, so that after the
/// machine slept the game goes on where it was instead of playing the lost time at once.
class CanvasClockMapper {
 public:
  explicit CanvasClockMapper(std::int64_t max_step_ms) : max_step_ms_(max_step_ms) {}

  /// Starts counting at wall time `wall_ms` with the canvas at `canvas_ms`.
  void Start(std::uint64_t wall_ms, std::int64_t canvas_ms);
  /// The canvas time for wall time `wall_ms`, ms: the last one plus the wall time since (at most
  /// max_step_ms). When `running` is false the canvas stays and the time since is left out.
  std::int64_t Tick(std::uint64_t wall_ms, bool running);
  /// The wall time up to `wall_ms` is left out: the next Tick counts from there.
  void LeaveOut(std::uint64_t wall_ms) { last_wall_ms_ = wall_ms; }
  /// The canvas went ahead by itself (a handler moved it): go on from `canvas_ms` if it is later.
  void CatchUp(std::int64_t canvas_ms);
  /// Where the canvas clock is going, ms.
  std::int64_t CanvasMs() const { return canvas_ms_; }

 private:
  std::int64_t max_step_ms_;
  std::uint64_t last_wall_ms_ = 0;
  std::int64_t canvas_ms_ = 0;
};
