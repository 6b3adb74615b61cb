/*
 * Multiplies 16-bit samples by a makeup gain and lowers that gain frame by frame where a peak
 * would pass the limit. The reduction carries over between calls, so one stream has to go through
 * one object in order.
 */
#include "platform/audio/mix_limiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

MixLimiter::MixLimiter(int sample_rate)
    : release_per_frame_(1.0 - std::exp(-1000.0 / (MIX_RELEASE_MS * std::max(1, sample_rate)))) {}

void MixLimiter::Process(std::int16_t* samples, std::size_t count, int channels) {
  if (channels <= 0) return;
  const std::size_t frame_size = static_cast<std::size_t>(channels);
  for (std::size_t f = 0; f + frame_size <= count; f += frame_size) {
    int peak = 0;
    for (std::size_t c = 0; c < frame_size; ++c) peak = std::max(peak, std::abs(int{samples[f + c]}));
    // Back towards no reduction, then down at once if this frame would still be too loud.
    reduction_ += (1.0 - reduction_) * release_per_frame_;
    const double loud = peak * MIX_MAKEUP_GAIN;
    // A peak of 16000 makes loud 64000, so the reduction drops to 0.5 and the peak leaves at
    // 32000.
    if (loud * reduction_ > MIX_LIMIT) reduction_ = MIX_LIMIT / loud;
    const double gain = MIX_MAKEUP_GAIN * reduction_;
    for (std::size_t c = 0; c < frame_size; ++c) {
      const long v = std::lround(samples[f + c] * gain);
      samples[f + c] = static_cast<std::int16_t>(std::clamp<long>(v, -MIX_LIMIT, MIX_LIMIT));
    }
  }
}
