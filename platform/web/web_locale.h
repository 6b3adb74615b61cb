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

struct PageButton;

/// Makes the page's buttons (PageButtonsShown: full screen only where the page can, `full_screen`),
/// hidden until placed, each pressing its key; returns them in the page's order.
std::vector<const PageButton*> WebMakeButtons(bool full_screen);

/// The page speaks `language`: its `lang`, the names and tips of its `buttons` (as WebMakeButtons
/// made them), the message dialog's button.
void WebSetLanguage(Language language, const std::vector<const PageButton*>& buttons);
