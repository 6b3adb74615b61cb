#include "platform/text/language.h"

#include <cctype>
#include <string_view>

namespace {

/// The primary subtag of a language tag or a POSIX locale, lower case: "zh" for "zh-Hant-TW",
/// "zh_CN.UTF-8" and "ZH".
std::string PrimarySubtag(std::string_view tag) {
  std::string out;
  for (const char c : tag) {
    if (c == '-' || c == '_' || c == '.' || c == '@') break;
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

}  // namespace

Language ChooseLanguage(const std::vector<std::string>& preferred) {
  for (const std::string& tag : preferred) {
    const std::string primary = PrimarySubtag(tag);
    if (primary == "zh") return Language::CHINESE;
    if (primary == "en") return Language::ENGLISH;
  }
  return Language::ENGLISH;
}

Language OtherLanguage(Language language) {
  return language == Language::ENGLISH ? Language::CHINESE : Language::ENGLISH;
}

const char* LanguageTag(Language language) { return language == Language::CHINESE ? "zh-CN" : "en"; }
