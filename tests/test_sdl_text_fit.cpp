// Every text of both languages fits its box, measured in the built-in font through SDL_ttf as the
// desktop measures it, with the layout computed without a window: the status line and the hint in
// the strip over row 1, the pause notice in its panel, "F1 Help" on its plate, every line of the
// help in the panel and the panel in the window; from the least window (320) to full screen on a
// 4K display.

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/loop/first_level_hint.h"
#include "platform/loop/window_limits.h"
#include "platform/overlay/help_panel.h"
#include "platform/overlay/overlay_layout.h"
#include "platform/overlay/status_line.h"
#include "platform/sdl/sdl_font.h"
#include "platform/text/ui_texts.h"

namespace {

/// Measures in the built-in font as the desktop's labels come out: the width SDL_ttf gives, the
/// face's line height.
class FontMeasure final : public TextMeasure {
 public:
  FontMeasure() {
    std::string path;
    text_ = OpenFontWithAll("", 12, false, path);
    heading_ = OpenFontWithAll("", 12, true, path);
  }
  ~FontMeasure() override {
    for (TTF_Font* font : {text_, heading_}) {
      if (font != nullptr) TTF_CloseFont(font);
    }
  }
  FontMeasure(const FontMeasure&) = delete;
  FontMeasure& operator=(const FontMeasure&) = delete;

  bool Ok() const { return text_ != nullptr && heading_ != nullptr; }

  UiRect Measure(const std::string& text, const TextStyle& style) override {
    TTF_Font* const font = Sized(style);
    int w = 0, h = 0;
    if (!text.empty() && TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return UiRect{};
    return UiRect{0, 0, w, TTF_FontHeight(font)};
  }

 private:
  TTF_Font* Sized(const TextStyle& style) {
    TTF_Font* const font = style.face == UiFace::HEADING ? heading_ : text_;
    TTF_SetFontSize(font, style.px);
    return font;
  }
  TTF_Font* text_ = nullptr;
  TTF_Font* heading_ = nullptr;
};

bool Inside(const UiRect& inner, const UiRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

bool Overlap(const UiRect& a, const UiRect& b) {
  return a.w > 0 && b.w > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string Show(const UiRect& r) {
  return std::to_string(r.w) + "x" + std::to_string(r.h) + "@" + std::to_string(r.x) + "," + std::to_string(r.y);
}

const char* Name(Language language) { return language == Language::CHINESE ? "Chinese" : "English"; }

/// Window sizes in window coordinates and in output pixels: the least window, the canvas 1:1, a
/// full HD screen, full screen on a 4K display (at 1:1 and at twice the density), and a tall one.
struct Screen {
  int window_w, window_h, output_w, output_h;
};
constexpr Screen SCREENS[] = {
    {UI_MIN_WINDOW_W, UI_MIN_WINDOW_H, UI_MIN_WINDOW_W, UI_MIN_WINDOW_H},
    {640, 640, 640, 640},
    {1920, 1080, 1920, 1080},
    {3840, 2160, 3840, 2160},
    {1920, 1080, 3840, 2160},
    {UI_MIN_WINDOW_W, 720, UI_MIN_WINDOW_W, 720},
};
constexpr Language LANGUAGES[] = {Language::ENGLISH, Language::CHINESE};

class TextFit : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    measure_ = std::make_unique<FontMeasure>();
    ASSERT_TRUE(measure_->Ok()) << "the built-in font is not in the embedded data";
  }
  void TearDown() override {
    measure_.reset();
    TTF_Quit();
  }
  std::unique_ptr<FontMeasure> measure_;
};

TEST_F(TextFit, TheHelpFitsTheWindowAndNoLineLeavesThePanelOrCoversAnother) {
  for (const Language language : LANGUAGES) {
    for (const char* full_screen_key : {"F11", "F"}) {
      const std::vector<HelpLine> lines = HelpLines(GameFigures{}, full_screen_key, language);
      for (const Screen& s : SCREENS) {
        const CanvasView view = FitCanvasView(640, 640, s.window_w, s.window_h, s.output_w, s.output_h);
        SCOPED_TRACE(std::string(Name(language)) + " at " + std::to_string(s.output_w) + "x" + std::to_string(s.output_h));
        const HelpLayout help = LayOutHelp(view, lines, *measure_, language);
        const UiRect room{OVERLAY_HELP_MARGIN, OVERLAY_HELP_MARGIN, view.output_w - 2 * OVERLAY_HELP_MARGIN,
                          view.output_h - 2 * OVERLAY_HELP_MARGIN};
        EXPECT_TRUE(Inside(help.panel, room)) << Show(help.panel);
        ASSERT_FALSE(help.texts.empty());
        for (std::size_t i = 0; i < help.texts.size(); ++i) {
          const PlacedText& t = help.texts[i];
          EXPECT_TRUE(Inside(t.at, help.panel)) << t.text << " " << Show(t.at) << " in " << Show(help.panel);
          for (std::size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(Overlap(t.at, help.texts[j].at)) << t.text << " covers " << help.texts[j].text;
          }
        }
        // The goal and the bomb always show, whatever gives way.
        const auto shows = [&](UiText id) {
          for (const PlacedText& t : help.texts) {
            if (t.text == UiString(id, language)) return true;
          }
          return false;
        };
        EXPECT_TRUE(shows(UiText::HELP_GOAL));
        EXPECT_TRUE(shows(UiText::HELP_BOMBS));
        if (s.output_h >= 640) {
          // The last section: the controls in Chinese, the game's Chinese texts in English.
          EXPECT_TRUE(shows(language == Language::CHINESE ? UiText::HELP_KEYS : UiText::HELP_CHINESE))
              << "the whole help in a window this large";
        }
      }
    }
  }
}

TEST_F(TextFit, TheStatusLineTheHintThePauseNoticeAndTheTitleStripStayInTheirBoxes) {
  GameFigures busy;  // the widest figures a level shows
  busy.level = 38;
  busy.alive = 50;
  busy.kills = 999;
  for (const Language language : LANGUAGES) {
    for (const Screen& s : SCREENS) {
      const CanvasView view = FitCanvasView(640, 640, s.window_w, s.window_h, s.output_w, s.output_h);
      SCOPED_TRACE(std::string(Name(language)) + " at " + std::to_string(s.output_w) + "x" + std::to_string(s.output_h));
      const UiRect canvas{view.x, view.y, view.w, view.h};

      for (const bool hint : {false, true}) {
        const StatusLayout line = LayOutStatusLine(view, StatusItems(busy, language),
                                                   hint ? HintText(busy, language) : std::string(), true, *measure_);
        EXPECT_TRUE(Inside(line.strip, canvas)) << Show(line.strip);
        EXPECT_TRUE(Inside(line.badge, line.strip));
        for (const PlacedText& t : line.texts) {
          EXPECT_TRUE(Inside(t.at, line.strip)) << t.text << " " << Show(t.at);
          EXPECT_LE(t.at.x + t.at.w, line.badge.x) << t.text << " runs under the badge";
        }
      }

      const PauseLayout pause = LayOutPause(view, *measure_, language);
      EXPECT_TRUE(Inside(pause.panel, canvas)) << Show(pause.panel);
      ASSERT_EQ(pause.texts.size(), language == Language::CHINESE ? 2u : 3u);
      for (const PlacedText& t : pause.texts) EXPECT_TRUE(Inside(t.at, pause.panel)) << t.text;

      const TitleStripLayout strip = LayOutTitleStrip(view, true, true, *measure_, language);
      ASSERT_EQ(strip.texts.size(), 1u);
      EXPECT_EQ(strip.texts[0].text, UiString(UiText::TITLE_HELP, language));
      EXPECT_TRUE(Inside(strip.plate, canvas)) << Show(strip.plate);
      EXPECT_TRUE(Inside(strip.texts[0].at, strip.plate));
      EXPECT_TRUE(Inside(strip.badge, canvas));
    }
  }
}

TEST_F(TextFit, TheStatusLineAndTheHintKeepTheirWordSpacesAtEverySize) {
  // At the least window the line is 6 pixels, where the font's space is 1 pixel: no wider than
  // the gap between two letters, and "Bombs kill about" would read "Bombskillabout". Every run of
  // spaces as drawn (squeezed with its text) stays 2 pixels or wider.
  GameFigures f;
  f.level = 1;
  for (const Language language : LANGUAGES) {
    for (const Screen& s : SCREENS) {
      const CanvasView view = FitCanvasView(640, 640, s.window_w, s.window_h, s.output_w, s.output_h);
      SCOPED_TRACE(std::string(Name(language)) + " at " + std::to_string(s.output_w) + "x" + std::to_string(s.output_h));
      for (const std::string& hint : {HintText(f, language), HintText(f, language, false, InputMethod::KEYS), std::string()}) {
        const StatusLayout line = LayOutStatusLine(view, StatusItems(f, language), hint, true, *measure_);
        for (const PlacedText& t : line.texts) {
          const double squeeze = static_cast<double>(t.at.w) / measure_->Measure(t.text, t.style).w;
          for (std::size_t at = t.text.find(' '); at != std::string::npos; at = t.text.find(' ', at)) {
            const std::size_t end = std::min(t.text.find_first_not_of(' ', at), t.text.size());
            EXPECT_GE(measure_->Width(t.text.substr(at, end - at), t.style) * squeeze, 2.0)
                << "[" << t.text << "] at " << t.style.px << " px";
            at = end;
          }
        }
      }
    }
  }
}

TEST_F(TextFit, TheChineseStatusLineTakesNoMoreRoomThanTheEnglish) {
  // Whatever size rule keeps the English line in row 1 keeps the Chinese one there too.
  GameFigures busy;
  busy.level = 38;
  busy.alive = 50;
  busy.kills = 999;
  for (const int px : {9, 13, 20, 44}) {
    const TextStyle style{UiFace::TEXT, px};
    int english = 0, chinese = 0;
    for (const StatusItem& item : StatusItems(busy, Language::ENGLISH)) english += measure_->Measure(item.text, style).w;
    for (const StatusItem& item : StatusItems(busy, Language::CHINESE)) chinese += measure_->Measure(item.text, style).w;
    EXPECT_LE(chinese, english) << px << " px";
    EXPECT_LE(measure_->Measure(HintText(busy, Language::CHINESE), style).w,
              measure_->Measure(HintText(busy, Language::ENGLISH), style).w)
        << px << " px";
  }
}

}  // namespace
