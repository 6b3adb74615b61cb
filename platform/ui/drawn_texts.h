#pragma once
// Every text a front end draws by itself, for a font made of just the characters it needs.

#include <string>
#include <vector>

/// The status line (every theme, the digits), the hint, the help panel, the pause notice, the
/// title strip and the message box's button. Formatted texts appear with sample figures and the
/// digits 0 to 9 are listed once, so every character they can hold is here. The texts of the
/// game's own messages come from the game and are not in this list.
std::vector<std::string> UiDrawnTexts();
