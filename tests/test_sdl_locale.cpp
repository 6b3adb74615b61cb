// The desktop's reader of the player's preferred languages (platform/sdl/sdl_locale), on Linux,
// where SDL reads them from LANG and LANGUAGE: what it gives, and the language the game then
// chooses from it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sdl/sdl_locale.h"
#include "platform/text/language.h"

namespace {

#if defined(__linux__)
/// Sets (or, for null, unsets) an environment variable for the life of a test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(SdlLocale, ReadsTheSystemsLanguagesAndTheGameChoosesFromThem) {
  struct Case {
    const char* lang;
    const char* language;
    Language expected;
  };
  const Case cases[] = {
      {"zh_CN.UTF-8", nullptr, Language::CHINESE},
      {"zh_TW.UTF-8", nullptr, Language::CHINESE},
      {"en_US.UTF-8", nullptr, Language::ENGLISH},
      {"fr_FR.UTF-8", "zh_CN:en_US", Language::CHINESE},  // French first, which the game has not
      {"de_DE.UTF-8", "en_GB:zh_CN", Language::ENGLISH},
      {"C", nullptr, Language::ENGLISH},
      {nullptr, nullptr, Language::ENGLISH},
  };
  const ScopedEnv no_lc_all("LC_ALL", nullptr);
  for (const Case& c : cases) {
    const ScopedEnv lang("LANG", c.lang);
    const ScopedEnv language("LANGUAGE", c.language);
    const std::vector<std::string> preferred = SdlPreferredLanguages();
    std::string list;
    for (const std::string& tag : preferred) list += tag + " ";
    EXPECT_EQ(ChooseLanguage(preferred), c.expected) << (c.lang ? c.lang : "-") << " / " << (c.language ? c.language : "-")
                                                     << " gave " << list;
  }
  const ScopedEnv lang("LANG", "zh_CN.UTF-8");
  const ScopedEnv language("LANGUAGE", nullptr);
  const std::vector<std::string> preferred = SdlPreferredLanguages();
  ASSERT_FALSE(preferred.empty());
  EXPECT_EQ(preferred.front(), "zh_CN") << "language and country, the encoding left out";
}
#endif

}  // namespace
