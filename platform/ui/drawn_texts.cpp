/*
 * Gathers the front end's texts by calling the functions that make them with sample figures, so
 * most wording changes reach the font without an edit here; the notice constants are listed by
 * name.
 */
#include "platform/ui/drawn_texts.h"

#include "platform/ui/first_level_hint.h"
#include "platform/ui/help_panel.h"
#include "platform/ui/notice_texts.h"
#include "platform/ui/status_line.h"

std::vector<std::string> UiDrawnTexts() {
  std::vector<std::string> texts = {"0123456789"};
  GameFigures sample;
  sample.level = 12;
  sample.theme = 1;
  // One level from each block of ten, so all four theme names appear; the sample's level 12 gives
  // only Desert.
  for (const int level : {1, 11, 21, 31}) texts.push_back(LevelText(level));
  for (const StatusItem& item : StatusItems(sample)) texts.push_back(item.text);
  texts.push_back(HintText(sample));
  for (const HelpLine& line : HelpLines(sample)) {
    texts.push_back(line.left);
    if (!line.right.empty()) texts.push_back(line.right);
  }
  for (const char* text : {HELP_CUT_NOTE, NOTICE_PAUSE_HEADING, NOTICE_PAUSE_SUBHEADING, NOTICE_PAUSE_HINT, NOTICE_TITLE_HELP, NOTICE_OK}) {
    texts.emplace_back(text);
  }
  return texts;
}
