#pragma once
// The game's two modal messages: the loss and the victory.

#include <string>

/// The game's two modal messages, both titled MESSAGE_TITLE: the loss (warning icon), and the
/// victory (information icon) with the number of mice blasted in the level.
inline const std::string MESSAGE_TITLE = "Quobble";
inline const std::string MESSAGE_PLAGUE = "老鼠成灾了！";
/// The victory text for `kills` mice blasted, e.g. "Well Done！灭鼠专业户，你灭了12只！！！".
inline std::string VictoryMessage(int kills) { return "Well Done！灭鼠专业户，你灭了" + std::to_string(kills) + "只！！！"; }
