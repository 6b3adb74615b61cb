#pragma once
// The player's preferred languages as the browser gives them, for ChooseLanguage
// (platform/ui/language.h), and the page's language once chosen.

#include <string>
#include <vector>

#include "platform/ui/language.h"
#include "platform/ui/ui_texts.h"

/// The page's buttons (class "page-button" in index.html), in the page's order: each one's name and
/// the key it stands for.
struct WebButton {
  UiText name;
  const char* key;
};
inline constexpr WebButton WEB_BUTTONS[] = {{UiText::PAGE_HELP, "F1"},  {UiText::PAGE_PAUSE, "P"},
                                            {UiText::PAGE_MUTE, "M"},   {UiText::PAGE_STATUS, "H"},
                                            {UiText::PAGE_BACK, "Esc"}, {UiText::PAGE_FULL_SCREEN, "F"}};

/// The browser's preferred languages, most preferred first ("zh-CN", "en-US", ...); empty when it
/// names none.
std::vector<std::string> WebPreferredLanguages();

/// The page speaks `language`: its `lang`, its buttons' names and tips, the message dialog's button.
void WebSetLanguage(Language language);
