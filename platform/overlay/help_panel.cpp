/*
 * Builds the help panel's text as a flat list of typed lines, with the game's figures written into
 * the sentences. The goal, bomb and ending sections come first, then either the touch controls or
 * the keys and controller, then the Chinese phrases where they need explaining, and the footer.
 * Nothing is kept between calls, so changed figures or another language need a new list.
 */
#include "platform/overlay/help_panel.h"

#include <algorithm>

#include "platform/text/ui_texts.h"

std::string FormatSeconds(int ms) {
  // Rounds to the nearest hundredth and takes negative times as 0: 5960 gives 596 and so "5.96",
  // while 995 gives 100 and so "1".
  const int hundredths = (std::max(ms, 0) + 5) / 10;
  std::string text = std::to_string(hundredths / 100);
  const int rest = hundredths % 100;
  if (rest != 0) {
    text += '.';
    // The tenths digit is written even when it is 0, or 5050 ms would read "5.5" instead of
    // "5.05"; a trailing zero is dropped, so 5900 ms reads "5.9".
    text += static_cast<char>('0' + rest / 10);
    if (rest % 10 != 0) text += static_cast<char>('0' + rest % 10);
  }
  return text;
}

std::vector<HelpLine> HelpLines(const GameFigures& f, const std::string& full_screen_key, Language language, bool touch,
                                const std::vector<HelpButton>& buttons) {
  using K = HelpLineKind;
  const auto text = [language](UiText id) { return std::string(UiString(id, language)); };
  const auto format = [language](UiText id, const std::vector<TextValue>& values) {
    return UiFormat(id, language, values);
  };
  // Shared by the goal and the losing line, so both state the same limit.
  const std::string limit = std::to_string(f.alive_limit);
  // A player needs the kill's moment to the second, not to the hundredth (5.96 s reads "about 6").
  const int blast_s = (BlastDelayMs(f) + 500) / 1000;
  // The third value stays empty except in PAIR and BUTTON lines, which have two parts.
  std::vector<HelpLine> lines = {
      {K::TITLE, text(UiText::HELP_TITLE), ""},
      {K::SECTION, text(UiText::HELP_GOAL), ""},
      {K::TEXT, format(UiText::HELP_GOAL_LIMIT, {{"limit", limit}}), ""},
      {K::TEXT, text(UiText::HELP_GOAL_BREEDING), ""},
      {K::SECTION, text(UiText::HELP_BOMBS), ""},
      {K::TEXT,
       format(touch ? UiText::HELP_BOMB_DELAY_TOUCH : UiText::HELP_BOMB_DELAY,
              {{"countdown", FormatSeconds(f.countdown_ms)}, {"delay", std::to_string(blast_s)}}),
       ""},
      {K::TEXT, text(UiText::HELP_BOMB_FIREBALL), ""},
      {K::TEXT, text(UiText::HELP_BOMB_AIM), ""},
      {K::TEXT, format(UiText::HELP_BOMB_LIMIT, {{"bombs", std::to_string(f.bomb_limit)}}), ""},
      {K::SECTION, text(UiText::HELP_END), ""},
      {K::TEXT, text(UiText::HELP_WON), ""},
      {K::TEXT, format(UiText::HELP_LOST, {{"limit", limit}}), ""},
  };
  if (touch) {
    // A touch screen has no keys: the tap and the page's buttons stand in for them.
    lines.push_back({K::SECTION, text(UiText::HELP_BUTTONS), ""});
    lines.push_back({K::PAIR, text(UiText::KEY_TAP), text(UiText::KEY_TAP_DOES)});
    // The second value here is the button's picture, not words to print, so the line's kind
    // decides how it is read. The caller's order is kept, and without touch the buttons are
    // ignored.
    for (const HelpButton& button : buttons) lines.push_back({K::BUTTON, button.picture, button.does});
  } else {
    // The full-screen key comes from the caller because it differs between systems; the other key
    // names are fixed here.
    lines.insert(lines.end(), {
      {K::SECTION, text(UiText::HELP_KEYS), ""},
      {K::PAIR, text(UiText::KEY_LEFT_CLICK), text(UiText::KEY_LEFT_CLICK_DOES)},
      {K::PAIR, "Esc", text(UiText::KEY_ESC_DOES)},
      {K::PAIR, "P", text(UiText::KEY_P_DOES)},
      {K::PAIR, "M", text(UiText::KEY_M_DOES)},
      {K::PAIR, "H", text(UiText::KEY_H_DOES)},
      {K::PAIR, full_screen_key, text(UiText::KEY_FULL_SCREEN_DOES)},
      {K::PAIR, "F1", text(UiText::KEY_F1_DOES)},
      {K::PAIR, "L", text(UiText::KEY_L_DOES)},
      {K::PAIR, text(UiText::KEY_MOVE), text(UiText::KEY_MOVE_DOES)},
      {K::PAIR, text(UiText::KEY_CHOOSE), text(UiText::KEY_CHOOSE_DOES)},
      {K::PAIR, text(UiText::PAD_MOVE), text(UiText::PAD_MOVE_DOES)},
      {K::PAIR, text(UiText::PAD_OTHERS), text(UiText::PAD_OTHERS_DOES)},
    });
  }
  // What the game's own Chinese texts mean: for a reader of Chinese they say it themselves.
  if (language != Language::CHINESE) {
    // The victory message as the game shows it, with a sample count its meaning repeats.
    const std::string kills = "12";
    lines.insert(lines.end(), {
        {K::SECTION, text(UiText::HELP_CHINESE), ""},
        {K::PAIR, "老鼠成灾了！", text(UiText::MEANS_PLAGUE)},
        {K::PAIR, "Well Done！灭鼠专业户，你灭了" + kills + "只！！！", format(UiText::MEANS_VICTORY, {{"kills", kills}})},
        {K::PAIR, "暂停", text(UiText::MEANS_PAUSE)},
        {K::PAIR, "ESC返回主界面", text(UiText::MEANS_TITLE)},
    });
  }
  lines.push_back({K::FOOTER, text(touch ? UiText::HELP_FOOTER_TOUCH : UiText::HELP_FOOTER), ""});
  return lines;
}
