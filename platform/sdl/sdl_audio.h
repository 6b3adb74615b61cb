#pragma once
// Sound through SDL2_mixer, straight from the built-in WAV bytes. The game's own sounds have one
// channel, so a new one cuts off the one that plays; template sounds mix on the other channels.
// A stop silences them all.
// Without an audio device everything here quietly does nothing.

#include <cstddef>
#include <cstdint>
#include <span>
#include <memory>
#include <unordered_map>

#include <SDL_mixer.h>

#include "platform/audio/mix_limiter.h"

class SdlAudio {
 public:
  SdlAudio() = default;
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  /// Opens the audio device; false (and silence from then on) when there is none.
  bool Open();
  void Close();
  bool IsOpen() const { return open_; }

  /// Plays `wav` on the game's channel, replacing what plays there. Sounds are decoded once and
  /// kept by their address and size (a checksum catches other bytes at a reused address).
  void PlayGameSound(std::span<const std::uint8_t> wav);
  /// Halts the game's channel.
  void StopGameSound();
  /// Halts every channel, the game's and the template sounds': silence at once.
  void StopAll();
  /// Plays `wav` on any free channel besides the game's; dropped when all are busy.
  void PlayEffect(std::span<const std::uint8_t> wav);

  /// Silences every channel, the game's and the template sounds', or gives them their volume
  /// back. Sounds still start, replace each other and stop as they would; kept across Close/Open.
  void SetMuted(bool muted);
  bool Muted() const { return muted_; }

  /// Decodes `wav` ahead of its first play; false when it is not a sound SDL_mixer reads (or
  /// there is no device).
  bool Preload(std::span<const std::uint8_t> wav) { return open_ && Chunk(wav) != nullptr; }
  /// Sounds held (and bytes known not to decode); for tests.
  std::size_t CachedChunks() const { return chunks_.size(); }

 private:
  struct Key {
    const std::uint8_t* data;
    std::size_t size;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.data) ^ (k.size * 0x9E3779B97F4A7C15ull);
    }
  };
  /// The decoded chunk of `wav`, or null when it does not decode (cached too).
  Mix_Chunk* Chunk(std::span<const std::uint8_t> wav);

  /// Sets every channel's volume as muted_ asks.
  void ApplyVolume();

  /// The mixer's post-mix hook: the limiter over what every channel made.
  static void LimitMix(void* self, Uint8* stream, int len);

  std::unique_ptr<MixLimiter> limiter_;  ///< null when the device's format is not 16-bit
  int limiter_channels_ = 0;
  bool open_ = false;
  bool muted_ = false;
  bool opened_subsystem_ = false;
  struct Entry {
    std::uint64_t checksum = 0;
    Mix_Chunk* chunk = nullptr;  ///< null: the bytes do not decode
  };
  std::unordered_map<Key, Entry, KeyHash> chunks_;
};
