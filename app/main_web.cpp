// The page's entry: the front end drives the browser backend and hosts the field, the shell runs
// the game, and the front end reads the game's figures (status line, help) through the shell's
// read-only view.

#include "platform/loop/front_end.h"
#include "platform/web/web_backend.h"
#include "shell/game_view.h"
#include "shell/shell.h"

int main() {
  static const GameViewSource figures;
  // Both live on while the game's loop sleeps between turns.
  static WebBackend backend;
  static FrontEnd front_end(backend);
  front_end.SetFiguresSource(&figures);
  front_end.Install();
  RunProgram();
}
