#pragma once
// The status line shown over the top row of cells during a level (that row is wall in every level,
// so it hides no floor and no mouse): the level and its theme, the mice alive of the limit, the
// bombs ready and the kills so far, left to right. Its texts and its warning rule, no drawing
// (its sizes and colours are in overlay_style.h).

#include <string>
#include <vector>

#include "platform/overlay/game_figures.h"
#include "platform/text/language.h"

/// From this many mice alive the count shows in the warning colour.
inline constexpr int STATUS_WARNING_ALIVE = 40;
/// One text of the status line.
struct StatusItem {
  std::string text;
  bool warning = false;  ///< drawn in the warning colour
  bool operator==(const StatusItem&) const = default;
};

/// "Level 12 · Desert 2/10" ("第12关 · 沙漠 2/10") for level 12; empty for level 0 or a level out
/// of 1 to 40.
std::string LevelText(int level, Language language = Language::ENGLISH);
/// The theme's name as the status line calls it ("Grass", "Desert", "Snow", "Lava"); empty for a
/// theme out of 0 to 3.
std::string ThemeName(int theme, Language language = Language::ENGLISH);
/// "Levels 1–10" ("第1–10关") for `theme` 0 to 3: the levels the title screen's button of that
/// theme starts; empty for a theme out of 0 to 3.
std::string ThemeLevelsText(int theme, Language language = Language::ENGLISH);
/// The status line's items in order: level, mice alive (warning from STATUS_WARNING_ALIVE),
/// bombs ready (the limit minus those burning, never below 0), kills. Empty on the title screen.
std::vector<StatusItem> StatusItems(const GameFigures& figures, Language language = Language::ENGLISH);
