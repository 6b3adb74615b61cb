#pragma once
// The player's preferred languages as the browser gives them, for ChooseLanguage
// (platform/ui/language.h), and the page's language once chosen.

#include <string>
#include <vector>

#include "platform/ui/language.h"

/// The browser's preferred languages, most preferred first ("zh-CN", "en-US", ...); empty when it
/// names none.
std::vector<std::string> WebPreferredLanguages();

/// The page speaks `language`: its `lang`, the full-screen button's name and tip, the message
/// dialog's button.
void WebSetLanguage(Language language);
