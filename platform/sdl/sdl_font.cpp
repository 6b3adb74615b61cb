/*
 * Opens a built-in font face only if it covers the text, and turns lines of text into textures
 * that the caller frees with FreeTextLabel.
 */
#include "platform/sdl/sdl_font.h"

#include <span>

#include "platform/assets/assets.h"
#include "platform/assets/front_assets.h"
#include "platform/text/utf8.h"

bool FontHasAll(TTF_Font* font, const std::string& utf8) {
  for (const char32_t c : DecodeUtf8(utf8)) {
    // Codes below 0x20 are skipped, so a newline (0x0A) passes without a glyph while a space
    // (0x20) needs one; an empty text passes.
    if (c >= 0x20 && TTF_GlyphIsProvided32(font, c) == 0) return false;
  }
  return true;
}

TTF_Font* OpenFontWithAll(const std::string& utf8, int px, bool bold, std::string& path) {
  const char* const asset = bold ? FRONT_BOLD_FONT_ASSET : FRONT_FONT_ASSET;
  const std::span<const std::uint8_t> bytes = AssetBytes(asset);
  if (bytes.empty()) return nullptr;
  // The reader does not copy: the font goes on reading these bytes as it loads glyphs, so they
  // must outlive it.
  SDL_RWops* const rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) return nullptr;
  TTF_Font* const font = TTF_OpenFontRW(rw, 1, px);  // the font closes the reader
  if (font == nullptr) return nullptr;
  if (!FontHasAll(font, utf8)) {
    TTF_CloseFont(font);
    return nullptr;
  }
  // Set only on success; a null return leaves the caller's `path` as it was.
  path = asset;
  return font;
}

namespace {

/// The label of a rendered text: its surface made a texture, and freed. Empty for no surface.
TextLabel LabelFromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
  TextLabel label;
  if (surface == nullptr) return label;
  label.texture = SDL_CreateTextureFromSurface(renderer, surface);
  label.w = surface->w;
  label.h = surface->h;
  SDL_FreeSurface(surface);
  return label;
}

}  // namespace

TextLabel MakeTextLabel(SDL_Renderer* renderer, TTF_Font* font, const std::string& utf8, SDL_Color colour) {
  TextLabel label;
  // SDL_ttf refuses text of zero width, so the height comes from the font.
  if (utf8.empty()) {
    label.h = TTF_FontHeight(font);
    return label;
  }
  return LabelFromSurface(renderer, TTF_RenderUTF8_Blended(font, utf8.c_str(), colour));
}

void FreeTextLabel(TextLabel& label) {
  if (label.texture != nullptr) SDL_DestroyTexture(label.texture);
  // Clearing the pointer makes a second call harmless.
  label = TextLabel{};
}
