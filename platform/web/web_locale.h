#pragma once
// The player's preferred languages as the browser gives them, for ChooseLanguage
// (platform/text/language.h), and the page's language once chosen.

#include <string>
#include <vector>

#include "platform/text/language.h"
#include "platform/text/ui_texts.h"

/// The browser's preferred languages, most preferred first ("zh-CN", "en-US", ...); empty when it
/// names none.
std::vector<std::string> WebPreferredLanguages();

/// Makes the page's buttons (PAGE_BUTTONS, hidden until placed), each pressing its key.
void WebMakeButtons();

/// The page speaks `language`: its `lang`, its buttons' names and tips, the message dialog's button.
void WebSetLanguage(Language language);
