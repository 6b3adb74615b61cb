/*
 * Carries language data between the game and the page as flat C strings: a comma-joined list comes
 * in and is split into tags, newline-joined button names and tips go out. The page matches those
 * lines to its buttons by position, so WebSetLanguage needs the list WebMakeButtons returned, in
 * the same order.
 */
#include "platform/web/web_locale.h"

#include <string>

#include "platform/loop/page_button_list.h"
#include "platform/text/ui_texts.h"
#include "platform/web/web_page.h"

namespace {

/// Room for the joined list: a few dozen tags, more than any browser lists.
constexpr int WEB_LANGUAGES_BYTES = 512;

}  // namespace

std::vector<std::string> WebPreferredLanguages() {
  char joined[WEB_LANGUAGES_BYTES] = {};
  qb_preferred_languages(joined, WEB_LANGUAGES_BYTES);
  std::vector<std::string> tags;
  std::string tag;
  for (const char* c = joined;; ++c) {
    // The NUL closes the last tag as a comma does: "zh-CN,en" gives two tags, an empty list none.
    if (*c == ',' || *c == '\0') {
      if (!tag.empty()) tags.push_back(tag);
      tag.clear();
      if (*c == '\0') break;
    } else {
      tag += *c;
    }
  }
  return tags;
}

std::vector<const PageButton*> WebMakeButtons(bool full_screen) {
  const std::vector<const PageButton*> shown = PageButtonsShown(full_screen);
  for (const PageButton* b : shown) {
    qb_add_button(b->id, b->key, b->picture, b->picture_on, b->toggle != PageToggle::NONE ? 1 : 0);
  }
  return shown;
}

void WebSetLanguage(Language language, const std::vector<const PageButton*>& buttons) {
  std::string names, tips;
  for (const PageButton* b : buttons) {
    names += std::string(names.empty() ? "" : "\n") + UiString(b->name, language);
    tips += std::string(tips.empty() ? "" : "\n") + PageButtonTip(*b, language);
  }
  qb_set_lang(LanguageTag(language), names.c_str(), tips.c_str(), UiString(UiText::MESSAGE_OK, language));
}
