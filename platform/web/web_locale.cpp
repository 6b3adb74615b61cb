#include "platform/web/web_locale.h"

#include <string>

#include "platform/ui/ui_texts.h"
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

void WebSetLanguage(Language language) {
  std::string names, tips;
  for (const WebButton& b : WEB_BUTTONS) {
    const char* name = UiString(b.name, language);
    names += std::string(names.empty() ? "" : "\n") + name;
    tips += std::string(tips.empty() ? "" : "\n") + UiFormat(UiText::PAGE_BUTTON_TIP, language, {{"name", name}, {"key", b.key}});
  }
  qb_set_lang(LanguageTag(language), names.c_str(), tips.c_str(), UiString(UiText::MESSAGE_OK, language));
}
