#pragma once
// The mix rule: one template sound started several times in one canvas step plays once. A level
// starts with ten to fourteen young mice made at the same moment, and a blast can leave a row of
// death marks; played on a channel each, the copies add up in phase and clip.

#include <cstdint>
#include <unordered_map>

class SoundMixGate {
 public:
  /// Whether a start of sound `sound` (any key naming one sound, e.g. its template) at canvas time
  /// `now_ms` plays: false when the same sound already started in the same CANVAS_STEP_MS step.
  bool Admit(std::int64_t sound, std::int64_t now_ms);
  /// Forgets every start (a screen change silenced them).
  void Clear() { last_step_.clear(); }

 private:
  std::unordered_map<std::int64_t, std::int64_t> last_step_;  ///< sound -> step of its last start
};
