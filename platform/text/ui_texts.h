#pragma once
// Every text a front end draws or shows by itself, in English and in Simplified Chinese, side by
// side in one table (ui_texts.cpp). A text that holds figures or names is a pattern: each figure
// stands where the language puts it, as "{name}", and FillText puts the values in, so no text is
// glued together in one language's word order. The game's own texts (its title, its two
// messages, 暂停) are not here: they are the game's, the same in both languages.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text/language.h"

/// The texts, named for where they show. The names in braces are what each pattern holds.
enum class UiText {
  STATUS_LEVEL,      ///< {level} 1 to 40, {theme} its theme's name, {n} 1 to 10 within it, {of} 10
  THEME_GRASS,       ///< the four themes' names
  THEME_DESERT,
  THEME_SNOW,
  THEME_LAVA,
  STATUS_MICE,       ///< {alive} of {limit}
  STATUS_BOMBS,      ///< {ready} of {limit}
  STATUS_KILLS,      ///< {kills}
  HINT,              ///< the first level's hint: {seconds} whole seconds from the press to the blast
  HINT_TOUCH,        ///< the same on a touch screen, where the help is a button
  HINT_KEYS,         ///< the same for a player on the keys: Space drops
  HINT_PAD,          ///< the same for a player with a controller: A drops, Y helps
  PAUSE_SUBHEADING,  ///< under 暂停, what it says; empty in Chinese, where 暂停 says it and no line shows
  PAUSE_HINT,        ///< how to go on
  TITLE_HELP,        ///< the title screen's label naming the help key (pressing it opens the help)
  TITLE_HELP_TOUCH,  ///< the same label on a touch screen, which has no F1
  MESSAGE_OK,        ///< the message box's button
  PAGE_HELP,         ///< the page's buttons' names, in the page's order
  PAGE_PAUSE,
  PAGE_MUTE,
  PAGE_STATUS,
  PAGE_BACK,
  PAGE_FULL_SCREEN,
  PAGE_BUTTON_TIP,   ///< a button's tip: {name} and the {key} it stands for
  HELP_TITLE,
  HELP_GOAL,
  HELP_GOAL_LIMIT,      ///< {limit} mice alive
  HELP_GOAL_BREEDING,
  HELP_BOMBS,
  HELP_BOMB_DELAY,      ///< {countdown} s from the press to the fireball, {delay} about as many whole s to the kill
  HELP_BOMB_FIREBALL,   ///< why the bomb goes ahead of the mice, leading to HELP_BOMB_AIM
  HELP_BOMB_AIM,
  HELP_BOMB_LIMIT,      ///< {bombs} at once
  HELP_END,
  HELP_WON,
  HELP_LOST,            ///< {limit} mice alive
  HELP_KEYS,            ///< the heading of the mouse, the keys and the controller: "Controls"
  KEY_LEFT_CLICK,
  KEY_LEFT_CLICK_DOES,
  KEY_ESC_DOES,
  KEY_P_DOES,
  KEY_M_DOES,
  KEY_H_DOES,
  KEY_FULL_SCREEN_DOES,
  KEY_F1_DOES,
  KEY_L_DOES,
  KEY_MOVE,             ///< the keys that move the highlight and the cursor
  KEY_MOVE_DOES,
  KEY_CHOOSE,           ///< the keys that choose and drop
  KEY_CHOOSE_DOES,
  PAD_MOVE,             ///< a controller's d-pad, stick and A
  PAD_MOVE_DOES,
  PAD_OTHERS,           ///< a controller's other buttons
  PAD_OTHERS_DOES,
  HELP_CHINESE,         ///< the English help's section on the game's own Chinese texts: what they mean
  MEANS_PLAGUE,
  MEANS_VICTORY,        ///< {kills}: the same number as the victory message it explains
  MEANS_PAUSE,
  MEANS_TITLE,
  HELP_FOOTER,
  HELP_CUT_NOTE,        ///< in place of the sections a small window leaves out
  TITLE_PROMPT,         ///< the title screen's prompt for a newcomer
  TITLE_THEME_LEVELS,   ///< {first} to {last}: the levels of the theme under the pointer or the highlight
  PAUSE_HINT_TOUCH,     ///< how to go on, on a touch screen
  HELP_BUTTONS,         ///< on a touch screen, the section on the taps and the page's buttons
  KEY_TAP,
  KEY_TAP_DOES,
  TOUCH_PAUSE_DOES,     ///< the pause button's line in that section
  HELP_BOMB_DELAY_TOUCH,  ///< as HELP_BOMB_DELAY, after a tap
  HELP_FOOTER_TOUCH,
  HELP_MORE,            ///< at the foot of a page of the help that has more: {page} of {pages}
  HELP_MORE_TOUCH,
  PAGE_LANGUAGE,        ///< the page's language button's name
  PAUSE_HINT_PAD,       ///< how to go on with a game controller
  COUNT,
};

/// `id` in `language`, as written in the catalogue (a pattern keeps its "{name}"s). Never null.
const char* UiString(UiText id, Language language);

/// A figure or a name for a pattern: "{name}" becomes `value`.
using TextValue = std::pair<std::string_view, std::string>;
/// `pattern` with every "{name}" of `values` replaced by its value; any other brace stays as it is.
std::string FillText(std::string_view pattern, const std::vector<TextValue>& values);
/// The catalogue's pattern `id` in `language`, filled with `values`.
std::string UiFormat(UiText id, Language language, const std::vector<TextValue>& values);
