#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include "platform/audio/mix_limiter.h"

namespace {

/// The channel of the game's own sounds; reserved, so template sounds never take it.
constexpr int AUDIO_GAME_CHANNEL = 0;
/// Channels in all: the game's, and one for each template sound that may play at once.
constexpr int AUDIO_CHANNELS = AUDIO_GAME_CHANNEL + 1 + MIX_EFFECT_VOICES;

/// FNV-1a over the bytes: tells a sound from other bytes that later took its address.
std::uint64_t Checksum(std::span<const std::uint8_t> bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (const std::uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

}  // namespace

SdlAudio::~SdlAudio() { Close(); }

bool SdlAudio::Open() {
  if (open_) return true;
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    opened_subsystem_ = true;
  }
  if (Mix_OpenAudio(MIX_RATE, AUDIO_S16SYS, 2, MIX_BUFFER_FRAMES) != 0) {
    if (opened_subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    opened_subsystem_ = false;
    return false;
  }
  Mix_AllocateChannels(AUDIO_CHANNELS);
  Mix_ReserveChannels(AUDIO_GAME_CHANNEL + 1);
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  if (format == AUDIO_S16SYS && channels > 0) {
    limiter_ = std::make_unique<MixLimiter>(rate);
    limiter_channels_ = channels;
    Mix_SetPostMix(&SdlAudio::LimitMix, this);
  }
  open_ = true;
  ApplyVolume();
  return true;
}

void SdlAudio::SetMuted(bool muted) {
  muted_ = muted;
  ApplyVolume();
}

void SdlAudio::ApplyVolume() {
  // Channel volumes, not halts: a muted sound plays on in silence and ends when it would.
  // Without the limiter to bring the level back, the sounds keep their own volume.
  if (open_) Mix_Volume(-1, muted_ ? 0 : limiter_ != nullptr ? MIX_CHANNEL_VOLUME : MIX_MAX_VOLUME);
}

void SdlAudio::Close() {
  if (open_) {
    Mix_HaltChannel(-1);
    for (auto& [key, entry] : chunks_) {
      if (entry.chunk != nullptr) Mix_FreeChunk(entry.chunk);
    }
    chunks_.clear();
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    limiter_.reset();
    open_ = false;
  }
  if (opened_subsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    opened_subsystem_ = false;
  }
}

Mix_Chunk* SdlAudio::Chunk(std::span<const std::uint8_t> wav) {
  const Key key{wav.data(), wav.size()};
  const std::uint64_t checksum = Checksum(wav);
  Entry& entry = chunks_[key];
  if (entry.chunk != nullptr && entry.checksum == checksum) return entry.chunk;
  if (entry.chunk != nullptr) {
    // Other bytes at the address of a sound we knew: forget the old one (this halts it too).
    Mix_FreeChunk(entry.chunk);
    entry.chunk = nullptr;
  } else if (entry.checksum == checksum && checksum != 0) {
    return nullptr;  // known not to decode
  }
  entry.checksum = checksum;
  if (!wav.empty() && wav.size() <= static_cast<std::size_t>(INT32_MAX)) {
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    if (rw != nullptr) entry.chunk = Mix_LoadWAV_RW(rw, 1);
  }
  return entry.chunk;
}

void SdlAudio::PlayGameSound(std::span<const std::uint8_t> wav) {
  if (!open_) return;
  Mix_Chunk* chunk = Chunk(wav);
  if (chunk == nullptr) return;
  // Playing on an explicit channel stops what plays there first.
  Mix_PlayChannel(AUDIO_GAME_CHANNEL, chunk, 0);
}

void SdlAudio::StopGameSound() {
  if (!open_) return;
  Mix_HaltChannel(AUDIO_GAME_CHANNEL);
}

void SdlAudio::StopAll() {
  if (!open_) return;
  Mix_HaltChannel(-1);
}

void SdlAudio::PlayEffect(std::span<const std::uint8_t> wav) {
  if (!open_) return;
  Mix_Chunk* chunk = Chunk(wav);
  if (chunk == nullptr) return;
  // -1: the first free unreserved channel; when all are busy the sound is dropped.
  Mix_PlayChannel(-1, chunk, 0);
}

void SdlAudio::LimitMix(void* self, Uint8* stream, int len) {
  auto* audio = static_cast<SdlAudio*>(self);
  if (len <= 0) return;
  audio->limiter_->Process(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(len) / sizeof(std::int16_t),
                           audio->limiter_channels_);
}
