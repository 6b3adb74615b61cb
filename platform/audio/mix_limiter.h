#pragma once
// The mix never clips. Every sound plays at MIX_CHANNEL_VOLUME, a quarter of full scale, so that
// the mixer can add up four sounds at their peaks without clamping; the limiter then brings the
// sum back to full loudness. Where the loud sum would pass MIX_LIMIT (several sparks bursting
// together, a fireball over the mating tune) its gain drops at once, just enough, and comes back
// over MIX_RELEASE_MS. A single sound plays exactly as loud as it was made.

#include <cstddef>
#include <cstdint>

/// The mix's rate, frames per second.
inline constexpr int MIX_RATE = 44100;
/// Frames the system takes from the mix at a time: 23 ms, as late as a sound may start after the
/// game asked for it. Shorter buffers wake the system's sound more often for no audible gain.
inline constexpr int MIX_BUFFER_FRAMES = 1024;
/// Template sounds that may play at once beside the game's own sound: room for a burst (a litter
/// born, a row of bombs); one more starts nowhere.
inline constexpr int MIX_EFFECT_VOICES = 15;
/// The volume every channel plays at, of the mixer's 128.
inline constexpr int MIX_CHANNEL_VOLUME = 32;
/// What the limiter multiplies the mix by where nothing is too loud: back to full scale.
inline constexpr double MIX_MAKEUP_GAIN = 128.0 / MIX_CHANNEL_VOLUME;
/// The highest sample value the limiter lets out (of 32767): a little headroom below clipping.
inline constexpr int MIX_LIMIT = 32000;
/// How long the gain takes to come back after a loud moment, ms (to within a third of the way).
inline constexpr int MIX_RELEASE_MS = 120;

class MixLimiter {
 public:
  /// A limiter for a stream of `sample_rate` frames per second.
  explicit MixLimiter(int sample_rate);
  /// Limits interleaved signed 16-bit samples in place: `count` samples in frames of `channels`
  /// (a frame's samples share one gain). A count that is not whole frames leaves the rest as is.
  void Process(std::int16_t* samples, std::size_t count, int channels);
  /// The gain reduction now: 1 where the mix is quiet enough, less while a loud moment is limited.
  double Reduction() const { return reduction_; }

 private:
  double reduction_ = 1.0;
  double release_per_frame_;  ///< the share of the way back to 1 the reduction makes each frame
};
