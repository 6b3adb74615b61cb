#pragma once
// Playing without a mouse: what the arrows, WASD, Tab, Return and Space and a game controller's
// buttons mean to the front end, and the repeat of a held direction. Each backend only reports
// keys and buttons going down and up; every meaning and every timing is decided here, once.

#include <cstdint>
#include <vector>

#include "platform/loop/front_event.h"

/// What a key or a controller button asks of the highlight (title screen) or the cell cursor
/// (a level).
enum class NavAction { NONE, UP, DOWN, LEFT, RIGHT, NEXT, PREVIOUS, CHOOSE };

/// Held this long, a direction starts to repeat, ms.
inline constexpr std::uint64_t NAV_REPEAT_DELAY_MS = 250;
/// Then it repeats every this many ms (8 a second).
inline constexpr std::uint64_t NAV_REPEAT_EVERY_MS = 125;

/// The action of a classic virtual key: the arrows and W, A, S, D move, Tab moves on (Shift+Tab,
/// `shift`, back), Return and Space choose (or drop); NONE for every other key.
NavAction NavActionOfKey(int key, bool shift = false);

/// While one of the system's own controls beside the field has the keyboard's focus (a page's
/// button), the keys it takes for itself: Tab to move on from it, Return and Space to press it.
/// Every other key still reaches the game, and those that move the highlight or the cursor bring
/// the focus back to the field.
bool ControlTakesKey(int key);

/// What a controller button stands in for. The d-pad and A are the keys' own actions (`action`);
/// Start is the pause key, Back is Escape and Y the help key (`key`, a classic virtual key); B
/// only closes the help (`closes_help`); X does nothing.
struct PadMeaning {
  NavAction action = NavAction::NONE;
  int key = 0;
  bool closes_help = false;
};
PadMeaning MeaningOfPad(PadButton button);

/// Whether `button` answers an open message box, as its OK button, Return or Escape would: A (it
/// chooses), B (it closes) and Start. The others do nothing while the box is open.
bool PadAnswersMessage(PadButton button);
/// The same as a set: bit (1 << n) for every PadButton n that answers a message box (the page's
/// dialog reads the controller's buttons in that form).
int PadMessageAnswerBits();

/// Which input the player used last: the texts name the keys or the buttons that player uses.
enum class InputMethod { MOUSE, KEYS, PAD };

/// The repeat of one held direction (the one pressed last): it acts once when it goes down, again
/// NAV_REPEAT_DELAY_MS later and then every NAV_REPEAT_EVERY_MS until it goes up. Wall clock, ms.
class NavRepeat {
 public:
  /// `action` went down at `now_ms` (by key `source`, or a pad button as -1 - its number).
  void Hold(NavAction action, int source, std::uint64_t now_ms);
  /// The key or button `source` went up: its repeat stops (another held one is not touched).
  void Release(int source);
  /// Stops any repeat (the window lost the focus: the ups would never come).
  void Clear() { action_ = NavAction::NONE; }
  /// The repeats due by `now_ms`, each one NavAction to do; call until NONE.
  NavAction Due(std::uint64_t now_ms);
  /// Until the next repeat, ms from `now_ms`; -1 when nothing is held.
  int WaitMs(std::uint64_t now_ms) const;

 private:
  NavAction action_ = NavAction::NONE;
  int source_ = 0;
  std::uint64_t next_ms_ = 0;
};

/// A stick leaves the middle past this share of its travel (a d-pad button goes down)...
inline constexpr double PAD_STICK_PRESS = 0.5;
/// ...and is back in the middle within this share (the button goes up): the gap keeps a stick held
/// near the edge of the dead zone from chattering.
inline constexpr double PAD_STICK_RELEASE = 0.35;

/// One controller's left stick as the d-pad it stands in for: each axis is a button pair (left and
/// right, up and down), one of them down while the stick leans that way.
class PadStick {
 public:
  /// The stick's position on one axis now, -1 (left, or up when `vertical`) to 1; returns the
  /// button's up and down it makes, in that order (at most an up and a down; kind PAD).
  std::vector<FrontEvent> Axis(bool vertical, double value);

 private:
  int x_ = 0, y_ = 0;  ///< -1, 0, 1: which way each axis leans now
};

/// A controller read by polling (the page's Gamepad API): each reading is compared with the last,
/// and what changed comes out as the same PAD events an event-driven system sends.
class PadPoller {
 public:
  /// The controller now: `buttons` holds bit (1 << n) for PadButton n held down, the left stick
  /// stands at (x, y), each -1 to 1 (up is -1). A controller gone reads 0 and the middle.
  std::vector<FrontEvent> Read(unsigned buttons, double x, double y);

 private:
  unsigned buttons_ = 0;
  PadStick stick_;
};

/// The source number NavRepeat uses for a controller's button.
inline int PadSource(PadButton button) { return -1 - static_cast<int>(button); }
