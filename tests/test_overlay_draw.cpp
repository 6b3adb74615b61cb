// The overlay as every backend draws it (platform/overlay/overlay_draw), painted on a painter that
// records what it was asked to draw: which pictures show for which scene, in which order, and that
// nothing leaves its place (the status line its row, everything the window) at any window size.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/loop/first_level_hint.h"
#include "platform/loop/window_limits.h"
#include "platform/overlay/help_panel.h"
#include "platform/overlay/letterbox.h"
#include "platform/overlay/measure_cache.h"
#include "platform/overlay/message_panel.h"
#include "platform/overlay/notice_texts.h"
#include "platform/overlay/overlay_draw.h"
#include "platform/overlay/status_line.h"
#include "platform/system/system.h"
#include "platform/text/ui_texts.h"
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

// The newcomer's prompt names the theme it is asked about, and at every window size it stays in the
// column of the buttons, under the help label and the badge: off the title picture's mouse and bomb
// (which reach x 530), off the buttons (down to y 330), inside the window.
TEST(OverlayDraw, TheTitlePromptNamesTheThemeAndStaysClearOfThePictureAndTheButtons) {
  struct Case {
    int theme;
    Language language;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {-1, Language::ENGLISH, {"Choose a theme"}},
      {0, Language::ENGLISH, {"Choose a theme", "Grass", "Levels 1\u201310"}},
      {3, Language::ENGLISH, {"Choose a theme", "Lava", "Levels 31\u201340"}},
      {1, Language::CHINESE, {"选择场景", "沙漠", "第11\u201320关"}},
  };
  for (const int size : {320, 480, 640, 1000}) {
    const CanvasView view = Square(size);
    const double scale = size / 640.0;
    for (const Case& c : cases) {
      OverlayScene scene;
      scene.help_label = true;
      scene.badge = SoundBadge::MUTED;
      scene.title_prompt = true;
      scene.title_theme = c.theme;
      scene.language = c.language;
      RecordingPainter painter;
      const OverlayDrawn drawn = DrawOverlay(painter, view, scene);
      SCOPED_TRACE(::testing::Message() << size << " px, theme " << c.theme);
      // From 640 up each text has a line of its own; a smaller window may break them.
      const bool whole = size >= 640;
      if (whole) {
        for (const std::string& text : c.shown) EXPECT_TRUE(painter.Shows(text)) << text;
      }
      int texts = 0;
      for (const Op& op : painter.ops) {
        if (op.kind != Op::TEXT || op.top < drawn.title_prompt.y) continue;
        ++texts;
        EXPECT_GE(op.left, 532 * scale) << op.text << ": over the title picture";
        EXPECT_LE(op.right, size) << op.text << ": off the window";
        EXPECT_GE(op.top, 388 * scale) << op.text << ": over the buttons, the label or the badge";
        EXPECT_LE(op.bottom, drawn.title_prompt.y + drawn.title_prompt.h) << op.text << ": off its plate";
      }
      if (whole) {
        EXPECT_EQ(texts, static_cast<int>(c.shown.size())) << "one line each, none broken apart";
      } else {
        EXPECT_GE(texts, static_cast<int>(c.shown.size()));
      }
      EXPECT_LE(drawn.title_prompt.y + drawn.title_prompt.h, 560 * scale) << "down to the picture's shadow";
    }
  }
  // Not asked for (a bare canvas, a level in play): no prompt.
  OverlayScene bare;
  RecordingPainter painter;
  EXPECT_EQ(DrawOverlay(painter, Square(640), bare).title_prompt.w, 0);
  EXPECT_FALSE(painter.Shows("Choose a theme"));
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

// --- the message panel ----------------------------------------------------------------------------

constexpr const char* VICTORY = "Well Done！灭鼠专业户，你灭了12只！！！";

bool Within(const UiRect& inner, const UiRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

TEST(MessagePanel, BreaksOnlyWhereALineMayStartAndKeepsEverythingInTheBox) {
  const MessageContent messages[] = {
      {"Quobble", VICTORY, MESSAGE_ICON_INFORMATION, "OK"},
      {"Quobble", "老鼠成灾了！", MESSAGE_ICON_WARNING, "确定"},
      {"Quobble", "灭鼠专业户，你灭了12只！！！灭鼠专业户。你灭了12只！！！", MESSAGE_ICON_INFORMATION, "OK"},
  };
  for (const MessageContent& message : messages) {
    for (int size = UI_MIN_WINDOW_W; size <= 1400; size += 7) {
      SCOPED_TRACE(::testing::Message() << message.text << " in " << size);
      RecordingPainter painter;
      const CanvasView view = Square(size);
      const MessageLayout layout = LayOutMessage(view, message, painter);
      ASSERT_FALSE(layout.lines.empty());
      std::string joined;
      for (const PlacedText& line : layout.lines) {
        for (const char* mark : {"。", "，", "！"}) {
          EXPECT_FALSE(line.text.starts_with(mark)) << "a line starts with " << mark;
        }
        joined += line.text;
        EXPECT_TRUE(Within(line.at, layout.box)) << line.text;
      }
      EXPECT_EQ(joined, message.text) << "every character shows, once, in order";
      EXPECT_TRUE(Within(layout.box, UiRect{0, 0, view.output_w, view.output_h}));
      EXPECT_TRUE(Within(layout.button, layout.box));
      EXPECT_TRUE(Within(layout.sign, layout.box));
      EXPECT_TRUE(HitsMessageButton(layout, layout.button.x, layout.button.y + layout.button.h - 1));
      EXPECT_FALSE(HitsMessageButton(layout, layout.button.x - 1, layout.button.y));
    }
  }
  // Where the victory text fits, it stays whole on one line.
  RecordingPainter painter;
  const MessageLayout layout = LayOutMessage(Square(640), messages[0], painter);
  ASSERT_EQ(layout.lines.size(), 1u);
  EXPECT_EQ(layout.lines[0].text, VICTORY);
}

TEST(MessagePanel, PaintsTheBoxTheSignOfItsKindAndThePressedButton) {
  const struct {
    int icon;
    bool down;
    UiColour sign, button;
  } cases[] = {
      {MESSAGE_ICON_WARNING, false, MESSAGE_WARNING_FILL, MESSAGE_BUTTON},
      {MESSAGE_ICON_INFORMATION, true, MESSAGE_INFO_FILL, MESSAGE_BUTTON_DOWN},
  };
  const auto same = [](UiColour a, UiColour b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
  for (const auto& c : cases) {
    RecordingPainter painter;
    const MessageLayout layout = LayOutMessage(Square(640), MessageContent{"Quobble", VICTORY, c.icon, "OK"}, painter);
    DrawMessage(painter, layout, c.down);
    ASSERT_FALSE(painter.ops.empty());
    const Op& dim = painter.ops.front();
    EXPECT_EQ(dim.kind, Op::FILL);
    EXPECT_EQ(dim.right - dim.left, 640) << "the whole canvas dimmed first";
    EXPECT_EQ(dim.colour.a, MESSAGE_DIM_ALPHA);
    const auto sign = std::find_if(painter.ops.begin(), painter.ops.end(), [&](const Op& op) { return same(op.colour, c.sign); });
    ASSERT_NE(sign, painter.ops.end()) << "the sign of kind " << c.icon;
    EXPECT_GE(sign->left, static_cast<float>(layout.sign.x));
    EXPECT_LE(sign->right, static_cast<float>(layout.sign.x + layout.sign.w));
    const auto button = std::find_if(painter.ops.begin(), painter.ops.end(), [&](const Op& op) {
      return op.kind == Op::FILL && op.left == static_cast<float>(layout.button.x) && op.top == static_cast<float>(layout.button.y) &&
             op.right - op.left == static_cast<float>(layout.button.w) && op.bottom - op.top == static_cast<float>(layout.button.h);
    });
    ASSERT_NE(button, painter.ops.end());
    EXPECT_TRUE(same(button->colour, c.button)) << "pressed " << c.down;
    EXPECT_TRUE(painter.Shows(VICTORY));
    EXPECT_TRUE(painter.Shows("OK"));
    EXPECT_TRUE(painter.Shows("Quobble"));
  }
}

// --- the measure cache ----------------------------------------------------------------------------

/// Counts what it is asked to measure; draws nothing.
class CountingPainter final : public OverlayPainter {
 public:
  UiRect Measure(const std::string& text, const TextStyle& style) override {
    ++measures;
    return FixedTextSize(text, style, style.px + fonts);
  }
  int Width(std::string_view text, const TextStyle& style) override {
    ++widths;
    return FixedTextSize(std::string(text), style, 0).w + fonts;
  }
  int FontsChanged() override { return fonts; }
  void Text(const PlacedText&) override {}
  void FillRect(const UiRect&, UiColour) override {}
  void RoundedRect(float, float, float, float, float, UiColour) override {}
  void Quad(ShapePoint, ShapePoint, ShapePoint, ShapePoint, UiColour) override {}
  void Line(ShapePoint, ShapePoint, float, UiColour) override {}
  void Arc(ShapePoint, float, float, float, float, UiColour) override {}

  int measures = 0, widths = 0, fonts = 0;
};

TEST(MeasureCache, AsksThePainterOnceForEachTextAndSizeUntilItsFontsChange) {
  CountingPainter painter;
  MeasureCache cache;
  const TextStyle small{UiFace::TEXT, 12, OVERLAY_WHITE}, large{UiFace::TEXT, 20, OVERLAY_WHITE};
  const TextStyle heading{UiFace::HEADING, 12, OVERLAY_WHITE}, other_colour{UiFace::TEXT, 12, OVERLAY_HELP_KEY};
  for (int frame = 0; frame < 3; ++frame) {
    TextMeasure& measure = cache.Over(painter);
    EXPECT_EQ(measure.Width("老鼠", small), 24);
    EXPECT_EQ(measure.Width("老鼠", other_colour), 24) << "a colour changes no width";
    EXPECT_EQ(measure.Width("老鼠", large), 40);
    EXPECT_EQ(measure.Width("老鼠", heading), 24);
    EXPECT_EQ(measure.Measure("OK", small).h, 12);
  }
  EXPECT_EQ(painter.widths, 3) << "one question for each face and size";
  EXPECT_EQ(painter.measures, 1);

  // A face of the font arrived: what was measured before is stale.
  painter.fonts = 1;
  EXPECT_EQ(cache.Over(painter).Width("老鼠", small), 25);
  EXPECT_EQ(cache.Measure("OK", small).h, 13);
  EXPECT_EQ(painter.widths, 4);
  // Another painter is asked afresh.
  CountingPainter other;
  EXPECT_EQ(cache.Over(other).Width("老鼠", small), 24);
  EXPECT_EQ(other.widths, 1);
}

}  // namespace
