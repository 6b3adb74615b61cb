// The page's buttons beside the field: on every page size they stay on the page, apart from each
// other and off the field, as large as they can be up to the size asked for.

#include <gtest/gtest.h>

#include <string>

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
                        // Narrower than a row of six touch buttons: they shrink to stay on the page.
                        {280, 653}, {653, 280}, {300, 300}, {240, 520}, {200, 400}};
  for (const int count : {1, 6}) {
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
  const PageButtonsLayout upright = LayOutPageButtons(390, 844, 640, 640, 6, PAGE_BUTTON_TOUCH);
  EXPECT_EQ(upright.field_area.h, 844) << "the field keeps the whole page";
  EXPECT_GT(upright.buttons.front().y, (844 + 390) / 2);
  EXPECT_EQ(upright.buttons.front().w, PAGE_BUTTON_TOUCH);
  const PageButtonsLayout sideways = LayOutPageButtons(844, 390, 640, 640, 6, PAGE_BUTTON_TOUCH);
  EXPECT_EQ(sideways.field_area.w, 844);
  EXPECT_GT(sideways.buttons.front().x, (844 + 390) / 2);
  // A square page has no bar: the field gives up a strip for them.
  const PageButtonsLayout square = LayOutPageButtons(640, 640, 640, 640, 1, PAGE_BUTTON_MOUSE);
  EXPECT_LT(square.field_area.h, 640);
}

}  // namespace
