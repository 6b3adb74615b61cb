#pragma once
// A read-only view of the game for what a front end shows besides the canvas (the status line, the
// help): the screen, the mice alive, the bombs burning, the kills, and how long a bomb takes.
// Reading it changes nothing: it only counts canvas objects and reads the game's globals.

/// The game at one moment.
struct GameView {
  int level = 0;          ///< current_level: 0 the title screen, 1 to 40 a level
  int theme = 0;          ///< (level - 1) div 10 during a level, 0 on the title screen
  int alive = 0;          ///< live mice: male, female and young together
  int alive_limit = 0;    ///< POPULATION_LIMIT: mice alive at which the next birth loses
  int bombs_burning = 0;  ///< live bombs
  int bomb_limit = 0;     ///< BOMB_LIMIT: most bombs alive at once
  int kills = 0;          ///< kill_count: mice killed by blasts in this level
  int countdown_ms = 0;   ///< from a bomb's drop until it bursts: its frames, BOMB_FRAME_MS each
  int fireball_ms = 0;    ///< from the burst until the blast: the spark's frames, once each
};

/// The view now. Needs the main window open (the canvas and its templates); call it between
/// canvas events.
GameView ReadGameView();
