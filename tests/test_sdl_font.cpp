// The built-in font: both faces hold every character of every text the game draws, in both
// languages, taken from the game's own code, so a new text whose characters were not cut into the
// font fails here (run tools/font/make_font.py again; a text of the game's own also goes into its
// GAME_TEXTS). The font comes from the embedded
// data only: a character outside the cut is missing, whatever the machine has installed.

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/assets/front_assets.h"
#include "platform/loop/drawn_texts.h"
#include "platform/sdl/sdl_font.h"
#include "platform/text/utf8.h"
#include "words/messages.h"

namespace {

/// Every text the game draws in its window with the built-in font, in English and in Chinese. A
/// new text on the screen (or a function listing a screen's texts) goes in here.
std::vector<std::string> DrawnTexts() {
  std::vector<std::string> texts;
  for (const Language language : {Language::ENGLISH, Language::CHINESE}) {
    const std::vector<std::string> ui = UiDrawnTexts(language);  // the status line, the help, the notices
    texts.insert(texts.end(), ui.begin(), ui.end());
  }
  texts.insert(texts.end(), {
                                MESSAGE_TITLE, MESSAGE_PLAGUE,
                                VictoryMessage(1234567890),  // every digit a kill count can show
                            });
  return texts;
}

/// The characters of `utf8` that `font` lacks, as "U+XXXX" words.
std::string Missing(TTF_Font* font, const std::string& utf8) {
  std::string out;
  for (const char32_t c : DecodeUtf8(utf8)) {
    if (TTF_GlyphIsProvided32(font, c) != 0) continue;
    char word[16];
    std::snprintf(word, sizeof word, " U+%04X", static_cast<unsigned>(c));
    out += word;
  }
  return out;
}

class BuiltInFont : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
  void TearDown() override { TTF_Quit(); }
};

TEST_P(BuiltInFont, HasEveryCharacterOfEveryDrawnText) {
  const bool bold = GetParam();
  std::string path;
  TTF_Font* const font = OpenFontWithAll("", 15, bold, path);
  ASSERT_NE(font, nullptr) << "the built-in font is not in the embedded data";
  EXPECT_EQ(path, bold ? FRONT_BOLD_FONT_ASSET : FRONT_FONT_ASSET);
  for (const std::string& text : DrawnTexts()) {
    EXPECT_TRUE(FontHasAll(font, text)) << "\"" << text << "\" lacks" << Missing(font, text);
  }
  TTF_CloseFont(font);
}

TEST_P(BuiltInFont, DrawsTheChineseTextsAsCharacters) {
  std::string path;
  TTF_Font* const font = OpenFontWithAll(MESSAGE_PLAGUE, 30, GetParam(), path);
  ASSERT_NE(font, nullptr);
  SDL_Surface* const line = TTF_RenderUTF8_Blended(font, MESSAGE_PLAGUE.c_str(), SDL_Color{0, 0, 0, 255});
  ASSERT_NE(line, nullptr) << TTF_GetError();
  // Six characters at 30 pixels: about 180 pixels wide, with ink in them.
  EXPECT_GT(line->w, 150);
  ASSERT_EQ(line->format->BytesPerPixel, 4);
  int inked = 0;
  for (int y = 0; y < line->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(line->pixels) + y * line->pitch);
    for (int x = 0; x < line->w; ++x) inked += (row[x] & line->format->Amask) != 0 ? 1 : 0;
  }
  EXPECT_GT(inked, 500);
  SDL_FreeSurface(line);
  TTF_CloseFont(font);
}

TEST_P(BuiltInFont, RefusesATextWithACharacterOutsideTheCut) {
  std::string path = "unchanged";
  // 龍 is in the full face, and in every CJK font a machine may have, but in none of our texts.
  EXPECT_EQ(OpenFontWithAll("老鼠龍", 15, GetParam(), path), nullptr);
  EXPECT_EQ(path, "unchanged");
}

INSTANTIATE_TEST_SUITE_P(Faces, BuiltInFont, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Bold" : "Regular"; });

}  // namespace
