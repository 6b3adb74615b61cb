#include "platform/sdl/sdl_font.h"

#include <vector>

#include "platform/sdl/sdl_message.h"  // DecodeUtf8

namespace {

/// CJK fonts of Debian's packages, best first: the face index picks Simplified Chinese in a
/// collection (fonts-noto-cjk, fonts-wqy-zenhei, fonts-wqy-microhei, fonts-arphic-uming, ...).
struct FontFile {
  const char* path;
  int face;
  bool bold;
};
constexpr FontFile FONT_FILES[] = {
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2, false},
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Medium.ttc", 2, false},
    {"/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc", 0, false},
    {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0, false},
    {"/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc", 2, false},
    {"/usr/share/fonts/truetype/arphic/uming.ttc", 0, false},
    {"/usr/share/fonts/truetype/arphic/ukai.ttc", 0, false},
    {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", 0, false},
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 2, true},
};

TTF_Font* TryFile(const FontFile& file, const std::string& utf8, int px, std::string& path) {
  TTF_Font* font = TTF_OpenFontIndex(file.path, px, file.face);
  if (font == nullptr) return nullptr;
  if (!FontHasAll(font, utf8)) {
    TTF_CloseFont(font);
    return nullptr;
  }
  path = file.path;
  return font;
}

}  // namespace

bool FontHasAll(TTF_Font* font, const std::string& utf8) {
  for (const char32_t c : DecodeUtf8(utf8)) {
    if (c >= 0x20 && TTF_GlyphIsProvided32(font, c) == 0) return false;
  }
  return true;
}

TTF_Font* OpenFontWithAll(const std::string& utf8, int px, bool bold, std::string& path) {
  if (bold) {
    for (const FontFile& file : FONT_FILES) {
      if (!file.bold) continue;
      if (TTF_Font* font = TryFile(file, utf8, px, path)) return font;
    }
  }
  for (const FontFile& file : FONT_FILES) {
    if (file.bold && bold) continue;  // tried above
    if (TTF_Font* font = TryFile(file, utf8, px, path)) return font;
  }
  return nullptr;
}

TextLabel MakeTextLabel(SDL_Renderer* renderer, TTF_Font* font, const std::string& utf8, SDL_Color colour) {
  TextLabel label;
  if (utf8.empty()) {
    label.h = TTF_FontHeight(font);
    return label;
  }
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, utf8.c_str(), colour);
  if (surface == nullptr) return label;
  label.texture = SDL_CreateTextureFromSurface(renderer, surface);
  label.w = surface->w;
  label.h = surface->h;
  SDL_FreeSurface(surface);
  return label;
}

TextLabel MakeWrappedTextLabel(SDL_Renderer* renderer, TTF_Font* font, const std::string& utf8, SDL_Color colour,
                               int wrap_px) {
  if (wrap_px <= 0 || utf8.empty()) return MakeTextLabel(renderer, font, utf8, colour);
  TextLabel label;
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), colour, static_cast<Uint32>(wrap_px));
  if (surface == nullptr) return label;
  label.texture = SDL_CreateTextureFromSurface(renderer, surface);
  label.w = surface->w;
  label.h = surface->h;
  SDL_FreeSurface(surface);
  return label;
}

void FreeTextLabel(TextLabel& label) {
  if (label.texture != nullptr) SDL_DestroyTexture(label.texture);
  label = TextLabel{};
}
