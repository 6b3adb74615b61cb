/*
 * Words the status line's figures in the order they are shown. LevelText answers a level outside 1
 * to 40 with an empty text, which StatusItems takes as the sign to return no items.
 */
#include "platform/ui/status_line.h"

#include <algorithm>
#include <array>

namespace {

constexpr int STATUS_LEVELS_PER_THEME = 10;
constexpr int STATUS_LAST_LEVEL = 40;
constexpr std::array<const char*, 4> STATUS_THEME_NAMES = {"Grass", "Desert", "Snow", "Lava"};

}  // namespace

std::string ThemeName(int theme) {
  if (theme < 0 || theme >= static_cast<int>(STATUS_THEME_NAMES.size())) return std::string();
  return STATUS_THEME_NAMES[static_cast<std::size_t>(theme)];
}

std::string LevelText(int level) {
  if (level < 1 || level > STATUS_LAST_LEVEL) return std::string();
  // Levels count from 1, so 1 comes off before dividing: level 20 gives theme 1 and place 10,
  // Desert 10/10, where 20 / 10 would name Snow.
  const int theme = (level - 1) / STATUS_LEVELS_PER_THEME;
  const int within = (level - 1) % STATUS_LEVELS_PER_THEME + 1;
  return "Level " + std::to_string(level) + " \u00B7 " + ThemeName(theme) + " " + std::to_string(within) + "/" +
         std::to_string(STATUS_LEVELS_PER_THEME);
}

std::vector<StatusItem> StatusItems(const GameFigures& figures) {
  std::vector<StatusItem> items;
  const std::string level = LevelText(figures.level);
  if (level.empty()) return items;
  // More bombs burning than the limit allows reads as 0 ready, not as a negative number.
  const int ready = std::max(0, figures.bomb_limit - figures.bombs_burning);
  items.push_back({level, false});
  items.push_back({"Mice " + std::to_string(figures.alive) + "/" + std::to_string(figures.alive_limit),
                   figures.alive >= STATUS_WARNING_ALIVE});
  items.push_back({"Bombs ready " + std::to_string(ready) + "/" + std::to_string(figures.bomb_limit), false});
  items.push_back({"Kills " + std::to_string(figures.kills), false});
  return items;
}
