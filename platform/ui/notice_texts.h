#pragma once
// The fixed words of what a front end draws by itself over the canvas: the pause notice and the
// title screen's strip under the theme buttons.

/// The pause notice: a heading, the same in English, and how to go on.
inline constexpr const char* NOTICE_PAUSE_HEADING = "暂停";
inline constexpr const char* NOTICE_PAUSE_SUBHEADING = "PAUSED";
inline constexpr const char* NOTICE_PAUSE_HINT = "P or click to resume";

/// The title screen's strip: below the four theme buttons (x 560 to 600, their last one ending at
/// y 330), a small label naming the help key, and under it the sound badge; canvas pixels.
inline constexpr const char* NOTICE_TITLE_HELP = "F1 Help";
inline constexpr int NOTICE_STRIP_CENTRE_X = 580;
inline constexpr int NOTICE_STRIP_LABEL_TOP = 340;
inline constexpr int NOTICE_STRIP_TEXT_PX = 12;
inline constexpr int NOTICE_STRIP_BADGE_TOP = 362;
inline constexpr int NOTICE_STRIP_BADGE = 26;

/// The message box's button.
inline constexpr const char* NOTICE_OK = "OK";
