// The front ends' texts in two languages (platform/text/ui_texts, language): which language a player
// gets from their preferred list, the catalogue's patterns filled in each language's own order,
// and the line breaker every front end's layout uses, English and Chinese.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/loop/drawn_texts.h"
#include "platform/loop/first_level_hint.h"
#include "platform/overlay/help_panel.h"
#include "platform/overlay/status_line.h"
#include "platform/text/language.h"
#include "platform/text/line_break.h"
#include "platform/text/ui_texts.h"

namespace {

// --- the language a player gets ------------------------------------------------------------------

TEST(ChooseLanguage, TheFirstPreferredLanguageTheGameHasDecides) {
  struct Case {
    std::vector<std::string> preferred;
    Language expected;
  };
  const Case cases[] = {
      {{"zh-CN"}, Language::CHINESE},
      {{"zh-SG"}, Language::CHINESE},
      {{"zh-TW"}, Language::CHINESE},
      {{"zh-HK"}, Language::CHINESE},
      {{"zh"}, Language::CHINESE},
      {{"zh_CN"}, Language::CHINESE},        // as SDL and POSIX write it
      {{"zh_CN.UTF-8"}, Language::CHINESE},  // LANG as a shell has it
      {{"ZH-cn"}, Language::CHINESE},
      {{"zh-Hant-TW"}, Language::CHINESE},
      {{"en-US"}, Language::ENGLISH},
      {{"fr-FR", "zh-CN"}, Language::CHINESE},  // the first the game has
      {{"de", "en-GB", "zh-CN"}, Language::ENGLISH},
      {{"en", "zh"}, Language::ENGLISH},
      {{"zh", "en"}, Language::CHINESE},
      {{"fr", "de", "ja"}, Language::ENGLISH},  // none the game has
      {{}, Language::ENGLISH},
      {{"", "C", "zh-CN"}, Language::CHINESE},
      {{"zhx", "en"}, Language::ENGLISH},  // not Chinese, only beginning alike
      {{"cn"}, Language::ENGLISH},         // a country, not a language
  };
  for (const Case& c : cases) {
    std::string list;
    for (const std::string& tag : c.preferred) list += "'" + tag + "' ";
    EXPECT_EQ(ChooseLanguage(c.preferred), c.expected) << list;
  }
  EXPECT_EQ(OtherLanguage(Language::ENGLISH), Language::CHINESE);
  EXPECT_EQ(OtherLanguage(Language::CHINESE), Language::ENGLISH);
  EXPECT_STREQ(LanguageTag(Language::CHINESE), "zh-CN");
  EXPECT_STREQ(LanguageTag(Language::ENGLISH), "en");
}

// --- the catalogue ---------------------------------------------------------------------------------

TEST(UiTexts, PatternsPutEachValueWhereTheLanguageWantsIt) {
  struct Case {
    const char* pattern;
    const char* expected;
  };
  const std::vector<TextValue> values = {{"level", "12"}, {"theme", "沙漠"}, {"n", "2"}};
  const Case cases[] = {
      {"Level {level} \u00B7 {theme} {n}/10", "Level 12 \u00B7 沙漠 2/10"},
      {"第{level}关 \u00B7 {theme} {n}/10", "第12关 \u00B7 沙漠 2/10"},
      {"{n}{n}{level}", "2212"},
      {"{unknown} {level}", "{unknown} 12"},  // a name not given stays as written
      {"{level", "{level"},                   // no closing brace
      {"}{", "}{"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FillText(c.pattern, values), c.expected) << c.pattern;
}

/// The names in braces of a pattern.
std::multiset<std::string> Names(std::string_view pattern) {
  std::multiset<std::string> names;
  for (std::size_t open = pattern.find('{'); open != std::string_view::npos; open = pattern.find('{', open + 1)) {
    const std::size_t close = pattern.find('}', open);
    if (close != std::string_view::npos) names.emplace(pattern.substr(open + 1, close - open - 1));
  }
  return names;
}

TEST(UiTexts, BothLanguagesHoldEveryTextWithTheSameFigures) {
  for (int i = 0; i < static_cast<int>(UiText::COUNT); ++i) {
    const std::string english = UiString(static_cast<UiText>(i), Language::ENGLISH);
    const std::string chinese = UiString(static_cast<UiText>(i), Language::CHINESE);
    EXPECT_FALSE(english.empty()) << i;
    // Only the line under 暂停, which would say 暂停 again, is not there in Chinese.
    if (static_cast<UiText>(i) == UiText::PAUSE_SUBHEADING) continue;
    EXPECT_FALSE(chinese.empty()) << i;
    EXPECT_EQ(Names(english), Names(chinese)) << english << " | " << chinese;
  }
}

TEST(UiTexts, TheStatusLineAndTheHintSpeakChinese) {
  EXPECT_EQ(LevelText(12, Language::CHINESE), "第12关 \u00B7 沙漠 2/10");
  EXPECT_EQ(LevelText(40, Language::CHINESE), "第40关 \u00B7 熔岩 10/10");
  EXPECT_EQ(LevelText(0, Language::CHINESE), "");
  GameFigures f;
  f.level = 21;
  f.alive = 41;
  f.bombs_burning = 2;
  f.kills = 7;
  const std::vector<StatusItem> items = StatusItems(f, Language::CHINESE);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].text, "第21关 \u00B7 雪地 1/10");
  EXPECT_EQ(items[1].text, "老鼠 41/50");
  EXPECT_TRUE(items[1].warning);
  EXPECT_EQ(items[2].text, "可用炸弹 3/5");
  EXPECT_EQ(items[3].text, "已消灭 7");
  EXPECT_EQ(HintText(f, Language::CHINESE).rfind("炸弹约6秒后才炸死老鼠", 0), 0u) << HintText(f, Language::CHINESE);
}

TEST(UiTexts, TheHelpHasTheSameShapeInBothLanguagesAndQuotesTheGameAsItIsInEnglish) {
  GameFigures f;
  f.countdown_ms = 5000;
  f.fireball_ms = 1600;
  const std::vector<HelpLine> english = HelpLines(f, "F11", Language::ENGLISH);
  const std::vector<HelpLine> chinese = HelpLines(f, "F11", Language::CHINESE);
  // The English help ends with what the game's Chinese texts mean: a section a reader of Chinese
  // does without. Up to it the two are line for line the same shape, and the footer closes both.
  const auto section = std::find_if(english.begin(), english.end(), [](const HelpLine& l) {
    return l.kind == HelpLineKind::SECTION && l.left == UiString(UiText::HELP_CHINESE, Language::ENGLISH);
  });
  ASSERT_NE(section, english.end()) << "the English help explains the Chinese texts";
  const std::size_t shared = static_cast<std::size_t>(section - english.begin());
  ASSERT_EQ(chinese.size(), shared + 1);
  for (std::size_t i = 0; i < shared; ++i) {
    EXPECT_EQ(english[i].kind, chinese[i].kind) << i;
    EXPECT_NE(english[i].left + english[i].right, chinese[i].left + chinese[i].right) << "untranslated: " << english[i].left;
  }
  EXPECT_EQ(chinese.back(), (HelpLine{HelpLineKind::FOOTER, UiString(UiText::HELP_FOOTER, Language::CHINESE), ""}));
  EXPECT_EQ(english.back().kind, HelpLineKind::FOOTER);
  // The keys are the same in both; the game's own texts stand as it writes them, in English.
  const auto has_left = [](const std::vector<HelpLine>& lines, const std::string& left) {
    return std::any_of(lines.begin(), lines.end(), [&](const HelpLine& l) { return l.left == left; });
  };
  for (const char* same : {"Esc", "P", "M", "H", "F11", "F1", "L"}) {
    EXPECT_TRUE(has_left(english, same)) << same;
    EXPECT_TRUE(has_left(chinese, same)) << same;
  }
  for (const char* quoted : {"老鼠成灾了！", "暂停", "ESC返回主界面", "Well Done！灭鼠专业户，你灭了12只！！！"}) {
    EXPECT_TRUE(has_left(english, quoted)) << quoted;
    EXPECT_FALSE(has_left(chinese, quoted)) << quoted;
  }
  const auto says = [](const std::vector<HelpLine>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const HelpLine& l) { return (l.left + l.right).find(part) != std::string::npos; });
  };
  EXPECT_TRUE(says(chinese, "倒计时5秒"));
  EXPECT_TRUE(says(chinese, "点击后7秒烧完")) << "6.6 s, as a player needs it";
  EXPECT_TRUE(says(chinese, "中文 / English"));
  EXPECT_TRUE(says(english, "中文 / English"));
}

TEST(UiTexts, TheDrawnTextsOfEachLanguageAreItsOwn) {
  std::string english, chinese;
  for (const std::string& t : UiDrawnTexts(Language::ENGLISH)) english += t + "\n";
  for (const std::string& t : UiDrawnTexts(Language::CHINESE)) chinese += t + "\n";
  for (const char* needed : {"PAUSED", "P or click to resume", "F1 Help", "? Help", "Full screen (F)", "Back to the title screen (Esc)", "Kills", "暂停"}) {
    EXPECT_NE(english.find(needed), std::string::npos) << needed;
  }
  for (const char* needed : {"按 P 或点击继续", "F1 帮助", "确定", "全屏（F）", "已消灭", "第31关", "暂停"}) {
    EXPECT_NE(chinese.find(needed), std::string::npos) << needed;
  }
  EXPECT_EQ(chinese.find("Kills"), std::string::npos);
}

// --- the line breaker --------------------------------------------------------------------------------

/// A measure of known widths: an ASCII character 5 pixels, any other 10 (a Chinese character
/// whole, a byte that is not UTF-8 counts as its own character).
int FakeWidth(std::string_view text) {
  int w = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) w += 5;
    if (byte >= 0xC0) w += 10;
  }
  return w;
}

TEST(BreakLines, BreaksEnglishAtSpacesAndChineseBetweenCharactersButNotBeforeClosingMarks) {
  struct Case {
    const char* text;
    int width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"aim where the mice are going", 50, {"aim where", "the mice", "are going"}},
      {"aim   where", 25, {"aim", "where"}},                       // the spaces at a break go
      {"abcdefghij", 20, {"abcd", "efgh", "ij"}},                   // a word too long for a line
      {"one\ntwo three", 100, {"one", "two three"}},                // '\n' always ends a line
      {"a\n\nb", 100, {"a", "", "b"}},
      {"", 100, {""}},
      {"aim where the mice are going", 0, {"aim where the mice are going"}},
      {"老鼠成灾了", 30, {"老鼠成", "灾了"}},                          // between any two characters
      {"老鼠成灾了！", 50, {"老鼠成灾", "了！"}},                        // ！ never starts a line
      {"老鼠成灾了！", 35, {"老鼠成", "灾了！"}},
      {"你好，世界。", 30, {"你好，", "世界。"}},                        // nor ， nor 。
      {"你好，世界。", 20, {"你", "好，", "世", "界。"}},
      {"等等（点击）继续", 30, {"等等", "（点", "击）继", "续"}},        // （ never ends one
      {"约6秒后才爆炸", 30, {"约6秒", "后才爆", "炸"}},               // a figure keeps its characters
      {"第12关 \u00B7 沙漠", 40, {"第12关", "\u00B7 沙漠"}},
      {"F1 帮助", 20, {"F1", "帮助"}},
      {"Well Done！灭鼠", 60, {"Well Done！", "灭鼠"}},
      {"Done！！！", 25, {"Don", "e！！", "！"}},  // too wide unbroken: by characters, ！ kept on where it can be
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BreakLines(c.text, c.width, FakeWidth), c.lines) << c.text << " at " << c.width;
  }
}

TEST(BreakLines, EveryTextOfBothLanguagesBreaksIntoLinesThatFitAndLoseNothingButSpaces) {
  // Closing marks that may not start a line, and opening ones that may not end it.
  const std::vector<std::string> closing = {"。", "，", "、", "：", "；", "！", "？", "）", "」"};
  const std::vector<std::string> opening = {"（", "「"};
  std::vector<std::string> texts;
  for (const Language language : {Language::ENGLISH, Language::CHINESE}) {
    const std::vector<std::string> drawn = UiDrawnTexts(language);
    texts.insert(texts.end(), drawn.begin(), drawn.end());
  }
  texts.push_back("bad \xFF\xFE bytes \xE4\xB8 cut");  // not UTF-8: kept byte for byte
  for (const std::string& text : texts) {
    // From the narrowest the layouts use, four Chinese characters, to the widest.
    for (const int width : {40, 90, 200, 600}) {
      SCOPED_TRACE(text + " at " + std::to_string(width));
      const std::vector<std::string> lines = BreakLines(text, width, FakeWidth);
      std::string joined, bare;
      for (const std::string& line : lines) {
        // Only a single character may stand wider than the line (nothing narrower to break to).
        const bool one_character = FakeWidth(line) <= 10;
        EXPECT_TRUE(FakeWidth(line) <= width || one_character) << "[" << line << "]";
        EXPECT_TRUE(line.empty() || (line.front() != ' ' && line.back() != ' ')) << "[" << line << "]";
        if (&line != &lines.front()) {
          for (const std::string& mark : closing) EXPECT_NE(line.rfind(mark, 0), 0u) << "[" << line << "] starts with " << mark;
        }
        if (&line != &lines.back()) {
          for (const std::string& mark : opening) {
            EXPECT_FALSE(line.size() >= mark.size() && line.compare(line.size() - mark.size(), mark.size(), mark) == 0)
                << "[" << line << "] ends with " << mark;
          }
        }
        joined += line;
      }
      for (const char c : text) {
        if (c != ' ') bare += c;
      }
      std::string joined_bare;
      for (const char c : joined) {
        if (c != ' ') joined_bare += c;
      }
      EXPECT_EQ(joined_bare, bare) << "every character but the spaces at the breaks stays, in order";
    }
  }
}

}  // namespace
