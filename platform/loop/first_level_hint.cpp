/*
 * Words the hint and times its one showing per run: Observe starts and ends it, while Showing only
 * reads that state.
 */
#include "platform/loop/first_level_hint.h"

#include "platform/text/ui_texts.h"

std::string HintText(const GameFigures& figures, Language language, bool touch, InputMethod method) {
  // Adding 500 rounds to the nearest second: 2499 ms gives 2, 2500 gives 3.
  const int seconds = (BlastDelayMs(figures) + 500) / 1000;
  // Controller and keys take precedence over touch.
  const UiText text = method == InputMethod::PAD    ? UiText::HINT_PAD
                      : method == InputMethod::KEYS ? UiText::HINT_KEYS
                      : touch                       ? UiText::HINT_TOUCH
                                                    : UiText::HINT;
  return UiFormat(text, language, {{"seconds", std::to_string(seconds)}});
}

void FirstLevelHint::Observe(int level, std::int64_t now_ms) {
  if (!seen_level_) {
    if (level == 0) return;
    seen_level_ = true;
    showing_ = true;
    level_ = level;
    until_ms_ = now_ms + HINT_SHOW_MS;
    return;
  }
  // Final, because seen_level_ stays true and bars a restart.
  if (showing_ && (level != level_ || now_ms >= until_ms_)) showing_ = false;
}

bool FirstLevelHint::Showing(std::int64_t now_ms) const { return showing_ && now_ms < until_ms_; }
