#pragma once
// The sounds the game plays itself.

#include <cstdint>
#include <span>

#include "platform/assets/assets.h"

/// The four sounds the game plays itself (RIFF WAVE, 8-bit PCM).
inline const std::span<const std::uint8_t> SND_PLAGUE = AssetBytes("sounds/plague.wav");
inline const std::span<const std::uint8_t> SND_MATING = AssetBytes("sounds/mating.wav");
inline const std::span<const std::uint8_t> SND_REFUSE = AssetBytes("sounds/refuse.wav");
inline const std::span<const std::uint8_t> SND_VICTORY = AssetBytes("sounds/victory.wav");
