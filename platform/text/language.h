#pragma once
// The two languages the front ends speak, and which one a player gets: the first of their
// preferred languages that the game has, English when none is.

#include <string>
#include <vector>

/// A language the front ends draw their texts in. The game's own texts (its title, its two
/// messages, 暂停) are Chinese in both.
enum class Language { ENGLISH, CHINESE };

/// The language for a player whose preferred languages are `preferred`, most preferred first, as
/// the system gives them ("zh-CN", "zh_TW", "en-US", "fr", any case): Chinese for the first that is
/// Chinese (zh, with any region or script), English for the first that is English or when none of
/// them is either.
Language ChooseLanguage(const std::vector<std::string>& preferred);

/// The language L switches to from `language`.
Language OtherLanguage(Language language);

/// The language's tag as a web page's `lang` takes it: "en" or "zh-CN".
const char* LanguageTag(Language language);
