#pragma once
// The fixed words and places of what a front end draws by itself over the canvas: the pause
// notice's heading and the title screen's strip under the theme buttons. The other words are the
// catalogue's (ui_texts.h), in the player's language.

/// The pause notice's heading: the game's own word, the same in both languages.
inline constexpr const char* NOTICE_PAUSE_HEADING = "暂停";

/// The title screen's strip: below the four theme buttons (x 560 to 600, their last one ending at
/// y 330), a small label naming the help key, and under it the sound badge; canvas pixels.
inline constexpr int NOTICE_STRIP_CENTRE_X = 580;
inline constexpr int NOTICE_STRIP_LABEL_TOP = 340;
inline constexpr int NOTICE_STRIP_TEXT_PX = 12;
inline constexpr int NOTICE_STRIP_BADGE_TOP = 362;
inline constexpr int NOTICE_STRIP_BADGE = 26;
