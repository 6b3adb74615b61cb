// The process entry: the SDL front end hosts the main window, the shell runs the game.

#include "platform/sdl/sdl_front_end.h"
#include "shell/shell.h"

int main() {
  SdlFrontEnd front_end;
  front_end.Install();
  RunProgram();
}
