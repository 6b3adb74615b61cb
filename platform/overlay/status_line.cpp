/*
 * Turns a theme, a level or the game's figures into display texts in the asked language, keeping
 * no state between calls. An empty result marks a number out of range, and callers here build on
 * that: ThemeLevelsText leaves its range check to ThemeName, and StatusItems gives no items when
 * LevelText is empty.
 */
#include "platform/overlay/status_line.h"

#include <algorithm>
#include <array>

#include "platform/text/ui_texts.h"

namespace {

constexpr int STATUS_LEVELS_PER_THEME = 10;
// Must equal the number of theme names times the levels per theme (4 * 10): a level 41 let through
// would give theme 4, which has no name.
constexpr int STATUS_LAST_LEVEL = 40;
constexpr std::array<UiText, 4> STATUS_THEME_NAMES = {UiText::THEME_GRASS, UiText::THEME_DESERT, UiText::THEME_SNOW,
                                                      UiText::THEME_LAVA};

}  // namespace

std::string ThemeName(int theme, Language language) {
  // Negative themes must stop here, as the cast below would turn -1 into a huge index.
  if (theme < 0 || theme >= static_cast<int>(STATUS_THEME_NAMES.size())) return std::string();
  return UiString(STATUS_THEME_NAMES[static_cast<std::size_t>(theme)], language);
}

std::string ThemeLevelsText(int theme, Language language) {
  if (ThemeName(theme, language).empty()) return std::string();
  // Theme 1 gives 1 * 10 + 1 = 11, and the last level is 11 + 10 - 1 = 20.
  const int first = theme * STATUS_LEVELS_PER_THEME + 1;
  return UiFormat(UiText::TITLE_THEME_LEVELS, language,
                  {{"first", std::to_string(first)}, {"last", std::to_string(first + STATUS_LEVELS_PER_THEME - 1)}});
}

std::string LevelText(int level, Language language) {
  if (level < 1 || level > STATUS_LAST_LEVEL) return std::string();
  // Levels count from 1, hence the shift before dividing: level 10 stays in theme 0 as 10 of 10,
  // level 11 opens theme 1 as 1 of 10.
  const int theme = (level - 1) / STATUS_LEVELS_PER_THEME;
  const int within = (level - 1) % STATUS_LEVELS_PER_THEME + 1;
  return UiFormat(UiText::STATUS_LEVEL, language,
                  {{"level", std::to_string(level)},
                   {"theme", ThemeName(theme, language)},
                   {"n", std::to_string(within)},
                   {"of", std::to_string(STATUS_LEVELS_PER_THEME)}});
}

std::vector<StatusItem> StatusItems(const GameFigures& figures, Language language) {
  std::vector<StatusItem> items;
  const std::string level = LevelText(figures.level, language);
  if (level.empty()) return items;
  // With a limit of 2 and 3 bombs burning this shows 0, not -1.
  const int ready = std::max(0, figures.bomb_limit - figures.bombs_burning);
  items.push_back({level, false});
  // The warning depends on the fixed threshold, not on alive_limit.
  items.push_back({UiFormat(UiText::STATUS_MICE, language,
                            {{"alive", std::to_string(figures.alive)}, {"limit", std::to_string(figures.alive_limit)}}),
                   figures.alive >= STATUS_WARNING_ALIVE});
  items.push_back({UiFormat(UiText::STATUS_BOMBS, language,
                            {{"ready", std::to_string(ready)}, {"limit", std::to_string(figures.bomb_limit)}}),
                   false});
  items.push_back({UiFormat(UiText::STATUS_KILLS, language, {{"kills", std::to_string(figures.kills)}}), false});
  return items;
}
