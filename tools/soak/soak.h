#pragma once
// The soak: a monkey plays the real game on the headless system for hours of canvas time
// (random presses anywhere, aimed bombs, theme buttons, pointer moves, Escape, pauses, and jumps
// into every level), and the game's invariants are checked after every input it feeds, after every
// canvas event the game handles, and at every step of the clock.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/canvas/sprite_canvas.h"

/// Canvas ms between two looks at the game while the clock runs with no input.
inline constexpr std::int64_t SOAK_STEP_MS = 100;

/// The game's invariants between two events. `in_message` is true while the game shows a modal
/// message (the level is closed then). Appends one line per broken rule to `out`.
void CheckGameInvariants(const SpriteCanvas& canvas, bool in_message, std::vector<std::string>& out);

/// The game's event handlers (GameEvents()) behind a check: no event names an object that is gone,
/// no object is destroyed twice, and after every outermost event the invariants hold.
class CheckedGameEvents final : public CanvasEvents {
 public:
  explicit CheckedGameEvents(const SpriteCanvas& canvas) : canvas_(canvas) {}

  /// Whether a modal message is open (set by the message hook of the soak).
  void SetInMessage(bool in_message) { in_message_ = in_message; }
  /// Checks the invariants now (between events).
  void CheckNow(const char* where);

  const std::vector<std::string>& Violations() const { return violations_; }
  std::int64_t EventsSeen() const { return events_; }
  std::int64_t Checks() const { return checks_; }

  void OnMoveEnded(ObjectId obj) override;
  void OnRotationEnded(ObjectId obj) override;
  void OnCollision(ObjectId first, int unused1, int unused2, ObjectId other) override;
  void OnCanvasLeftDown(int x, int y, int unused) override;
  void OnObjectDestroying(ObjectId obj) override;
  void OnPointerMoved(int x, int y, int unused) override;
  void OnObjectLeftDown(ObjectId obj) override;
  void OnWatchedKey(int key, int unused) override;

 private:
  /// Notes a violation unless the same text was noted already (a broken rule repeats every step).
  void Violation(const std::string& what);
  void MustExist(ObjectId obj, const char* event);
  void Enter() { ++depth_; ++events_; }
  void Leave(const char* event);

  const SpriteCanvas& canvas_;
  bool in_message_ = false;
  int depth_ = 0;
  std::int64_t events_ = 0;
  std::int64_t checks_ = 0;
  std::vector<ObjectId> destroying_;  ///< objects whose OnObjectDestroying is under way
  std::vector<std::string> violations_;
  std::vector<std::string> scratch_;
};

struct SoakOptions {
  std::uint32_t seed = 1;                 ///< the game's seed; the monkey's own is derived from it
  std::int64_t sim_ms = 5 * 60 * 1000;    ///< canvas time to play
  int only_level = 0;                     ///< 0: roam all forty levels; 1 to 40: stay in that level
  std::int64_t progress_every_ms = 0;     ///< canvas ms between calls of on_progress; 0 for none
  std::function<void(const struct SoakReport&)> on_progress;
  std::size_t stop_after_violations = 20; ///< stop early once this many are found
};

struct SoakReport {
  std::int64_t sim_ms = 0;
  std::int64_t inputs = 0;      ///< presses, pointer moves and keys fed to the canvas
  std::int64_t jumps = 0;       ///< EnterScreen calls made by the monkey itself
  std::int64_t events = 0;      ///< canvas events the game handled
  std::int64_t checks = 0;      ///< invariant checks made
  int wins = 0;
  int losses = 0;
  int peak_mice = 0;
  int peak_objects = 0;
  std::array<std::int64_t, 41> looks_by_level{};  ///< checks made on each screen (0 the title)
  std::vector<std::string> violations;
  double wall_s = 0;
  /// Levels 1 to 40 on which the game was seen at least once.
  int LevelsVisited() const;
};

/// Plays the monkey for options.sim_ms of canvas time on a fresh headless game.
SoakReport RunSoak(const SoakOptions& options);

/// One line for a progress print or the end: time, inputs, levels, wins, losses, peaks, speed.
std::string SoakSummary(const SoakReport& report);
