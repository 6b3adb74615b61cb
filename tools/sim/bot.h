#pragma once
// A fair player for the simulator. It knows only what a person at the screen knows: the terrain,
// the mice and bombs that show (where they stand, what they look like), how fast mice run and how
// long a bomb burns, all learnt by watching. It never sees a mouse's state, its path or its timers:
// this header does not even reach the canvas. It reacts after a human delay and clicks at a human
// rate, and a press goes through the game like any player's press.

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "level/level_map.h"

/// What a mouse looks like on the screen.
enum class SeenKind { kMale, kFemale, kYoung };

/// A mouse that shows: its look and its top-left corner, canvas pixels.
struct SeenMouse {
  SeenKind kind = SeenKind::kYoung;
  int left = 0;
  int top = 0;
};

/// One look at the screen at canvas time `at_ms`.
struct Sight {
  std::int64_t at_ms = 0;
  std::vector<SeenMouse> mice;
};

/// A left press, canvas pixels.
struct Click {
  int x = 0;
  int y = 0;
};

/// Where `mouse` stood in the earlier look `before`: the nearest mouse of the same look within
/// `reach_px` (pixels, each way together) of it, or null when none is. This is how a player tells
/// which way a mouse runs: by two looks, and nothing of its state.
const SeenMouse* SameMouseEarlier(const Sight& before, const SeenMouse& mouse, double reach_px);

/// A player's own dice (splitmix64): the next number in [0, 1), moving `state` on.
double PlayerDice(std::uint64_t& state);

/// What the player has learnt about the game's pace, and how fast the player is.
struct BotPace {
  double young_px_per_s = 15;   ///< how fast a young mouse walks
  double adult_px_per_s = 40;   ///< how fast a grown mouse walks
  int fuse_ms = 5000;           ///< from the press to the bomb bursting into its spark
  int blast_ms = 5960;          ///< from the press to the blast (the spark's end)
  int reaction_ms = 250;        ///< the player acts on what the screen showed this long ago
  int click_gap_ms = 334;       ///< least time between two presses (about three a second)
};

/// The least distance, in whole cells both ways, between a new bomb and one whose blast is still
/// to come: a bomb inside an earlier spark would vanish without a spark of its own.
inline constexpr int BOT_BOMB_SPACING_CELLS = 3;
/// Bombs alive at one time; the game refuses a press beyond them.
inline constexpr int BOT_BOMB_LIMIT = 5;

class Bot {
 public:
  /// `terrain`: the level as the screen shows it (floor, walls, tunnel covers). `seed` drives the
  /// bot's own guesses, never the game's random numbers.
  Bot(LevelMap terrain, BotPace pace, std::uint32_t seed);

  /// Takes a look at the screen (times never go back) and says whether to press now, and where.
  /// The decision rests on the look of reaction_ms ago; a press it returns is taken as made.
  std::optional<Click> See(const Sight& sight);

  /// Presses made so far.
  int Clicks() const { return static_cast<int>(bombs_.size()); }

 private:
  struct Bomb {
    std::int64_t at_ms = 0;  ///< when pressed
    int column = 0, row = 0;
  };
  struct Mover;

  bool Walkable(int column, int row) const;
  bool Floor(int column, int row) const;
  /// The walkable neighbours of a cell inside the map, one bit per direction (up, left, right, down).
  int Exits(int column, int row) const;
  /// The bot's own dice: a number in [0, 1).
  double Unit();
  const Sight* SightAtOrBefore(std::int64_t ms) const;
  std::vector<Mover> Movers(const Sight& sight) const;
  std::optional<Click> Decide(std::int64_t now_ms, const Sight& sight);

  LevelMap terrain_;
  BotPace pace_;
  std::vector<std::uint8_t> exits_;  ///< Exits per cell, [column][row] from (1, 1)
  std::uint64_t random_state_ = 0;
  std::int64_t last_thought_ms_ = -1000000;
  std::deque<Sight> sights_;
  std::vector<Bomb> bombs_;
  std::int64_t last_click_ms_ = -1000000;
};
