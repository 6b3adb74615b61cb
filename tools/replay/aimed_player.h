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

/// The bombs a player dropped, as the player knows them: the cell each press went to and when.
/// A bomb burns from its press until its fuse is out (AIM_FUSE_MS).
class OwnBombs {
 public:
  /// Notes a bomb on the cell whose top-left pixel is (left, top), pressed at `at_ms`.
  void Drop(int left, int top, std::int64_t at_ms) { drops_.push_back({left, top, at_ms}); }
  /// Forgets the bombs that no longer burn at `now_ms` (and any from a later time: a new clock).
  void Tidy(std::int64_t now_ms);
  /// Bombs still burning (as of the last Tidy).
  int Burning() const { return static_cast<int>(drops_.size()); }
  /// Whether a burning bomb's cell lies within `reach_px` of the cell at (left, top) on both axes.
  bool Near(int left, int top, int reach_px) const;
  /// Forgets them all (a new screen).
  void Forget() { drops_.clear(); }

 private:
  struct Dropped {
    int x, y;
    std::int64_t at;
  };
  std::vector<Dropped> drops_;
};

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
  void Forget() { recent_.Forget(); }

 private:
  OwnBombs recent_;
};
