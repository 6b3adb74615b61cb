#pragma once
// The TrueType fonts the front end writes with (the message box, the pause notice): a CJK font
// found on the machine, so that Chinese texts show as characters. Needs TTF_Init.

#include <string>

#include <SDL_ttf.h>

/// Opens at `px` pixels the first font on the machine that has every character of `utf8` (a bold
/// face first when `bold`); its file goes to `path`. Null when none has them. The caller closes it.
TTF_Font* OpenFontWithAll(const std::string& utf8, int px, bool bold, std::string& path);

/// Whether `font` has every character of `utf8` (control characters aside).
bool FontHasAll(TTF_Font* font, const std::string& utf8);
