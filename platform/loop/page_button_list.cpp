/*
 * Filters the constant button table for a page, words each button's tip and reads its pressed
 * state from the play state.
 */
#include "platform/loop/page_button_list.h"

std::string PageButtonTip(const PageButton& button, Language language) {
  return UiFormat(UiText::PAGE_BUTTON_TIP, language, {{"name", UiString(button.name, language)}, {"key", button.key_name}});
}

std::vector<const PageButton*> PageButtonsShown(bool can_full_screen) {
  std::vector<const PageButton*> shown;
  for (const PageButton& button : PAGE_BUTTONS) {
    // Key 0 marks only the full-screen entry. The pointers lead into the constant PAGE_BUTTONS, so
    // they outlive this call.
    if (button.key != 0 || can_full_screen) shown.push_back(&button);
  }
  return shown;
}

bool PageButtonOn(const PageButton& button, const PlayState& play) {
  switch (button.toggle) {
    case PageToggle::NONE: return false;
    case PageToggle::PAUSED: return play.Paused();
    case PageToggle::MUTED: return play.Muted();
    case PageToggle::STATUS_SHOWN: return play.StatusShown();
  }
  return false;
}
