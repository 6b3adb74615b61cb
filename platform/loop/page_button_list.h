#pragma once
// The page's buttons, one per key a touch screen lacks: the page makes them and places them beside
// the field (platform/web/page_buttons.h); their tips are texts the built-in font must hold.

#include <string>
#include <vector>

#include "platform/loop/play_state.h"
#include "platform/system/virtual_keys.h"
#include "platform/text/language.h"
#include "platform/text/ui_texts.h"

/// What a button switches on and off, which it shows: a toggle button (aria-pressed) that stands
/// pressed while it is on, and wears its second picture then where it has one.
enum class PageToggle { NONE, PAUSED, MUTED, STATUS_SHOWN };

/// A button of the page, one per key a touch screen lacks; it does exactly what its key does.
struct PageButton {
  const char* id;        ///< its element's id
  int key;               ///< the virtual key it presses; 0 for full screen, which the page asks for itself
  UiText name;           ///< its name; its tip is PAGE_BUTTON_TIP with the name and `key_name`
  const char* key_name;  ///< the key as its tip names it
  UiText does;           ///< what it does, as the help of a touch screen says it beside its picture
  const char* picture;   ///< its picture: SVG elements in a 24 by 24 view box
  PageToggle toggle = PageToggle::NONE;  ///< what it switches, shown as pressed while on
  const char* picture_on = nullptr;      ///< its picture while on, where it differs
};

/// The crossed-out speaker of the overlay's badge (platform/overlay/speaker_badge.cpp), in its red.
inline constexpr const char* PAGE_MUTED_PICTURE =
    R"(<path d="M3 9h4l5-4v14l-5-4H3z" fill="#ddd"/><path d="M15.5 9l6 6M21.5 9l-6 6" stroke="#ee4036" stroke-width="2.2" stroke-linecap="round"/>)";

/// The page's buttons, in the page's order (the row they stand in, the order Tab moves through
/// them after the field).
inline constexpr PageButton PAGE_BUTTONS[] = {
    {"help-button", VKEY_F1, UiText::PAGE_HELP, "F1", UiText::KEY_F1_DOES,
     R"(<path d="M8.5 9a3.5 3.5 0 1 1 5 3.2c-1 .5-1.5 1.2-1.5 2.3v.5" fill="none" stroke="#ddd" stroke-width="2.5" stroke-linecap="round"/><circle cx="12" cy="19" r="1.6" fill="#ddd"/>)"},
    {"pause-button", VKEY_P, UiText::PAGE_PAUSE, "P", UiText::TOUCH_PAUSE_DOES,
     R"(<rect x="6" y="4" width="4" height="16" rx="1" fill="#ddd"/><rect x="14" y="4" width="4" height="16" rx="1" fill="#ddd"/>)",
     PageToggle::PAUSED},
    {"mute-button", VKEY_M, UiText::PAGE_MUTE, "M", UiText::KEY_M_DOES,
     R"(<path d="M4 9h4l5-4v14l-5-4H4z" fill="#ddd"/><path d="M16 8.5a5 5 0 0 1 0 7M18.5 6a8.5 8.5 0 0 1 0 12" fill="none" stroke="#ddd" stroke-width="2" stroke-linecap="round"/>)",
     PageToggle::MUTED, PAGE_MUTED_PICTURE},
    {"status-button", VKEY_H, UiText::PAGE_STATUS, "H", UiText::KEY_H_DOES,
     R"(<rect x="3" y="4" width="18" height="5" rx="1" fill="#ddd"/><path d="M3 13h18M3 18h12" stroke="#ddd" stroke-width="2"/>)",
     PageToggle::STATUS_SHOWN},
    // A globe: the languages of the world, whichever the page speaks now.
    {"language-button", VKEY_L, UiText::PAGE_LANGUAGE, "L", UiText::KEY_L_DOES,
     R"(<circle cx="12" cy="12" r="8.5" fill="none" stroke="#ddd" stroke-width="2"/><ellipse cx="12" cy="12" rx="3.6" ry="8.5" fill="none" stroke="#ddd" stroke-width="1.8"/><path d="M3.5 12h17M5 7.5h14M5 16.5h14" stroke="#ddd" stroke-width="1.6"/>)"},
    {"back-button", VKEY_ESCAPE, UiText::PAGE_BACK, "Esc", UiText::KEY_ESC_DOES, R"(<path d="M4 12l8-7v4h8v6h-8v4z" fill="#ddd"/>)"},
    {"full-screen", 0, UiText::PAGE_FULL_SCREEN, "F", UiText::KEY_FULL_SCREEN_DOES,
     R"(<path d="M3 9V3h6M15 3h6v6M21 15v6h-6M9 21H3v-6" fill="none" stroke="#ddd" stroke-width="2.5"/>)"},
};

/// The tip of `button` in `language`: its name and the key it stands for.
std::string PageButtonTip(const PageButton& button, Language language);

/// The buttons a page shows, in order: all of them, but full screen only where the page can go full
/// screen (`can_full_screen`: an iPhone's browser cannot).
std::vector<const PageButton*> PageButtonsShown(bool can_full_screen);

/// Whether `button` stands pressed with the player's comforts as `play` holds them: the pause
/// button while the level is paused, the mute button while muted, the status button while the
/// status line shows. Never a button that switches nothing.
bool PageButtonOn(const PageButton& button, const PlayState& play);
