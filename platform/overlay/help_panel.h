#pragma once
// The help panel (F1): what it says and in which order. The goal, how a bomb works (its delay
// worked out from the game's own timings), what ends a level, the controls, and in English what
// the game's own Chinese texts on screen mean. No drawing: a front end lays the lines out top to bottom, with the sizes and
// colours in overlay_style.h. The words are the catalogue's (ui_texts.h), in either language.

#include <string>
#include <vector>

#include "platform/overlay/game_figures.h"
#include "platform/text/language.h"

/// How a line of the panel shows.
enum class HelpLineKind {
  TITLE,    ///< the panel's heading, centred
  SECTION,  ///< a section heading, left
  TEXT,     ///< a line of text, left
  PAIR,     ///< two columns: a key (or a Chinese text) and what it does (or means)
  BUTTON,   ///< two columns: a page button's picture (`left`, its SVG) and what it does
  FOOTER,   ///< how to close the panel, centred at the bottom
};

/// One line of the panel; `right` is used by PAIR and BUTTON lines only.
struct HelpLine {
  HelpLineKind kind = HelpLineKind::TEXT;
  std::string left;
  std::string right;
  bool operator==(const HelpLine&) const = default;
};

/// A button of a touch screen's page, as the help shows it: its picture (SVG elements in a 24 by
/// 24 view box) and what it does.
struct HelpButton {
  std::string picture;
  std::string does;
};

/// A time in seconds for people: `ms` rounded to hundredths, trailing zeros dropped ("5.96",
/// "5", "0.96", "1.5"). Negative values read as 0.
std::string FormatSeconds(int ms);

/// The panel's lines in order, in `language`, with the bomb's timings and the limits taken from
/// `figures`, and `full_screen_key` named as the key that switches full screen (a page leaves F11
/// to the browser). The English help quotes the game's own Chinese texts as the game writes them;
/// the Chinese help leaves that section out. `touch`: the player taps, and the help shows the tap
/// and `buttons` (the page's) instead of the keys and the controller's buttons.
std::vector<HelpLine> HelpLines(const GameFigures& figures, const std::string& full_screen_key = "F11",
                                Language language = Language::ENGLISH, bool touch = false,
                                const std::vector<HelpButton>& buttons = {});
