#pragma once
// Which pointer the window shows, decided once for every system: the canvas's pointer property (a
// standard pointer number, or the bytes of a cursor file scaled with the canvas), unless the loop
// puts the arrow or the wait pointer over it. A backend only shows the choice it is given.

#include <cstdint>

#include "platform/bitmap/cursor_file.h"
#include "platform/canvas/sprite_canvas.h"
#include "platform/loop/pointer_scale.h"

/// The standard pointer number of the canvas's pointer property that is the hand; every other
/// one-byte value is the arrow.
inline constexpr std::uint8_t POINTER_STANDARD_HAND = 14;

/// What the pointer shows over the standard or cursor-file pointer the canvas asks for.
enum class PointerOverride {
  NONE,   ///< the canvas's pointer property
  ARROW,  ///< the plain arrow: a stopped level (the bomb would promise a bomb) or a message
  WAIT,   ///< the wait pointer: a level is being built
};

/// The kinds of pointer a window shows.
enum class PointerShape {
  ARROW,    ///< the system's arrow
  HAND,     ///< the system's hand
  WAIT,     ///< the system's wait pointer
  PICTURE,  ///< a picture of the game's with its hot spot
};

/// One pointer to show, as plain data.
struct PointerChoice {
  PointerShape shape = PointerShape::ARROW;
  /// PICTURE: the cursor file's picture at its own size, with its own hot spot.
  CursorImage picture;
  /// PICTURE: the size and hot spot to show the picture at, in the units the system sizes pointers
  /// in (ScalePointer of the picture at the loop's scale).
  PointerSize shown;
};

/// The pointer for the canvas's pointer property `pointer` shown at `scale` (pointer pixels per
/// canvas pixel) under `override`: the wait pointer or the arrow when an override says so; else
/// one byte is a standard pointer (POINTER_STANDARD_HAND the hand, any other the arrow, as is an
/// empty property), and more bytes a cursor file, its picture scaled by ScalePointer (the arrow
/// when the file does not read).
PointerChoice ChoosePointer(const Bytes& pointer, double scale, PointerOverride override);
