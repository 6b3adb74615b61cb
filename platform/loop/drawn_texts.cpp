/*
 * Gathers texts by calling the same functions that format them, with sample figures, once per
 * language. The result is a source of characters, not a set: duplicates stay in it.
 */
#include "platform/loop/drawn_texts.h"

#include "platform/loop/first_level_hint.h"
#include "platform/loop/page_button_list.h"
#include "platform/overlay/help_panel.h"
#include "platform/overlay/notice_texts.h"
#include "platform/overlay/status_line.h"
#include "platform/text/ui_texts.h"

std::vector<std::string> UiDrawnTexts(Language language) {
  // The digits let one sample stand for every number: level 12 yields only 1 and 2, while a 47
  // finds its 4 and 7 here.
  std::vector<std::string> texts = {"0123456789", NOTICE_PAUSE_HEADING};
  // Counts on the UiText values running from 0 up to COUNT without gaps.
  for (int id = 0; id < static_cast<int>(UiText::COUNT); ++id) {
    const std::string text = UiString(static_cast<UiText>(id), language);
    if (!text.empty()) texts.push_back(text);  // a line the language does without
  }
  GameFigures sample;
  sample.level = 12;
  sample.theme = 1;
  for (const int level : {1, 11, 21, 31}) texts.push_back(LevelText(level, language));
  for (const int theme : {0, 1, 2, 3}) texts.push_back(ThemeLevelsText(theme, language));
  for (const StatusItem& item : StatusItems(sample, language)) texts.push_back(item.text);
  texts.push_back(HintText(sample, language));
  // The hint's wording depends on touch and input method, so each variant is asked for: mouse,
  // touch, keys and pad.
  texts.push_back(HintText(sample, language, true));
  texts.push_back(HintText(sample, language, false, InputMethod::KEYS));
  texts.push_back(HintText(sample, language, false, InputMethod::PAD));
  for (const PageButton& button : PAGE_BUTTONS) texts.push_back(PageButtonTip(button, language));
  for (const HelpLine& line : HelpLines(sample, "F11", language)) {
    texts.push_back(line.left);
    // A help line may have no right part.
    if (!line.right.empty()) texts.push_back(line.right);
  }
  return texts;
}

std::vector<std::string> UiDrawnTexts() {
  std::vector<std::string> texts = UiDrawnTexts(Language::ENGLISH);
  const std::vector<std::string> chinese = UiDrawnTexts(Language::CHINESE);
  texts.insert(texts.end(), chinese.begin(), chinese.end());
  return texts;
}
