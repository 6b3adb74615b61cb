// The overlay on a page as small as a phone's screen, on the headless backend faking the page's
// density, size and touch: every text the player sees stays 12 CSS pixels or more (measured from
// what the painter was asked to draw), on the field or in the bars around it and never off the
// page; the help shows the page's buttons and turns its pages; the title screen's buttons and label
// answer a thumb's tap near them as a press at their middle.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "level/game_state.h"
#include "level/level_map.h"
#include "platform/headless/headless_backend.h"
#include "platform/loop/front_end.h"
#include "platform/loop/page_button_list.h"
#include "platform/loop/title_focus.h"
#include "platform/overlay/overlay_style.h"
#include "platform/system/platform.h"
#include "platform/system/virtual_keys.h"
#include "shell/game_view.h"
#include "shell/shell.h"

namespace {

constexpr std::uint64_t PHONE_STEP_MS = 16;

/// A page: its size in CSS pixels and its device pixels to the CSS pixel.
struct PageSize {
  int w, h;
  double density;
};

std::string Name(const PageSize& page) {
  return std::to_string(page.w) + "x" + std::to_string(page.h) + "@" + std::to_string(page.density);
}

/// The game on a page of `page`, `touch` or not, in `language`, on the title screen.
class PhonePage {
 public:
  PhonePage(const PageSize& page, bool touch, Language language, bool small_screen = true, bool full_screen = true) {
    current_level = 0;
    current_map = LevelMap();
    kill_count = 0;
    backend_.SetDensity(page.density);
    backend_.SetTraits(SystemTraits{true, touch, small_screen, full_screen});
    if (language == Language::CHINESE) backend_.SetPreferredLanguages({"zh-CN"});
    fe_.loop().SetSeed(20240613u);
    fe_.loop().SetFiguresSource(&figures_);
    fe_.Install();
    OpenMainWindow();
    // The game sizes its window as it opens; a page's size is the browser's.
    backend_.SetWindowSize(page.w, page.h);
    fe_.loop().Resized();
    Run(PHONE_STEP_MS);
  }
  ~PhonePage() {
    current_level = 0;
    current_map = LevelMap();
    kill_count = 0;
  }

  void Run(std::uint64_t ms) {
    for (std::uint64_t t = 0; t < ms; t += PHONE_STEP_MS) {
      backend_.AdvanceWallMs(PHONE_STEP_MS);
      fe_.loop().Turn(0);
    }
  }
  /// A tap (or a click) at window point (x, y), then a frame.
  void Tap(int x, int y) {
    backend_.Queue({FrontEvent::Kind::PRESS, x, y, 0, false, true});
    Run(2 * PHONE_STEP_MS);
  }
  void Key(int key) {
    backend_.Queue({FrontEvent::Kind::KEY, 0, 0, key, false});
    Run(2 * PHONE_STEP_MS);
  }
  /// The grass button's middle, window coordinates.
  void TapGrass() {
    const CanvasView view = backend_.View();
    Tap(static_cast<int>((view.x + 580.5 * view.w / 640) * view.window_w / view.output_w),
        static_cast<int>((view.y + 100.5 * view.h / 640) * view.window_h / view.output_h));
  }

  /// The smallest text drawn in the frame last drawn, CSS pixels: the painter's size (a squeezed
  /// text's by its height) over the density. Also checks that every text lies on the page.
  double LeastText() const {
    const CanvasView view = backend_.View();
    double least = 0;
    for (const PlacedText& t : backend_.TextsDrawn()) {
      EXPECT_TRUE(t.at.x >= 0 && t.at.y >= 0 && t.at.x + t.at.w <= view.output_w && t.at.y + t.at.h <= view.output_h)
          << "\"" << t.text << "\" lies off the page at " << t.at.x << "," << t.at.y << " " << t.at.w << "x" << t.at.h;
      const int own_h = t.style.px + t.style.px / 3;  // as the headless painter measures
      const double px = t.style.px * std::min(1.0, static_cast<double>(t.at.h) / own_h);
      const double css = px * view.window_h / view.output_h;
      if (least == 0 || css < least) least = css;
    }
    return least;
  }
  const std::vector<PlacedText>& Texts() const { return backend_.TextsDrawn(); }

  HeadlessBackend backend_;
  FrontEnd fe_{backend_};
  GameViewSource figures_;
};

const PageSize PHONES[] = {
    {390, 844, 3}, {844, 390, 3}, {320, 568, 2}, {568, 320, 2}, {360, 640, 2}, {412, 915, 2.625}, {320, 480, 1.5},
};

/// Everything the page shows a player, on every phone page, touch or not, in both languages: 12 CSS
/// pixels or more, on the page, the page readable in every screen it has.
TEST(PhonePage, EveryTextThePageShowsIsTwelveCssPixelsOrMore) {
  for (const PageSize& size : PHONES) {
    for (const bool touch : {true, false}) {
      for (const Language language : {Language::ENGLISH, Language::CHINESE}) {
        SCOPED_TRACE(Name(size) + (touch ? " touch " : " mouse ") + LanguageTag(language));
        PhonePage page(size, touch, language);
        ASSERT_GT(page.fe_.loop().OverlayShown().help_label.w, 0) << "the title screen's label";
        EXPECT_GE(page.LeastText(), OVERLAY_READABLE_PX) << "the title screen";
        EXPECT_NEAR(page.fe_.loop().Snapshot().least_text, page.LeastText(), 1e-9) << "what the page's hook reports";

        page.TapGrass();
        ASSERT_EQ(current_level, 1);
        page.Run(500);
        ASSERT_TRUE(page.fe_.loop().HintShown());
        EXPECT_GE(page.LeastText(), OVERLAY_READABLE_PX) << "the first level's hint";
        page.Run(7000);
        ASSERT_FALSE(page.fe_.loop().HintShown());
        ASSERT_GT(page.fe_.loop().OverlayShown().strip.h, 0);
        EXPECT_GE(page.LeastText(), OVERLAY_READABLE_PX) << "the status line";
        EXPECT_EQ(page.Texts().size(), 4u) << "the four figures";

        page.Key(VKEY_P);
        ASSERT_TRUE(page.fe_.loop().Comforts().Paused());
        ASSERT_GT(page.fe_.loop().OverlayShown().pause_panel.w, 0);
        EXPECT_GE(page.LeastText(), OVERLAY_READABLE_PX) << "the pause notice";
        const std::string resume = UiString(touch ? UiText::PAUSE_HINT_TOUCH : UiText::PAUSE_HINT, language);
        EXPECT_TRUE(std::any_of(page.Texts().begin(), page.Texts().end(), [&](const PlacedText& t) { return t.text == resume; }))
            << "the notice says how to go on: " << resume;

        page.Key(VKEY_F1);
        const int pages = page.fe_.loop().OverlayShown().help_pages;
        ASSERT_GE(pages, 1);
        int pictures = 0;
        for (int p = 0; p < pages; ++p) {
          SCOPED_TRACE("help page " + std::to_string(p + 1) + " of " + std::to_string(pages));
          ASSERT_TRUE(page.fe_.loop().Comforts().HelpOpen());
          EXPECT_EQ(page.fe_.loop().OverlayShown().help_page, p);
          EXPECT_GE(page.LeastText(), OVERLAY_READABLE_PX) << "the help";
          pictures += static_cast<int>(page.backend_.PicturesDrawn().size());
          page.Tap(size.w / 2, size.h / 2);
        }
        EXPECT_FALSE(page.fe_.loop().Comforts().HelpOpen()) << "a tap on its last page closes the help";
        EXPECT_EQ(pictures, touch ? static_cast<int>(std::size(PAGE_BUTTONS)) : 0) << "the page's buttons, on a touch page";
      }
    }
  }
}

/// Where the page cannot go full screen (an iPhone's browser) it shows no full-screen button, and
/// its help names none: the help shows the buttons the page shows.
TEST(PhonePage, TheHelpShowsTheFullScreenButtonOnlyWhereThePageHasIt) {
  for (const bool full_screen : {true, false}) {
    SCOPED_TRACE(full_screen ? "full screen" : "no full screen");
    PhonePage page(PageSize{844, 390, 3}, true, Language::ENGLISH, true, full_screen);
    page.Key(VKEY_F1);
    int pictures = 0;
    bool names_full_screen = false;
    const int pages = page.fe_.loop().OverlayShown().help_pages;
    for (int p = 0; p < pages; ++p) {
      pictures += static_cast<int>(page.backend_.PicturesDrawn().size());
      for (const PlacedText& t : page.Texts()) names_full_screen |= t.text.find("full screen") != std::string::npos;
      page.Tap(422, 195);
    }
    EXPECT_EQ(pictures, static_cast<int>(PageButtonsShown(full_screen).size()));
    EXPECT_EQ(pictures, static_cast<int>(std::size(PAGE_BUTTONS)) - (full_screen ? 0 : 1));
    EXPECT_EQ(names_full_screen, full_screen);
  }
}

/// The bar above an upright phone's field holds the status line, the bar at the left of a sideways
/// one too: the field's top row stays the game's, as on the desktop.
TEST(PhonePage, TheStatusLineLivesInTheBarBesideTheFieldWhereThereIsOne) {
  struct Case {
    PageSize size;
    bool above;  ///< in the bar above, else in the bar at the left
  };
  for (const Case& c : {Case{{390, 844, 3}, true}, Case{{320, 568, 2}, true}, Case{{844, 390, 3}, false}}) {
    SCOPED_TRACE(Name(c.size));
    PhonePage page(c.size, true, Language::ENGLISH);
    page.TapGrass();
    for (const std::uint64_t at : {500u, 7000u}) {  // the hint, then the figures
      page.Run(at);
      const CanvasView view = page.backend_.View();
      const UiRect strip = page.fe_.loop().OverlayShown().strip;
      ASSERT_GT(strip.h, 0);
      if (c.above) {
        EXPECT_EQ(strip.y + strip.h, view.y) << "against the field's top edge";
      } else {
        EXPECT_LE(strip.x + strip.w, view.x) << "left of the field";
      }
      for (const PlacedText& t : page.Texts()) {
        EXPECT_TRUE(t.at.x >= strip.x && t.at.y >= strip.y && t.at.x + t.at.w <= strip.x + strip.w &&
                    t.at.y + t.at.h <= strip.y + strip.h)
            << "\"" << t.text << "\" stands out of the strip";
      }
    }
  }
}

/// Page by page, the help on a small touch page says everything it says on a large one: no line
/// lost between two pages, none cut in two.
TEST(PhonePage, TheHelpsPagesTogetherHoldEveryLineOnce) {
  int paged = 0;  // the cases whose help took more than one page
  for (const PageSize& size : {PageSize{320, 568, 2}, PageSize{844, 390, 3}, PageSize{390, 844, 3}, PageSize{360, 640, 2}}) {
    for (const Language language : {Language::ENGLISH, Language::CHINESE}) {
      SCOPED_TRACE(Name(size) + " " + LanguageTag(language));
      PhonePage page(size, true, language);
      page.Key(VKEY_F1);
      const std::vector<HelpLine> lines = page.fe_.loop().SceneShown().help_lines;
      const int pages = page.fe_.loop().OverlayShown().help_pages;
      ASSERT_GE(pages, 1);
      if (pages >= 2) ++paged;
      std::string shown;
      int pictures = 0;
      for (int p = 0; p < pages; ++p) {
        for (const PlacedText& t : page.Texts()) shown += t.text;
        pictures += static_cast<int>(page.backend_.PicturesDrawn().size());
        if (p + 1 < pages) page.Key(VKEY_SPACE);  // a key turns the page too
      }
      ASSERT_TRUE(page.fe_.loop().Comforts().HelpOpen());
      const auto squeezed = [](std::string s) {
        std::erase(s, ' ');
        return s;
      };
      shown = squeezed(shown);
      int buttons = 0;
      for (const HelpLine& line : lines) {
        if (line.kind == HelpLineKind::BUTTON) {
          ++buttons;
        } else {
          EXPECT_NE(shown.find(squeezed(line.left)), std::string::npos) << line.left;
        }
        if (!line.right.empty()) {
          EXPECT_NE(shown.find(squeezed(line.right)), std::string::npos) << line.right;
        }
      }
      EXPECT_EQ(pictures, buttons);
      page.Key(VKEY_ESCAPE);
      EXPECT_FALSE(page.fe_.loop().Comforts().HelpOpen()) << "Escape closes the help from any page";
    }
  }
  EXPECT_GE(paged, 4) << "the small pages must need more than one page of help";
}

/// On a touch page a tap near a theme button, within a thumb's 44 CSS pixels of target around it,
/// is the press at its middle; further away, or with a mouse, it is a press on the title picture.
TEST(PhonePage, AThumbsTapNearATitleButtonIsThePressAtItsMiddle) {
  const PageSize size{390, 844, 3};
  for (int item = 0; item < 5; ++item) {
    for (const int reach : {21, 23}) {  // CSS pixels from the middle: inside and outside 44 across
      for (const bool touch : {true, false}) {
        SCOPED_TRACE("item " + std::to_string(item) + ", " + std::to_string(reach) + " CSS px below its middle" +
                     (touch ? ", touch" : ", mouse"));
        PhonePage page(size, touch, Language::ENGLISH);
        const CanvasView view = page.backend_.View();
        const std::vector<TitleItem> items = TitleItems(page.fe_.loop().canvas(), true);
        ASSERT_EQ(items.size(), 5u);
        const TitleItem& it = items[static_cast<std::size_t>(item)];
        const UiRect label = page.fe_.loop().OverlayShown().help_label;
        // The item's middle, CSS pixels; then a tap `reach` away: straight to the right of a button
        // (they stand in a column, their targets meet above and below), below the label (wider
        // than a thumb already).
        const double css = static_cast<double>(view.window_w) / view.output_w;
        const double mx = it.help ? (label.x + label.w / 2.0) * css : (view.x + (it.x + it.w / 2.0) * view.w / 640) * css;
        const double my = it.help ? (label.y + label.h / 2.0) * css : (view.y + (it.y + it.h / 2.0) * view.h / 640) * css;
        page.Tap(static_cast<int>(mx + (it.help ? 0 : reach)), static_cast<int>(my + (it.help ? reach : 0)));
        const bool hit = touch && reach < OVERLAY_THUMB_PX / 2;
        if (it.help) {
          EXPECT_EQ(page.fe_.loop().Comforts().HelpOpen(), hit);
          EXPECT_EQ(current_level, 0);
        } else {
          EXPECT_EQ(current_level, hit ? item * 10 + 1 : 0);
        }
      }
    }
  }
}

/// Where the system does not ask for it (the desktop), nothing grows: a small window keeps the
/// small texts it always had, the status line over the field's top row.
TEST(PhonePage, TheDesktopsSmallWindowKeepsItsLayout) {
  PhonePage page({390, 844, 3}, false, Language::ENGLISH, false);
  EXPECT_LT(page.LeastText(), OVERLAY_READABLE_PX) << "the title screen's label, as it always was";
  page.TapGrass();
  page.Run(7000);
  const CanvasView view = page.backend_.View();
  const UiRect strip = page.fe_.loop().OverlayShown().strip;
  EXPECT_EQ(strip.y, view.y);
  EXPECT_EQ(strip.h, StatusStripPx(view));
  EXPECT_LT(page.LeastText(), OVERLAY_READABLE_PX);
}

}  // namespace
