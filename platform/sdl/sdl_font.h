#pragma once
// The TrueType fonts the front end writes with (the message box, the pause notice): the game's
// built-in font, a regular and a bold face cut by tools/font/make_font.py with exactly the
// characters the game draws, opened from the embedded data. No font is looked up on the machine.
// Needs TTF_Init.

#include <string>

#include <SDL.h>
#include <SDL_ttf.h>

/// Opens the built-in font at `px` pixels, the bold face when `bold`, if it has every character of
/// `utf8`; the face's path under assets/ goes to `path`. Null when a character is missing (or the
/// data is). The caller closes it.
TTF_Font* OpenFontWithAll(const std::string& utf8, int px, bool bold, std::string& path);

/// Whether `font` has every character of `utf8` (control characters aside).
bool FontHasAll(TTF_Font* font, const std::string& utf8);

/// A line of text drawn once into a texture, `w` by `h` pixels.
struct TextLabel {
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;
};
/// `utf8` in `font` and `colour`. An empty text gives no texture and the font's line height; a
/// text that cannot be drawn gives an empty label.
TextLabel MakeTextLabel(SDL_Renderer* renderer, TTF_Font* font, const std::string& utf8, SDL_Color colour);
/// Frees the label's texture and empties it.
void FreeTextLabel(TextLabel& label);
