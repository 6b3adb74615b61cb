#pragma once
// The player's preferred languages as the system gives them (SDL_GetPreferredLocales: the
// desktop's language settings, LANGUAGE and LANG on Linux), for ChooseLanguage
// (platform/text/language.h).

#include <string>
#include <vector>

/// The preferred languages, most preferred first, each as "zh_CN" (language and country) or "en"
/// (language alone); empty when the system names none or SDL is older than 2.0.14. Needs no
/// SDL_Init.
std::vector<std::string> SdlPreferredLanguages();
