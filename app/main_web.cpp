// The page's entry: the browser front end hosts the field, the shell runs the game, and the front
// end reads the game's figures (status line, help) through the shell's read-only view.

#include "platform/web/web_front_end.h"
#include "shell/game_view.h"
#include "shell/shell.h"

int main() {
  static const GameViewSource figures;
  static WebFrontEnd front_end;  // lives on while the game's loop sleeps between turns
  front_end.SetFiguresSource(&figures);
  front_end.Install();
  RunProgram();
}
