#pragma once
// Every text a front end draws by itself, for a font made of just the characters it needs.

#include <string>
#include <vector>

#include "platform/text/language.h"

/// In `language`: the status line (every theme, the digits), the hint, the help panel, the pause
/// notice, the title strip, the message box's button and the page's own labels, with every text
/// of the catalogue as written. Formatted texts appear with sample figures and the digits 0 to 9
/// are listed once, so every character they can hold is here. The texts of the game's own
/// messages come from the game and are not in this list (but those the help quotes are).
std::vector<std::string> UiDrawnTexts(Language language);
/// Both languages' texts: what the built-in font must hold, as L switches at any moment.
std::vector<std::string> UiDrawnTexts();
