#pragma once
// What a front end shows of the game besides the canvas, read from the game when it draws: the
// level, the mice alive, the bombs burning, the kills, and how long a bomb takes. The game's shell
// fills it in (app/ wires the two together), so no front end ever includes the game's folders.

/// The game's figures at one moment. Levels 1 to 40; level 0 is the title screen.
struct GameFigures {
  int level = 0;            ///< 0 the title screen, 1 to 40 a level
  int theme = 0;            ///< 0 grass, 1 desert, 2 snow, 3 lava: (level - 1) / 10
  int alive = 0;            ///< mice alive now: male, female and young together
  int alive_limit = 50;     ///< mice alive at which the next birth loses the level
  int bombs_burning = 0;    ///< bombs on the canvas now, counting down
  int bomb_limit = 5;       ///< most bombs burning at once
  int kills = 0;            ///< mice killed by blasts in this level
  int countdown_ms = 5000;  ///< from the press until the bomb bursts into a fireball, ms
  int fireball_ms = 960;    ///< from the burst until the fireball kills what it covers, ms
};

/// Where a front end reads the figures; the app gives it one that asks the game.
class GameFiguresSource {
 public:
  virtual ~GameFiguresSource() = default;
  /// The figures now. Called on the game's thread between canvas events, never inside one.
  virtual GameFigures Read() const = 0;
};

/// From the press until the blast kills, ms: the countdown and the fireball together.
inline int BlastDelayMs(const GameFigures& figures) { return figures.countdown_ms + figures.fireball_ms; }
