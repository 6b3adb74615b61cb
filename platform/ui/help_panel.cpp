/*
 * Writes the help panel's words from the game's figures as a flat list in reading order, where a
 * line belongs to the section last named above it. The times and the limits on mice and bombs are
 * filled in from the figures, so the text follows them. Nothing is measured or drawn here.
 */
#include "platform/ui/help_panel.h"

#include <algorithm>

std::string FormatSeconds(int ms) {
  // Adding 5 before dividing rounds to the nearest hundredth: 1234 ms gives 123 and 1235 ms gives
  // 124. A negative time counts as 0.
  const int hundredths = (std::max(ms, 0) + 5) / 10;
  std::string text = std::to_string(hundredths / 100);
  const int rest = hundredths % 100;
  // Whole seconds get no decimal point: 3000 ms reads 3.
  if (rest != 0) {
    text += '.';
    // The tenths digit is written even when it is 0: 2050 ms must read 2.05, not 2.5.
    text += static_cast<char>('0' + rest / 10);
    // A zero in the hundredths is dropped, so 2500 ms reads 2.5.
    if (rest % 10 != 0) text += static_cast<char>('0' + rest % 10);
  }
  return text;
}

// Only PAIR lines fill the second text. The caller's name for the full screen key is shown as
// given, on the left of its pair.
std::vector<HelpLine> HelpLines(const GameFigures& f, const std::string& full_screen_key) {
  using K = HelpLineKind;
  const std::string limit = std::to_string(f.alive_limit);
  const std::string bombs = std::to_string(f.bomb_limit);
  return {
      {K::TITLE, "How to play Quobble", ""},
      {K::SECTION, "Goal", ""},
      {K::TEXT, "Wipe out every mouse of the level before " + limit + " are alive.", ""},
      {K::TEXT, "Young mice grow up in about ten seconds; a male that meets a female breeds two to four more.", ""},
      {K::SECTION, "Bombs", ""},
      {K::TEXT, "A bomb bursts " + FormatSeconds(BlastDelayMs(f)) + " s after your click: " +
                    FormatSeconds(f.countdown_ms) + " s of countdown, then " + FormatSeconds(f.fireball_ms) +
                    " s of fireball.",
       ""},
      {K::TEXT, "The fireball kills every mouse it covers when it ends, so bomb where the mice are going:", ""},
      {K::TEXT, "in the corridors and at the crossings ahead of them, not on their backs.", ""},
      {K::TEXT, "At most " + bombs + " bombs burn at once; walls and tunnel covers take none.", ""},
      {K::SECTION, "End of a level", ""},
      {K::TEXT, "Won when no mouse is left: the next level follows, or the title screen after a theme's tenth.", ""},
      {K::TEXT, "Lost when a mouse is due to be born while " + limit + " are alive: back to the title screen.", ""},
      {K::SECTION, "Keys", ""},
      {K::PAIR, "Left click", "drop a bomb on open floor (the bomb falls under the middle of the pointer)"},
      {K::PAIR, "Esc", "back to the title screen"},
      {K::PAIR, "P", "pause, and go on (a click goes on too)"},
      {K::PAIR, "M", "sound off, and on"},
      {K::PAIR, "H", "status line off, and on"},
      {K::PAIR, full_screen_key, "full screen, and back"},
      {K::PAIR, "F1", "this help, and back"},
      {K::SECTION, "The Chinese texts", ""},
      {K::PAIR, "老鼠成灾了！", "The mice have overrun the place! (a level lost)"},
      {K::PAIR, "Well Done！灭鼠专业户，你灭了12只！！！", "Well done! Pest-control pro, you got 12!"},
      {K::PAIR, "暂停", "Paused"},
      {K::PAIR, "ESC返回主界面", "Esc returns to the main screen (the window's title)"},
      {K::FOOTER, "F1, Esc, any other key or a click closes this help.", ""},
  };
}
