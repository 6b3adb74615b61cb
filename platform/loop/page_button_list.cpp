/*
 * Fills the localised tip text with a button's name and key.
 */
#include "platform/loop/page_button_list.h"

std::string PageButtonTip(const PageButton& button, Language language) {
  return UiFormat(UiText::PAGE_BUTTON_TIP, language, {{"name", UiString(button.name, language)}, {"key", button.key_name}});
}
