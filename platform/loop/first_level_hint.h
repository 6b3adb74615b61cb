#pragma once
// The one-line hint that stands in the status line in place of the figures for the first seconds
// of the first level a run enters: bombs burst late, aim ahead, F1 for help. Once per run.

#include <cstdint>
#include <string>

#include "platform/overlay/game_figures.h"
#include "platform/text/language.h"
#include "platform/loop/pad_input.h"

/// How long the hint shows, ms of canvas time (a pause holds it).
inline constexpr std::int64_t HINT_SHOW_MS = 6000;

/// The hint's text in `language`, with the bomb's delay from `figures` in whole seconds.
/// `touch`: the player taps (no click, no F1: the help is a button beside the field). `method`: the
/// input the player used last; keys and a controller hear of the key or button that drops.
std::string HintText(const GameFigures& figures, Language language = Language::ENGLISH, bool touch = false,
                     InputMethod method = InputMethod::MOUSE);

/// When the hint shows: from the moment the run's first level is seen, for HINT_SHOW_MS, and only
/// while that level lasts (leaving it ends the hint for good).
class FirstLevelHint {
 public:
  /// The screen is `level` (0 the title screen) at canvas time `now_ms`; call it on every frame.
  void Observe(int level, std::int64_t now_ms);
  /// Whether the hint shows at `now_ms` (after the last Observe).
  bool Showing(std::int64_t now_ms) const;
  /// Canvas time at which the hint goes, ms; -1 when it is not showing.
  std::int64_t EndsAtMs() const { return showing_ ? until_ms_ : -1; }

 private:
  bool seen_level_ = false;  ///< the run has entered a level
  bool showing_ = false;
  int level_ = 0;
  std::int64_t until_ms_ = 0;
};
