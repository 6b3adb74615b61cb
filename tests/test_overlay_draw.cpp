// The overlay as every backend draws it (platform/ui/overlay_draw), painted on a painter that
// records what it was asked to draw: which pictures show for which scene, in which order, and that
// nothing leaves its place (the status line its row, everything the window) at any window size.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/first_level_hint.h"
#include "platform/ui/help_panel.h"
#include "platform/ui/letterbox.h"
#include "platform/ui/notice_texts.h"
#include "platform/ui/overlay_draw.h"
#include "platform/ui/ui_texts.h"
#include "platform/ui/status_line.h"
#include "platform/ui/window_limits.h"
#include "tests/fixed_text.h"

namespace {

/// One thing the overlay asked to be drawn, with the box it covers (output pixels).
struct Op {
  enum Kind { FILL, ROUNDED, QUAD, LINE, ARC, TEXT } kind;
  float left, top, right, bottom;
  UiColour colour;
  std::string text;  ///< for TEXT
  int px = 0;        ///< for TEXT: its size
};

/// Records every call. Texts measure as FixedTextSize, a line `line_ratio` times the size high (the
/// page's line is 1.25 times, the desktop font's about 1.5).
class RecordingPainter final : public OverlayPainter {
 public:
  explicit RecordingPainter(float line_ratio = 1.5f) : line_ratio_(line_ratio) {}

  UiRect Measure(const std::string& text, const TextStyle& style) override {
    return FixedTextSize(text, style, static_cast<int>(std::ceil(static_cast<float>(style.px) * line_ratio_)));
  }
  void Text(const PlacedText& t) override {
    ops.push_back(Op{Op::TEXT, F(t.at.x), F(t.at.y), F(t.at.x + t.at.w), F(t.at.y + t.at.h), t.style.colour, t.text,
                     t.style.px});
  }
  void FillRect(const UiRect& r, UiColour colour) override {
    ops.push_back(Op{Op::FILL, F(r.x), F(r.y), F(r.x + r.w), F(r.y + r.h), colour, "", 0});
  }
  void RoundedRect(float x, float y, float w, float h, float, UiColour colour) override {
    ops.push_back(Op{Op::ROUNDED, x, y, x + w, y + h, colour, "", 0});
  }
  void Quad(ShapePoint a, ShapePoint b, ShapePoint c, ShapePoint d, UiColour colour) override {
    ops.push_back(Op{Op::QUAD, std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y}),
                     std::max({a.x, b.x, c.x, d.x}), std::max({a.y, b.y, c.y, d.y}), colour, "", 0});
  }
  void Line(ShapePoint from, ShapePoint to, float width, UiColour colour) override {
    const float half = width / 2;
    ops.push_back(Op{Op::LINE, std::min(from.x, to.x) - half, std::min(from.y, to.y) - half,
                     std::max(from.x, to.x) + half, std::max(from.y, to.y) + half, colour, "", 0});
  }
  void Arc(ShapePoint centre, float radius, float, float, float width, UiColour colour) override {
    const float r = radius + width / 2;  // the whole circle: more than the arc covers
    ops.push_back(Op{Op::ARC, centre.x - r, centre.y - r, centre.x + r, centre.y + r, colour, "", 0});
  }

  int Count(Op::Kind kind) const {
    return static_cast<int>(std::count_if(ops.begin(), ops.end(), [kind](const Op& op) { return op.kind == kind; }));
  }
  bool Shows(const std::string& text) const {
    return std::any_of(ops.begin(), ops.end(), [&](const Op& op) { return op.kind == Op::TEXT && op.text == text; });
  }
  /// Index of the first op of `kind` (ops.size() when there is none).
  std::size_t First(Op::Kind kind) const {
    return static_cast<std::size_t>(
        std::find_if(ops.begin(), ops.end(), [kind](const Op& op) { return op.kind == kind; }) - ops.begin());
  }

  std::vector<Op> ops;

 private:
  static float F(int v) { return static_cast<float>(v); }
  float line_ratio_;
};

/// A square window of `size` pixels, the canvas filling it.
CanvasView Square(int size) { return FitCanvasView(640, 640, size, size, size, size); }

/// The figures of a level in play, the mice past the warning.
GameFigures Figures() {
  GameFigures f;
  f.level = 12;
  f.alive = 44;
  f.kills = 123;
  return f;
}

OverlayScene LevelScene(SoundBadge badge = SoundBadge::NONE) {
  OverlayScene scene;
  scene.level_in_play = true;
  scene.items = StatusItems(Figures());
  scene.badge = badge;
  scene.help_label = true;
  return scene;
}

/// Where the top row of cells ends, output pixels: STATUS_LINE_H canvas pixels down the view.
double RowOneBottom(const CanvasView& view) {
  return view.y + static_cast<double>(STATUS_LINE_H) * view.h / view.canvas_h;
}

// --- the status line: never past the top row of cells -------------------------------------------

TEST(OverlayDraw, TheStatusLineStaysInTheTopRowAndFillsItAtEveryWindowSize) {
  // Square windows and wide ones from the least up, on a plain and a dense screen, with a
  // desktop-like and a page-like font; the figures, and the longer hint.
  struct Window {
    int w, h, density;
  };
  std::vector<Window> windows;
  for (int size = UI_MIN_WINDOW_W; size <= 2200; ++size) windows.push_back({size, size, 1});
  for (int h = UI_MIN_WINDOW_H; h <= 1440; h += 7) windows.push_back({h * 16 / 9, h, 1});
  for (int size = UI_MIN_WINDOW_W; size <= 1000; size += 13) windows.push_back({size, size * 3 / 4 + 100, 2});
  OverlayScene hint = LevelScene(SoundBadge::MUTED);
  hint.items.clear();
  hint.hint = HintText(Figures());
  for (const float ratio : {1.5f, 1.25f}) {
    for (const Window& win : windows) {
      const CanvasView view =
          FitCanvasView(640, 640, win.w, win.h, win.w * win.density, win.h * win.density);
      const double row_end = RowOneBottom(view);
      for (const OverlayScene& scene : {LevelScene(SoundBadge::MUTED), hint}) {
        RecordingPainter painter(ratio);
        const OverlayDrawn drawn = DrawOverlay(painter, view, scene);
        SCOPED_TRACE(::testing::Message() << win.w << "x" << win.h << " x" << win.density << " font " << ratio
                                          << (scene.hint.empty() ? " figures" : " hint"));
        ASSERT_EQ(drawn.strip.y, view.y);
        ASSERT_EQ(drawn.strip.x, view.x);
        ASSERT_EQ(drawn.strip.w, view.w);
        // Its last pixel shows row 1 (its centre lies in it), and the next one would not.
        ASSERT_LT(drawn.strip.y + drawn.strip.h - 0.5, row_end);
        ASSERT_GE(drawn.strip.y + drawn.strip.h + 0.5, row_end);
        const UiRect& s = drawn.strip;
        float right = static_cast<float>(view.x);
        for (const Op& op : painter.ops) {
          ASSERT_GE(op.left, s.x) << op.kind << " " << op.text;
          ASSERT_GE(op.top, s.y) << op.kind << " " << op.text;
          ASSERT_LE(op.right, s.x + s.w) << op.kind << " " << op.text;
          ASSERT_LE(op.bottom, s.y + s.h) << op.kind << " " << op.text;
          if (op.kind == Op::TEXT) {
            ASSERT_GE(op.left, right) << "left to right, never overlapping: " << op.text;
            right = op.right;
          }
        }
        ASSERT_GT(painter.Count(Op::QUAD), 0) << "the badge stands in the strip too";
      }
    }
  }
}

TEST(OverlayDraw, TheStatusTextIsSmallerOnlyWhereTheTopRowIsTooLowForIt) {
  // The strip is the top row, rounded to whole pixels; the text keeps its size for the scale
  // (STATUS_TEXT_PX at 640, never below STATUS_MIN_TEXT_PX) wherever its line fits, and is the
  // largest that fits where it does not.
  struct Case {
    int w, h;
    int strip_h, px;
  };
  const Case cases[] = {
      {320, 320, 10, 6},  // the least window: a line 1.5 times the size fits a 10-pixel row at 6
      {400, 400, 12, 8},  {480, 480, 15, 10}, {640, 640, 20, STATUS_TEXT_PX},
      {1920, 1080, 34, 22},  // full screen on a common monitor: the canvas 1080 high
  };
  for (const Case& c : cases) {
    const CanvasView view = FitCanvasView(640, 640, c.w, c.h, c.w, c.h);
    RecordingPainter painter(1.5f);
    const OverlayDrawn drawn = DrawOverlay(painter, view, LevelScene());
    EXPECT_EQ(drawn.strip.h, c.strip_h) << c.w;
    ASSERT_EQ(painter.Count(Op::TEXT), 4) << c.w;
    for (const Op& op : painter.ops) {
      if (op.kind == Op::TEXT) {
        EXPECT_EQ(op.px, c.px) << c.w << " " << op.text;
      }
    }
  }
}

// --- which pictures show ------------------------------------------------------------------------

TEST(OverlayDraw, ThePauseNoticeDimsTheCanvasThenDrawsItsPanelSignAndThreeTexts) {
  const CanvasView view = FitCanvasView(640, 640, 1000, 700, 1000, 700);
  OverlayScene scene = LevelScene();
  scene.pause_shown = true;
  RecordingPainter painter;
  const OverlayDrawn drawn = DrawOverlay(painter, view, scene);
  EXPECT_GT(drawn.pause_panel.w, 0);
  EXPECT_EQ(drawn.help_panel.w, 0);

  // After the status line (its strip and four texts): the dim, the panel and its rim, two bars,
  // and the three texts, in that order.
  std::vector<Op> notice;
  bool dimmed = false;
  for (const Op& op : painter.ops) {
    if (op.kind == Op::FILL && op.colour.a == OVERLAY_DIM_ALPHA) dimmed = true;
    if (dimmed) notice.push_back(op);
  }
  ASSERT_EQ(notice.size(), 1u + 2u + 2u + 3u);
  const Op& dim = notice[0];
  EXPECT_EQ(dim.left, view.x);
  EXPECT_EQ(dim.top, view.y);
  EXPECT_EQ(dim.right, view.x + view.w);
  EXPECT_EQ(dim.bottom, view.y + view.h);
  EXPECT_EQ(notice[1].kind, Op::ROUNDED);
  EXPECT_EQ(notice[1].colour.b, OVERLAY_PANEL_RIM.b);
  EXPECT_EQ(notice[2].kind, Op::ROUNDED);
  EXPECT_EQ(notice[2].colour.b, OVERLAY_PANEL.b);
  EXPECT_GT(notice[2].left, notice[1].left) << "the panel inside its rim";
  for (const int bar : {3, 4}) {
    EXPECT_EQ(notice[bar].kind, Op::ROUNDED);
    EXPECT_EQ(notice[bar].colour.r, 255);
    EXPECT_LT(notice[bar].right - notice[bar].left, notice[bar].bottom - notice[bar].top) << "a bar stands upright";
  }
  EXPECT_LT(notice[3].right, notice[4].left) << "two bars side by side";
  const char* texts[] = {NOTICE_PAUSE_HEADING, UiString(UiText::PAUSE_SUBHEADING, Language::ENGLISH),
                         UiString(UiText::PAUSE_HINT, Language::ENGLISH)};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(notice[5 + i].kind, Op::TEXT);
    EXPECT_EQ(notice[5 + i].text, texts[i]);
  }
  for (std::size_t i = 1; i < notice.size(); ++i) {
    EXPECT_GE(notice[i].left, drawn.pause_panel.x);
    EXPECT_LE(notice[i].right, drawn.pause_panel.x + drawn.pause_panel.w);
    EXPECT_GE(notice[i].top, drawn.pause_panel.y);
    EXPECT_LE(notice[i].bottom, drawn.pause_panel.y + drawn.pause_panel.h);
  }
}

TEST(OverlayDraw, TheHelpStandsInsteadOfThePauseNoticeAndOverTheTitleScreenToo) {
  const CanvasView view = Square(640);
  for (const bool level : {true, false}) {
    OverlayScene scene = LevelScene();
    scene.level_in_play = level;
    scene.pause_shown = level;
    scene.help_open = true;
    scene.help_lines = HelpLines(Figures());
    RecordingPainter painter;
    const OverlayDrawn drawn = DrawOverlay(painter, view, scene);
    SCOPED_TRACE(level ? "over a paused level" : "over the title screen");
    EXPECT_GT(drawn.help_panel.h, 0);
    EXPECT_EQ(drawn.pause_panel.w, 0);
    // No pause notice under it: neither its dim nor its sign nor its hint ("暂停" itself is in the
    // help, among the Chinese texts).
    EXPECT_FALSE(painter.Shows(UiString(UiText::PAUSE_HINT, Language::ENGLISH)));
    EXPECT_FALSE(std::any_of(painter.ops.begin(), painter.ops.end(), [](const Op& op) {
      return (op.kind == Op::FILL && op.colour.a == OVERLAY_DIM_ALPHA) ||
             (op.kind == Op::ROUNDED && op.colour.r == OVERLAY_WHITE.r && op.colour.g == OVERLAY_WHITE.g);
    }));
    EXPECT_TRUE(painter.Shows(scene.help_lines.front().left)) << "the help's title";
    EXPECT_TRUE(painter.Shows(scene.help_lines.back().left)) << "its footer";
    const auto dim = std::find_if(painter.ops.begin(), painter.ops.end(), [](const Op& op) {
      return op.kind == Op::FILL && op.colour.a == OVERLAY_HELP_DIM_ALPHA;
    });
    ASSERT_NE(dim, painter.ops.end());
    // The help's texts come after its dim: over it, not under it.
    EXPECT_LT(static_cast<std::size_t>(dim - painter.ops.begin()),
              static_cast<std::size_t>(std::find_if(painter.ops.begin(), painter.ops.end(), [&](const Op& op) {
                                         return op.text == scene.help_lines.front().left;
                                       }) -
                                       painter.ops.begin()));
    EXPECT_EQ(drawn.strip.h > 0, level) << "the status line over a level, the title strip else";
  }
}

TEST(OverlayDraw, TheTitleStripShowsFOneHelpOnlyWithTheLabelAndTheBadgeOnlyWithABadge) {
  const CanvasView view = Square(640);
  struct Case {
    bool level, help_label;
    SoundBadge badge;
    bool label_shown;
    int quads, lines, arcs;
  };
  const Case cases[] = {
      {false, true, SoundBadge::NONE, true, 0, 0, 0},   {false, false, SoundBadge::NONE, false, 0, 0, 0},
      {false, true, SoundBadge::MUTED, true, 2, 2, 0},  {false, false, SoundBadge::SOUND_ON, false, 2, 0, 2},
      {true, true, SoundBadge::NONE, false, 0, 0, 0},    // over a level: the status line, no "F1 Help"
      {true, true, SoundBadge::MUTED, false, 2, 2, 0},  {true, false, SoundBadge::SOUND_ON, false, 2, 0, 2},
  };
  for (const Case& c : cases) {
    OverlayScene scene = LevelScene(c.badge);
    scene.level_in_play = c.level;
    scene.help_label = c.help_label;
    RecordingPainter painter;
    const OverlayDrawn drawn = DrawOverlay(painter, view, scene);
    SCOPED_TRACE(::testing::Message() << (c.level ? "level" : "title") << " label " << c.help_label << " badge "
                                      << static_cast<int>(c.badge));
    EXPECT_EQ(painter.Shows(UiString(UiText::TITLE_HELP, Language::ENGLISH)), c.label_shown);
    EXPECT_EQ(painter.Count(Op::QUAD), c.quads) << "the speaker: its box and its cone";
    EXPECT_EQ(painter.Count(Op::LINE), c.lines) << "the red cross while muted";
    EXPECT_EQ(painter.Count(Op::ARC), c.arcs) << "the waves when the sound came back";
    if (!c.level) {
      EXPECT_EQ(drawn.strip.h, 0);
      // The label's plate and the badge's face; nothing at all without either.
      EXPECT_EQ(painter.Count(Op::ROUNDED), (c.label_shown ? 1 : 0) + (c.badge != SoundBadge::NONE ? 1 : 0));
    }
  }
  // The status line hidden with H: no strip, the badge alone in its place.
  OverlayScene hidden = LevelScene(SoundBadge::MUTED);
  hidden.items.clear();
  RecordingPainter painter;
  EXPECT_EQ(DrawOverlay(painter, view, hidden).strip.h, 0);
  EXPECT_EQ(painter.Count(Op::FILL), 0);
  EXPECT_EQ(painter.Count(Op::TEXT), 0);
  EXPECT_EQ(painter.Count(Op::QUAD), 2);
}

TEST(OverlayDraw, ScenesCompareEqualOnlyWhenEveryPictureWouldBeTheSame) {
  // The page keeps its overlay between frames and draws it again only when the scene changed:
  // every field that changes a picture must make two scenes differ.
  const OverlayScene base = LevelScene(SoundBadge::MUTED);
  EXPECT_EQ(base, LevelScene(SoundBadge::MUTED));
  std::vector<OverlayScene> changed(7, base);
  changed[0].items[1].warning = !changed[0].items[1].warning;  // the same text, in the warning colour
  changed[1].items[3].text = "Kills 124";
  changed[2].hint = "x";
  changed[3].badge = SoundBadge::SOUND_ON;
  changed[4].help_open = true;
  changed[5].help_lines = {{HelpLineKind::PAIR, "Esc", "back"}};
  changed[6].pause_shown = true;
  for (std::size_t i = 0; i < changed.size(); ++i) EXPECT_FALSE(changed[i] == base) << i;
}

TEST(OverlayDraw, NothingIsDrawnOutsideTheWindowAndNothingAtAllWithoutACanvas) {
  // Every picture at once where it can be: the help over a level, the pause notice over a level,
  // the title strip with its badge; windows from the least to a large wide one.
  OverlayScene help = LevelScene(SoundBadge::MUTED);
  help.help_open = true;
  help.help_lines = HelpLines(Figures());
  OverlayScene pause = LevelScene(SoundBadge::SOUND_ON);
  pause.pause_shown = true;
  OverlayScene title = LevelScene(SoundBadge::MUTED);
  title.level_in_play = false;
  const int windows[][2] = {{320, 320}, {320, 600}, {600, 320}, {400, 400}, {480, 480}, {640, 640}, {1000, 700}, {1920, 1080}, {2560, 1440}};
  for (const auto& [w, h] : windows) {
    const CanvasView view = FitCanvasView(640, 640, w, h, w, h);
    for (const OverlayScene* scene : {&help, &pause, &title}) {
      RecordingPainter painter;
      DrawOverlay(painter, view, *scene);
      ASSERT_FALSE(painter.ops.empty());
      for (const Op& op : painter.ops) {
        SCOPED_TRACE(::testing::Message() << w << "x" << h << " op " << op.kind << " " << op.text);
        EXPECT_GE(op.left, 0);
        EXPECT_GE(op.top, 0);
        EXPECT_LE(op.right, view.output_w);
        EXPECT_LE(op.bottom, view.output_h);
      }
    }
  }
  RecordingPainter painter;
  const OverlayDrawn drawn = DrawOverlay(painter, FitCanvasView(640, 640, 0, 0, 0, 0), help);
  EXPECT_TRUE(painter.ops.empty());
  EXPECT_EQ(drawn.help_panel.w + drawn.strip.w + drawn.pause_panel.w, 0);
}

}  // namespace
