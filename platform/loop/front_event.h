#pragma once
// An input as every front end hands it to the loop: the backend turns its system's events (SDL's,
// the page's) into these, and the loop decides what each one does. No system type appears here.

/// A game controller's button as the loop hears it, whatever the controller: the face buttons by
/// their place (A the bottom one, B the right, X the left, Y the top), the d-pad (the left stick
/// stands in for it), Start and Back (Select).
enum class PadButton { UP, DOWN, LEFT, RIGHT, A, B, X, Y, START, BACK };

/// One input from the player or the window system.
struct FrontEvent {
  enum class Kind {
    PRESS,       ///< a mouse button or a tap went down at (x, y)
    MOVE,        ///< the pointer moved to (x, y)
    KEY,         ///< a key went down: `key`, `repeat`
    KEY_UP,      ///< a key went up: `key`
    KEYS_LEFT,   ///< the keyboard's focus left the field for the system's own controls (a page's
                 ///< buttons, by Tab): the highlight and the cursor hide until the next key
    PAD,         ///< a controller's button went down (`down`) or up: `pad`
    FOCUS_LOST,  ///< the window lost the focus, was minimised, or the tab was hidden
    REDRAW,      ///< what the window shows was lost or resized: draw again
    RESIZED,     ///< the window changed size by the game's or the system's hand: draw until it settles
    QUIT,        ///< the window was closed
  };
  Kind kind = Kind::PRESS;
  int x = 0, y = 0;   ///< PRESS, MOVE: window coordinates (what the letterbox maps)
  int key = 0;        ///< KEY: classic virtual-key number
  bool repeat = false;  ///< KEY: the system repeats a held key
  bool left = true;   ///< PRESS: the left button (a tap is one); other buttons only close the help
  PadButton pad = PadButton::A;  ///< PAD: which button
  bool down = true;   ///< PAD: went down (true) or up
  bool shift = false;  ///< KEY: Shift was held (Shift+Tab moves back)
};
