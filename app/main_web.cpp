// The page's entry: the browser front end hosts the field, the shell runs the game.

#include "platform/web/web_front_end.h"
#include "shell/shell.h"

int main() {
  static WebFrontEnd front_end;  // lives on while the game's loop sleeps between turns
  front_end.Install();
  RunProgram();
}
