/*
 * Turns an SDL keycode into a virtual-key number by a chain of range checks, then a table searched
 * from the top, with 0 when nothing matches. Letters, digits and function keys need no table rows,
 * because their codes run in order on both sides.
 */
#include "platform/sdl/sdl_input.h"

#include "platform/system/virtual_keys.h"

namespace {

struct KeyPair {
  SDL_Keycode sdl;
  int vk;
};

// Keys outside the letter, digit and function-key runs.
constexpr KeyPair INPUT_KEY_TABLE[] = {
    {SDLK_BACKSPACE, VKEY_BACKSPACE},
    {SDLK_TAB, VKEY_TAB},
    {SDLK_RETURN, VKEY_RETURN},
    {SDLK_KP_ENTER, VKEY_RETURN},
    {SDLK_LSHIFT, VKEY_SHIFT},
    {SDLK_RSHIFT, VKEY_SHIFT},
    {SDLK_LCTRL, VKEY_CONTROL},
    {SDLK_RCTRL, VKEY_CONTROL},
    {SDLK_LALT, VKEY_ALT},
    {SDLK_RALT, VKEY_ALT},
    {SDLK_PAUSE, VKEY_PAUSE},
    {SDLK_CAPSLOCK, VKEY_CAPS_LOCK},
    {SDLK_ESCAPE, VKEY_ESCAPE},
    {SDLK_SPACE, VKEY_SPACE},
    {SDLK_PAGEUP, VKEY_PAGE_UP},
    {SDLK_PAGEDOWN, VKEY_PAGE_DOWN},
    {SDLK_END, VKEY_END},
    {SDLK_HOME, VKEY_HOME},
    {SDLK_LEFT, VKEY_LEFT},
    {SDLK_UP, VKEY_UP},
    {SDLK_RIGHT, VKEY_RIGHT},
    {SDLK_DOWN, VKEY_DOWN},
    {SDLK_INSERT, VKEY_INSERT},
    {SDLK_DELETE, VKEY_DELETE},
    {SDLK_KP_MULTIPLY, VKEY_NUMPAD_MULTIPLY},
    {SDLK_KP_PLUS, VKEY_NUMPAD_ADD},
    {SDLK_KP_MINUS, VKEY_NUMPAD_SUBTRACT},
    {SDLK_KP_PERIOD, VKEY_NUMPAD_DECIMAL},
    {SDLK_KP_DIVIDE, VKEY_NUMPAD_DIVIDE},
};

}  // namespace

int VirtualKeyFromSdl(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return VKEY_A + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return VKEY_0 + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return VKEY_F1 + (key - SDLK_F1);
  // SDL's keypad codes run from 1 to 9, with 0 after the 9, so 1 is the base here: keypad 3 gives
  // VKEY_NUMPAD_0 + 1 + 2. Keypad 0 needs its own test.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VKEY_NUMPAD_0 + 1 + (key - SDLK_KP_1);
  if (key == SDLK_KP_0) return VKEY_NUMPAD_0;
  for (const KeyPair& pair : INPUT_KEY_TABLE) {
    if (pair.sdl == key) return pair.vk;
  }
  return 0;
}
