#pragma once
// Players as people play: they look at the screen, put the bomb pointer over a mouse they saw a
// moment ago and press. The casual player aims where the mouse stood; the leading player aims a
// little ahead of a running mouse, along the way it saw it run, as far as the corridor plainly
// goes. Neither knows anything of the wander rules, of a mouse's state or of what a tunnel cover
// hides; like the bot, they reach the game only through the looks they are given and the presses
// they return.

#include <cstdint>
#include <deque>
#include <optional>

#include "level/level_map.h"
#include "tools/replay/aimed_player.h"
#include "tools/sim/bot.h"

/// How a person plays, in canvas ms and pixels.
struct HumanPace {
  double young_px_per_s = 15;   ///< how fast a young mouse walks (learnt by watching)
  double adult_px_per_s = 40;   ///< how fast a grown mouse walks
  int reaction_ms = 400;        ///< acts on what the screen showed this long ago
  int click_gap_ms = 500;       ///< least time between two presses: two a second at most
  int scatter_px = 6;           ///< a press lands up to this far off the aim, each way
  int lead_ms = 1500;           ///< the leading player aims as far ahead as a mouse walks in this time
  int motion_look_ms = 100;     ///< the look that shows which way a mouse runs, before the decisive one
};

class HumanPlayer {
 public:
  /// `terrain`: the level as the screen shows it. `leads`: the leading player, else the casual one.
  /// `seed` drives the player's scatter only, never the game's random numbers.
  HumanPlayer(LevelMap terrain, HumanPace pace, bool leads, std::uint32_t seed);

  /// Takes a look at the screen (times never go back) and says whether to press now, and where.
  /// The aim rests on the look of reaction_ms ago; a press it returns is taken as made.
  std::optional<Click> See(const Sight& sight);

 private:
  /// Where to put the pointer's hot spot for `mouse` of look `sight`: its top-left corner, or ahead
  /// of it for the leading player.
  Click Aim(const Sight& sight, const SeenMouse& mouse) const;
  /// Whether a press at `press` would drop a bomb: on floor, and not within a cell of an own bomb
  /// that still burns.
  bool Pressable(const Click& press) const;
  bool Walkable(int column, int row) const;
  int Scatter();

  LevelMap terrain_;
  HumanPace pace_;
  bool leads_;
  std::uint64_t random_state_;
  std::deque<Sight> sights_;
  OwnBombs bombs_;
  Click last_press_{MAP_COLUMNS * CELL_PIXELS / 2, MAP_ROWS * CELL_PIXELS / 2};  ///< the pointer starts mid-canvas
  std::int64_t last_press_ms_ = -1000000;
};
