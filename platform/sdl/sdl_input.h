#pragma once
// SDL keys to the classic virtual-key numbers the canvas speaks (platform/system/virtual_keys.h).

#include <SDL.h>

/// The virtual-key number of an SDL key, or 0 for a key the game has no number for.
int VirtualKeyFromSdl(SDL_Keycode key);
