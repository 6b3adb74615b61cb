// The process entry: the SDL front end hosts the main window, the shell runs the game, and the
// front end reads the game's figures (status line, help) through the shell's read-only view.

#include "platform/sdl/sdl_front_end.h"
#include "platform/ui/game_figures.h"
#include "shell/game_view.h"
#include "shell/shell.h"

namespace {

/// The shell's view of the game, in the words a front end reads.
class ShellFigures final : public GameFiguresSource {
 public:
  GameFigures Read() const override {
    const GameView view = ReadGameView();
    GameFigures figures;
    figures.level = view.level;
    figures.theme = view.theme;
    figures.alive = view.alive;
    figures.alive_limit = view.alive_limit;
    figures.bombs_burning = view.bombs_burning;
    figures.bomb_limit = view.bomb_limit;
    figures.kills = view.kills;
    figures.countdown_ms = view.countdown_ms;
    figures.fireball_ms = view.fireball_ms;
    return figures;
  }
};

}  // namespace

int main() {
  static const ShellFigures figures;
  SdlFrontEnd front_end;
  front_end.SetFiguresSource(&figures);
  front_end.Install();
  RunProgram();
}
