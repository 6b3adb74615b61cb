#include "platform/loop/sound_mix.h"

#include "platform/canvas/canvas_types.h"

namespace {

/// The step a canvas time lies in; times before 0 fall in steps below 0.
std::int64_t StepOf(std::int64_t ms) {
  const std::int64_t q = ms / CANVAS_STEP_MS;
  return (ms % CANVAS_STEP_MS < 0) ? q - 1 : q;
}

}  // namespace

bool SoundMixGate::Admit(std::int64_t sound, std::int64_t now_ms) {
  const std::int64_t step = StepOf(now_ms);
  const auto found = last_step_.find(sound);
  if (found != last_step_.end() && found->second == step) return false;
  last_step_[sound] = step;
  return true;
}
