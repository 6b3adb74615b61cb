#pragma once
// A player that aims: it presses on the floor cell whose blast would cover the most mice where they
// stand now, and never twice into the blast of a bomb it dropped less than a fuse ago. It looks only
// at what the canvas shows (mice and the map), as a person would. Used to make the stored games and
// by the soak's monkey.

#include <cstdint>
#include <optional>
#include <vector>

class SpriteCanvas;

/// Pixels from a bomb's top-left within which a mouse's top-left is covered by its spark (a 64-pixel
/// spark centred on a 20-pixel bomb meets a 20-pixel mouse up to 41 pixels away on each axis).
inline constexpr int AIM_BLAST_REACH_PX = 41;
/// A bomb burns this long before its spark, ms (five countdown frames of a second).
inline constexpr std::int64_t AIM_FUSE_MS = 5000;

struct AimPoint {
  /// Canvas pixels: the top-left pixel of the chosen floor cell. A press from 10 pixels left of and
  /// above it up to 9 pixels past it lands in that cell (presses go to the nearest cell corner).
  int x = 0, y = 0;
};

class AimedPlayer {
 public:
  /// The press to make at canvas time `now_ms`, if any: none with five of its bombs burning or no
  /// mouse in reach of a free floor cell. Notes the press as made.
  std::optional<AimPoint> Choose(const SpriteCanvas& canvas, std::int64_t now_ms);
  /// Forgets the bombs dropped (a new screen).
  void Forget() { recent_.clear(); }

 private:
  struct Drop {
    int x, y;
    std::int64_t at;
  };
  std::vector<Drop> recent_;
};
