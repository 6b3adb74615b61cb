#pragma once
// The keys as the canvas and the game hear them: the classic virtual-key numbers. Every front end
// turns its own key codes into these, and every rule about a key names it from here.
//
// The prefix is VKEY_, not VK_: a Windows build includes headers that define VK_ESCAPE and its
// family as macros.

/// Control and editing keys.
inline constexpr int VKEY_BACKSPACE = 8;
inline constexpr int VKEY_TAB = 9;
inline constexpr int VKEY_RETURN = 13;   ///< both Enter keys
inline constexpr int VKEY_SHIFT = 16;    ///< either Shift
inline constexpr int VKEY_CONTROL = 17;  ///< either Ctrl
inline constexpr int VKEY_ALT = 18;      ///< either Alt
inline constexpr int VKEY_PAUSE = 19;
inline constexpr int VKEY_CAPS_LOCK = 20;
inline constexpr int VKEY_ESCAPE = 27;
inline constexpr int VKEY_SPACE = 32;
inline constexpr int VKEY_PAGE_UP = 33;
inline constexpr int VKEY_PAGE_DOWN = 34;
inline constexpr int VKEY_END = 35;
inline constexpr int VKEY_HOME = 36;
inline constexpr int VKEY_LEFT = 37;
inline constexpr int VKEY_UP = 38;
inline constexpr int VKEY_RIGHT = 39;
inline constexpr int VKEY_DOWN = 40;
inline constexpr int VKEY_INSERT = 45;
inline constexpr int VKEY_DELETE = 46;

/// The digit row: '0' to '9' are VKEY_0 + 0 to VKEY_0 + 9.
inline constexpr int VKEY_0 = 48;
/// The letters: 'A' to 'Z' are VKEY_A + 0 to VKEY_A + 25 (the same key with or without Shift).
inline constexpr int VKEY_A = 65;
inline constexpr int VKEY_F = 70;
inline constexpr int VKEY_H = 72;
inline constexpr int VKEY_L = 76;
inline constexpr int VKEY_M = 77;
inline constexpr int VKEY_P = 80;
inline constexpr int VKEY_Z = 90;

/// The number pad: its digits are VKEY_NUMPAD_0 + 0 to VKEY_NUMPAD_0 + 9.
inline constexpr int VKEY_NUMPAD_0 = 96;
inline constexpr int VKEY_NUMPAD_MULTIPLY = 106;
inline constexpr int VKEY_NUMPAD_ADD = 107;
inline constexpr int VKEY_NUMPAD_SUBTRACT = 109;
inline constexpr int VKEY_NUMPAD_DECIMAL = 110;
inline constexpr int VKEY_NUMPAD_DIVIDE = 111;

/// The function keys: F1 to F12 are VKEY_F1 + 0 to VKEY_F1 + 11.
inline constexpr int VKEY_F1 = 112;
inline constexpr int VKEY_F11 = 122;
inline constexpr int VKEY_F12 = 123;
