// The page's buttons beside the field: on every page size they stay on the page, apart from each
// other and off the field, as large as they can be up to the size asked for; which buttons a page
// shows, and which of them stand pressed.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "platform/loop/page_button_list.h"
#include "platform/overlay/letterbox.h"
#include "platform/web/page_buttons.h"

namespace {

bool Overlap(const CssRect& a, const CssRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string Show(const CssRect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
}

TEST(PageButtons, NeverCoverTheFieldOnAnyPage) {
  struct Page {
    int w, h;
  };
  const Page pages[] = {{640, 640}, {660, 650}, {650, 660}, {641, 700}, {390, 844}, {844, 390}, {1920, 1080},
                        {1080, 1920}, {320, 320}, {320, 480}, {1280, 1300}, {3840, 2160}, {800, 600}, {360, 640},
                        // Narrower than a row of seven touch buttons: they shrink to stay on the page.
                        {280, 653}, {653, 280}, {300, 300}, {240, 520}, {200, 400}, {340, 720}};
  // Every button, or all but full screen (a page that cannot go full screen), or one.
  const int all = static_cast<int>(std::size(PAGE_BUTTONS));
  for (const int count : {1, all - 1, all}) {
    for (const int side : {PAGE_BUTTON_MOUSE, PAGE_BUTTON_TOUCH}) {
      for (const Page& p : pages) {
        SCOPED_TRACE(std::to_string(p.w) + "x" + std::to_string(p.h) + " count " + std::to_string(count) + " side " +
                     std::to_string(side));
        const PageButtonsLayout layout = LayOutPageButtons(p.w, p.h, 640, 640, count, side);
        ASSERT_EQ(static_cast<int>(layout.buttons.size()), count) << "every page from 200 has room";
        const CanvasView view = FitCanvasView(640, 640, layout.field_area.w, layout.field_area.h,
                                              layout.field_area.w, layout.field_area.h);
        const CssRect field{layout.field_area.x + view.x, layout.field_area.y + view.y, view.w, view.h};
        EXPECT_GE(field.w, p.w < p.h ? p.w - 2 * side : p.h - 2 * side) << "the field gives up no more than a strip";
        for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
          const CssRect& b = layout.buttons[i];
          EXPECT_FALSE(Overlap(b, field)) << Show(b) << " over the field " << Show(field);
          EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.w <= p.w && b.y + b.h <= p.h) << Show(b) << " off the page";
          EXPECT_GE(b.w, side / 2);
          EXPECT_LE(b.w, side);
          for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(b, layout.buttons[j])) << Show(b);
        }
      }
    }
  }
}

TEST(PageButtons, TakeTheBarBelowUprightAndBesideSideways) {
  // A phone held upright: the bar below the field; sideways: the bar at its right.
  const int all = static_cast<int>(std::size(PAGE_BUTTONS));
  const PageButtonsLayout upright = LayOutPageButtons(390, 844, 640, 640, all, PAGE_BUTTON_TOUCH);
  EXPECT_EQ(upright.field_area.h, 844) << "the field keeps the whole page";
  EXPECT_GT(upright.buttons.front().y, (844 + 390) / 2);
  EXPECT_EQ(upright.buttons.front().w, PAGE_BUTTON_TOUCH);
  const PageButtonsLayout sideways = LayOutPageButtons(844, 390, 640, 640, all, PAGE_BUTTON_TOUCH);
  EXPECT_EQ(sideways.field_area.w, 844);
  EXPECT_GT(sideways.buttons.front().x, (844 + 390) / 2);
  // A square page has no bar: the field gives up a strip for them.
  const PageButtonsLayout square = LayOutPageButtons(640, 640, 640, 640, 1, PAGE_BUTTON_MOUSE);
  EXPECT_LT(square.field_area.h, 640);
}

// A phone's page is the stage inside its notch and home bar (index.html's safe-area insets): an
// iPhone upright keeps 47 pixels at the top and 34 at the bottom, so the game lays out in 390 by
// 763; held sideways, 47 at either side and 21 below, 750 by 369. The seven buttons still take a
// bar, at full size, off the field.
TEST(PageButtons, ARowFitsInsideAPhonesSafeArea) {
  struct Page {
    int w, h;
    bool below;  ///< the row in the bar below the field, else beside it
  };
  const int all = static_cast<int>(std::size(PAGE_BUTTONS));
  for (const Page& p : {Page{390, 844 - 47 - 34, true}, Page{844 - 2 * 47, 390 - 21, false}}) {
    SCOPED_TRACE(std::to_string(p.w) + "x" + std::to_string(p.h));
    const PageButtonsLayout layout = LayOutPageButtons(p.w, p.h, 640, 640, all, PAGE_BUTTON_TOUCH);
    ASSERT_EQ(static_cast<int>(layout.buttons.size()), all);
    EXPECT_EQ(layout.field_area.w, p.w) << "a bar, not a strip the field gives up";
    EXPECT_EQ(layout.field_area.h, p.h);
    const CanvasView view = FitCanvasView(640, 640, p.w, p.h, p.w, p.h);
    const CssRect field{view.x, view.y, view.w, view.h};
    for (const CssRect& b : layout.buttons) {
      EXPECT_EQ(b.w, PAGE_BUTTON_TOUCH);
      EXPECT_TRUE(p.below ? b.y >= field.y + field.h : b.x >= field.x + field.w) << Show(b) << " not in the bar";
      EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.w <= p.w && b.y + b.h <= p.h) << Show(b) << " off the safe area";
    }
  }
}

TEST(PageButtonList, FullScreenOnlyWhereThePageCanAndTheRestInOrder) {
  const std::vector<const PageButton*> every = PageButtonsShown(true);
  ASSERT_EQ(every.size(), std::size(PAGE_BUTTONS));
  for (std::size_t i = 0; i < every.size(); ++i) EXPECT_EQ(every[i], &PAGE_BUTTONS[i]);
  std::vector<const PageButton*> without;
  for (const PageButton& b : PAGE_BUTTONS) {
    if (std::string(b.id) != "full-screen") without.push_back(&b);
  }
  EXPECT_EQ(PageButtonsShown(false), without);
  // The L key's button is among them: a phone has no L key.
  const auto has_key = [](int key) {
    for (const PageButton& b : PAGE_BUTTONS) {
      if (b.key == key) return true;
    }
    return false;
  };
  for (const int key : {VKEY_F1, VKEY_P, VKEY_M, VKEY_H, VKEY_L, VKEY_ESCAPE}) EXPECT_TRUE(has_key(key)) << key;
}

TEST(PageButtonList, TheTogglesStandPressedWhileWhatTheySwitchIsOn) {
  const auto button = [](const char* id) -> const PageButton& {
    for (const PageButton& b : PAGE_BUTTONS) {
      if (std::string(b.id) == id) return b;
    }
    ADD_FAILURE() << id;
    return PAGE_BUTTONS[0];
  };
  struct Step {
    const char* what;
    void (*act)(PlayState&);
    bool paused, muted, status;
  };
  const Step steps[] = {
      {"a level starts", [](PlayState& p) { p.SetLevelInPlay(true); }, false, false, true},
      {"P", [](PlayState& p) { p.TogglePause(); }, true, false, true},
      {"M", [](PlayState& p) { p.ToggleMute(); }, true, true, true},
      {"H", [](PlayState& p) { p.ToggleStatus(); }, true, true, false},
      {"P again", [](PlayState& p) { p.TogglePause(); }, false, true, false},
      {"the focus lost", [](PlayState& p) { p.LoseFocus(); }, true, true, false},
      {"back to the title screen", [](PlayState& p) { p.SetLevelInPlay(false); }, false, true, false},
      {"M, H again", [](PlayState& p) { p.ToggleMute(); p.ToggleStatus(); }, false, false, true},
  };
  PlayState play;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act(play);
    EXPECT_EQ(PageButtonOn(button("pause-button"), play), step.paused);
    EXPECT_EQ(PageButtonOn(button("mute-button"), play), step.muted);
    EXPECT_EQ(PageButtonOn(button("status-button"), play), step.status);
    for (const char* plain : {"help-button", "language-button", "back-button", "full-screen"}) {
      EXPECT_FALSE(PageButtonOn(button(plain), play)) << plain << " switches nothing it could show";
    }
  }
  // The mute button wears the crossed-out speaker while on; the others keep one picture.
  EXPECT_STREQ(button("mute-button").picture_on, PAGE_MUTED_PICTURE);
  EXPECT_EQ(button("pause-button").picture_on, nullptr);
}

}  // namespace
