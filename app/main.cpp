// The process entry: the front end drives the SDL backend and hosts the main window, the shell
// runs the game, and the front end reads the game's figures (status line, help) through the
// shell's read-only view. On Windows SDL_main.h renames main so that SDL's WinMain starts the
// game; it needs argc and argv.

#include <SDL_main.h>

#include "platform/loop/front_end.h"
#include "platform/sdl/sdl_backend.h"
#include "shell/game_view.h"
#include "shell/shell.h"

int main(int /*argc*/, char* /*argv*/[]) {
  static const GameViewSource figures;
  SdlBackend backend;
  FrontEnd front_end(backend);
  front_end.SetFiguresSource(&figures);
  front_end.Install();
  RunProgram();
  return 0;
}
