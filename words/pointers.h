#pragma once
// The pointers the game shows, as the bytes of the canvas's pointer property.

#include "platform/assets/assets.h"
#include "platform/canvas/canvas_types.h"

/// The canvas pointer: one byte selects a standard pointer, more bytes are a cursor file.
inline const Bytes PTR_DEFAULT = {0};  // the arrow
inline const Bytes PTR_HOVER = {14};   // the hand, over the theme buttons
/// The level pointer: a 20 by 20 white bomb, hot spot at its top-left pixel.
inline const Bytes CUR_BOMB = AssetCopy("cursors/bomb.cur");
