/*
 * Asks SDL for the preferred locales and turns each into a language tag, keeping SDL's order.
 */
#include "platform/sdl/sdl_locale.h"

#include <SDL.h>

std::vector<std::string> SdlPreferredLanguages() {
  std::vector<std::string> tags;
#if SDL_VERSION_ATLEAST(2, 0, 14)
  SDL_Locale* const locales = SDL_GetPreferredLocales();
  if (locales == nullptr) return tags;
  // The array ends with an entry whose language is null.
  for (const SDL_Locale* l = locales; l->language != nullptr; ++l) {
    std::string tag = l->language;
    if (l->country != nullptr && l->country[0] != '\0') tag += std::string("_") + l->country;
    tags.push_back(tag);
  }
  SDL_free(locales);
#endif
  return tags;
}
