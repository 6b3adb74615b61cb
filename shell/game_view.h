#pragma once
// A read-only view of the game for what a front end shows besides the canvas (the status line, the
// help): the screen, the mice alive, the bombs burning, the kills, and how long a bomb takes, in
// the front ends' words (GameFigures). Reading it changes nothing: it only counts canvas objects
// and reads the game's globals and templates.

#include "platform/overlay/game_figures.h"

/// The game now: current_level and its theme, the live mice of POPULATION_LIMIT, the live bombs
/// of BOMB_LIMIT, kill_count, the bomb's countdown (its frames, BOMB_FRAME_MS each) and the
/// fireball (the spark's frames, the canvas's play-once frame time each). Needs the main window open;
/// call it between canvas events.
GameFigures ReadGameView();

/// The view as a front end's figures source; app/ hands one to the front end.
class GameViewSource final : public GameFiguresSource {
 public:
  GameFigures Read() const override { return ReadGameView(); }
};
