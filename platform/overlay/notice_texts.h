#pragma once
// The fixed words of what a front end draws by itself over the canvas: the pause notice's heading.
// The title strip's places are in overlay_style.h; the other words are the catalogue's
// (ui_texts.h), in the player's language.

/// The pause notice's heading: the game's own word, the same in both languages.
inline constexpr const char* NOTICE_PAUSE_HEADING = "暂停";
