// The frame plan (platform/canvas/frame_plan.h) without a window: which items are still, when the
// backdrop is composed again, which squares of a cover come back over a sprite under it, and where
// a frame that keeps the last one must be drawn again. The strongest check paints the plan into a
// pixel array, as a backend would, frame after frame of a canvas where sprites walk, turn, come,
// go and change layer, and compares every frame with all items painted in drawing order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/canvas/frame_plan.h"
#include "platform/canvas/sprite_canvas.h"

namespace {

constexpr std::uint32_t CLEAR = 0x00000000u;

/// A picture of the fixture: its shape for the plan and its 0xAARRGGBB pixels for painting.
struct TestPicture {
  FramePicture shape;
  std::vector<std::uint32_t> argb;
};

/// w by h of `fill`, with the (x, y, w, h) blocks in `blocks` set to `block`.
TestPicture MakePicture(int w, int h, std::uint32_t fill, std::vector<FieldRect> blocks = {},
                        std::uint32_t block = 0) {
  TestPicture p;
  p.shape.width = w;
  p.shape.height = h;
  p.argb.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill);
  for (const FieldRect& b : blocks) {
    for (int y = b.y; y < b.y + b.h; ++y) {
      for (int x = b.x; x < b.x + b.w; ++x) p.argb[static_cast<std::size_t>(y * w + x)] = block;
    }
  }
  p.shape.shown_tiles = ShownTiles(p.argb.data(), w, h, w);
  return p;
}

/// The backend's side: template frames by template, own pictures by the first byte of their bytes.
class FakePictures final : public FramePictures {
 public:
  std::map<TemplateId, std::vector<TestPicture>> templates;
  std::map<std::uint8_t, TestPicture> own;
  int asked = 0;

  const TestPicture* Find(const DrawItem& item) const {
    if (item.picture != nullptr) {
      if (item.picture->bytes.empty()) return nullptr;
      const auto found = own.find(item.picture->bytes[0]);
      return found != own.end() ? &found->second : nullptr;
    }
    const auto found = templates.find(item.tmpl);
    if (found == templates.end() || found->second.empty()) return nullptr;
    return &found->second[static_cast<std::size_t>(item.frame) % found->second.size()];
  }
  const FramePicture* PictureOf(const DrawItem& item) override {
    ++asked;
    const TestPicture* p = Find(item);
    return p != nullptr ? &p->shape : nullptr;
  }
};

/// A field of pixels, painted as a backend would: clear pixels leave what is under them.
struct Raster {
  int w = 0, h = 0;
  std::vector<std::uint32_t> px;
  Raster(int width, int height, std::uint32_t fill)
      : w(width), h(height), px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

  /// Pixel (x, y) gets `colour` if it is opaque and inside one of `clip` (empty: anywhere).
  void Put(int x, int y, std::uint32_t colour, const std::vector<FieldRect>& clip) {
    if (x < 0 || y < 0 || x >= w || y >= h || (colour >> 24) == 0) return;
    if (!clip.empty() && std::none_of(clip.begin(), clip.end(), [x, y](const FieldRect& r) {
          return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
        })) {
      return;
    }
    px[static_cast<std::size_t>(y * w + x)] = colour;
  }

  /// `p` with its top-left at (x, y), turned by `angle` clockwise degrees about its centre (each
  /// field pixel takes the picture's pixel under its centre). Looks well beyond the turned
  /// picture, so a plan that gives too small a rectangle shows.
  void Paint(const TestPicture& p, int x, int y, double angle, const std::vector<FieldRect>& clip) {
    const int w0 = p.shape.width, h0 = p.shape.height;
    if (angle == 0.0) {
      for (int sy = 0; sy < h0; ++sy) {
        for (int sx = 0; sx < w0; ++sx) Put(x + sx, y + sy, p.argb[static_cast<std::size_t>(sy * w0 + sx)], clip);
      }
      return;
    }
    const double cx = x + w0 / 2.0, cy = y + h0 / 2.0;
    const double radians = angle * 3.14159265358979323846 / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    const int reach = w0 + h0;
    for (int ty = static_cast<int>(cy) - reach; ty <= static_cast<int>(cy) + reach; ++ty) {
      for (int tx = static_cast<int>(cx) - reach; tx <= static_cast<int>(cx) + reach; ++tx) {
        // Turned back by the angle into the picture's own pixels.
        const double dx = tx + 0.5 - cx, dy = ty + 0.5 - cy;
        const double sx = dx * c + dy * s + w0 / 2.0, sy = -dx * s + dy * c + h0 / 2.0;
        const int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
        if (ix < 0 || iy < 0 || ix >= w0 || iy >= h0) continue;
        Put(tx, ty, p.argb[static_cast<std::size_t>(iy * w0 + ix)], clip);
      }
    }
  }

  /// (x, y, w, h) of `from`, inside `clip`.
  void CopyFrom(const Raster& from, const FieldRect& r) {
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, h); ++y) {
      for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, w); ++x) {
        px[static_cast<std::size_t>(y * w + x)] = from.px[static_cast<std::size_t>(y * w + x)];
      }
    }
  }
};

/// What every frame must show: the background, then every item in drawing order.
Raster Reference(const std::vector<DrawItem>& items, const FakePictures& pictures, int field, std::uint32_t background) {
  Raster out(field, field, background);
  for (const DrawItem& item : items) {
    const TestPicture* p = pictures.Find(item);
    if (p == nullptr) continue;
    const int w = item.width > 0 ? item.width : p->shape.width;
    const int h = item.height > 0 ? item.height : p->shape.height;
    out.Paint(*p, static_cast<int>(std::lround(item.x)) + (w - p->shape.width) / 2,
              static_cast<int>(std::lround(item.y)) + (h - p->shape.height) / 2, item.angle, {});
  }
  return out;
}

/// How a backend draws a frame: whole, or only where it differs from the last one, clipped to all
/// the rectangles at once or (as the page does) one rectangle at a time with the steps that reach
/// into it (FramePlan::StepsIn), clipped to it where they reach out of it.
enum class Painting { WHOLE, PARTIAL, RECT_BY_RECT };

/// A backend that carries the plan out into a Raster it keeps from frame to frame.
class PaintingBackend {
 public:
  PaintingBackend(int field, std::uint32_t background, Painting painting)
      : field_(field), background_(background), painting_(painting), backdrop_(field, field, 0),
        shown_(field, field, 0) {}

  void Draw(const std::vector<DrawItem>& items, FakePictures& pictures) {
    FrameMode mode;
    mode.field_w = mode.field_h = field_;
    mode.partial = painting_ != Painting::WHOLE;
    plan.Plan(items, pictures, mode);
    const std::vector<PlannedItem>& planned = plan.Items();
    if (plan.BackdropChanged()) {
      ++backdrops;
      backdrop_ = Raster(field_, field_, background_);
      for (const int i : plan.Stills()) {
        const std::size_t at = static_cast<std::size_t>(i);
        backdrop_.Paint(*pictures.Find(items[at]), planned[at].x, planned[at].y, 0.0, {});
      }
    }
    if (painting_ != Painting::RECT_BY_RECT) {
      const std::vector<FieldRect>& clip = plan.Redraw();
      for (const FieldRect& r : clip) shown_.CopyFrom(backdrop_, r);
      for (const FrameStep& step : plan.Steps()) PaintStep(step, items, pictures, clip);
      return;
    }
    for (const FieldRect& r : plan.Redraw()) {
      shown_.CopyFrom(backdrop_, r);
      std::vector<RectStep> in;
      plan.StepsIn(r, in);
      for (const RectStep& step : in) {
        PaintStep(plan.Steps()[static_cast<std::size_t>(step.step)], items, pictures,
                  step.clip ? std::vector<FieldRect>{r} : std::vector<FieldRect>{});
      }
    }
  }
  void PaintStep(const FrameStep& step, const std::vector<DrawItem>& items, FakePictures& pictures,
                 const std::vector<FieldRect>& clip) {
    const std::vector<PlannedItem>& planned = plan.Items();
    const std::size_t at = static_cast<std::size_t>(step.item);
    const TestPicture& p = *pictures.Find(items[at]);
    if (step.whole) {
      shown_.Paint(p, planned[at].x, planned[at].y, items[at].angle, clip);
      return;
    }
    ++parts;
    for (int y = 0; y < step.part.h; ++y) {
      for (int x = 0; x < step.part.w; ++x) {
        const std::size_t from = static_cast<std::size_t>((step.part.y + y) * p.shape.width + step.part.x + x);
        shown_.Put(planned[at].x + step.part.x + x, planned[at].y + step.part.y + y, p.argb[from], clip);
      }
    }
  }
  const Raster& Shown() const { return shown_; }

  FramePlan plan;
  int backdrops = 0;
  int parts = 0;

 private:
  int field_;
  std::uint32_t background_;
  Painting painting_;
  Raster backdrop_, shown_;
};

// --- a level in small: a field of 200 by 200, ground, a tunnel cover, mice --------------------------

constexpr int FIELD = 200;
constexpr std::uint32_t BACKGROUND = 0xFF4FCC57u;
constexpr TemplateId T_MOUSE = 0, T_BOMB = 1, T_NARROW = 2, T_ODD = 3, T_TERRAIN = 4, T_SPARK = 5;
constexpr std::uint8_t P_GROUND = 1, P_COVER = 2, P_COVER_MOVED = 3, P_WALL = 4;

class FramePlanTest : public ::testing::Test {
 protected:
  FramePlanTest() {
    canvas.SetSpeedScale(1.0);
    auto add = [this](int w, int h, int layer, int frames = 1) {
      TemplateDesc t;
      t.width = w;
      t.height = h;
      t.layer = layer;
      t.frame_count = frames;
      return canvas.AddTemplate(t);
    };
    EXPECT_EQ(add(20, 20, 2), T_MOUSE);
    EXPECT_EQ(add(20, 20, 2, 2), T_BOMB);
    EXPECT_EQ(add(10, 20, 2), T_NARROW);
    EXPECT_EQ(add(11, 20, 2), T_ODD);
    EXPECT_EQ(add(FIELD, FIELD, 0), T_TERRAIN);
    EXPECT_EQ(add(64, 64, 4), T_SPARK);
    // A mouse: a dark body with a clear border, its head a lighter row (so a turn shows).
    pictures.templates[T_MOUSE] = {MakePicture(20, 20, CLEAR, {{5, 2, 10, 16}}, 0xFF303030u)};
    pictures.templates[T_MOUSE][0].argb[2 * 20 + 7] = 0xFFE0E0E0u;
    pictures.templates[T_BOMB] = {MakePicture(20, 20, CLEAR, {{4, 4, 12, 12}}, 0xFF101010u),
                                  MakePicture(20, 20, CLEAR, {{2, 2, 16, 16}}, 0xFFFF8000u)};
    pictures.templates[T_NARROW] = {MakePicture(10, 20, 0xFF0000FFu, {{0, 0, 10, 3}}, 0xFFFFFFFFu)};
    pictures.templates[T_ODD] = {MakePicture(11, 20, 0xFFFF00FFu, {{0, 0, 11, 3}}, 0xFF000000u)};
    pictures.templates[T_SPARK] = {MakePicture(62, 64, CLEAR, {{20, 20, 22, 24}}, 0xFFFFFF00u)};
    pictures.own[P_GROUND] = MakePicture(FIELD, FIELD, 0xFF806040u, {{0, 0, 37, 53}}, 0xFF907050u);
    // The cover of a tunnel: two cells and a bit of a third, clear elsewhere.
    pictures.own[P_COVER] = MakePicture(FIELD, FIELD, CLEAR, {{60, 100, 40, 20}, {100, 105, 7, 9}}, 0xFF2040A0u);
    pictures.own[P_COVER_MOVED] = MakePicture(FIELD, FIELD, CLEAR, {{120, 40, 20, 60}}, 0xFF2040A0u);
    pictures.own[P_WALL] = MakePicture(FIELD, FIELD, CLEAR, {{0, 160, 200, 20}}, 0xFF505050u);
  }

  ObjectId Terrain(std::uint8_t picture, int layer) {
    const ObjectId obj = canvas.CreateObject(T_TERRAIN, 0, 0, true);
    canvas.SetPicture(obj, Bytes{picture}, 0xFF00FF);
    canvas.SetLayer(obj, layer);
    return obj;
  }
  ObjectId Walker(TemplateId tmpl, int x, int y, std::vector<std::int32_t> path, int speed = 40) {
    const ObjectId obj = canvas.CreateObject(tmpl, x, y, true);
    canvas.MoveAlongPath(obj, 1, speed, 0, 0, false, 0, false, path);
    return obj;
  }
  std::vector<DrawItem> Items() const { return canvas.DrawList(); }
  FramePlan& Planned(FramePlan& plan, bool partial = false, bool backdrop = true) {
    FrameMode mode;
    mode.field_w = mode.field_h = FIELD;
    mode.partial = partial;
    mode.backdrop = backdrop;
    plan.Plan(Items(), pictures, mode);
    return plan;
  }

  SpriteCanvas canvas;
  FakePictures pictures;
};

/// The draw-list indices of the whole steps and the parts, as (item, part) pairs.
std::vector<std::pair<int, FieldRect>> Parts(const FramePlan& plan) {
  std::vector<std::pair<int, FieldRect>> parts;
  for (const FrameStep& s : plan.Steps()) {
    if (!s.whole) parts.emplace_back(s.item, s.part);
  }
  return parts;
}
std::vector<int> Wholes(const FramePlan& plan) {
  std::vector<int> wholes;
  for (const FrameStep& s : plan.Steps()) {
    if (s.whole) wholes.push_back(s.item);
  }
  return wholes;
}

TEST(FieldRects, OverlapAndContainCountWholePixelsUpToTheEdges) {
  // A page draws a step unclipped in a rectangle it lies in: one pixel wrong either way would leave
  // a step drawn beside the rectangle, over what the last frame showed there.
  const FieldRect r{20, 40, 30, 10};
  struct Case {
    FieldRect other;
    bool overlap, contained;
  } cases[] = {
      {{20, 40, 30, 10}, true, true},   // itself
      {{21, 41, 28, 8}, true, true},    // inside
      {{19, 40, 30, 10}, true, false},  // a pixel out on the left
      {{21, 40, 30, 10}, true, false},  // on the right
      {{20, 39, 30, 10}, true, false},  // above
      {{20, 41, 30, 10}, true, false},  // below
      {{50, 40, 5, 10}, false, false},  // touching on the right, not sharing a pixel
      {{20, 30, 30, 10}, false, false}, // touching above
      {{49, 49, 5, 5}, true, false},    // the corner pixel
      {{30, 45, 0, 3}, false, true},    // empty
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Overlap(r, c.other), c.overlap) << c.other.x << "," << c.other.y << " " << c.other.w << "x" << c.other.h;
    EXPECT_EQ(Contains(r, c.other), c.contained) << c.other.x << "," << c.other.y << " " << c.other.w << "x" << c.other.h;
  }
}

TEST_F(FramePlanTest, OwnPicturesNotTurnedAreStillAndComposedOnlyWhenTheyChange) {
  const ObjectId cover = Terrain(P_COVER, 3);  // made first, drawn last
  const ObjectId ground = Terrain(P_GROUND, 0);
  Walker(T_MOUSE, 20, 20, {0, 100, 0});
  const ObjectId turned = Terrain(P_WALL, 1);
  canvas.StartRotation(turned, 90, 1000, 0, 100000);
  canvas.Advance(1000);  // the wall layer turned: a sprite now
  FramePlan plan;

  Planned(plan);
  // Drawing order: ground (0), turned wall (1), mouse (2), cover (3).
  ASSERT_EQ(Items().size(), 4u);
  EXPECT_EQ(Items()[0].id, ground);
  EXPECT_EQ(plan.Stills(), (std::vector<int>{0, 3}));
  EXPECT_TRUE(plan.BackdropChanged());
  EXPECT_EQ(Wholes(plan), (std::vector<int>{1, 2}));
  EXPECT_TRUE(plan.Whole());

  struct Case {
    const char* what;
    std::function<void()> change;
    bool composed;
  };
  const Case cases[] = {
      {"nothing changed", [] {}, false},
      {"a mouse walked", [this] { canvas.Advance(canvas.NowMs() + 200); }, false},
      {"the cover got a new picture", [&] { canvas.SetPicture(cover, Bytes{P_COVER_MOVED}, 0xFF00FF); }, true},
      {"the ground changed layer", [&] { canvas.SetLayer(ground, 2); }, true},
      {"the backend lost its backdrop", [&] { plan.InvalidateBackdrop(); }, true},
      {"the cover was hidden", [&] { canvas.SetVisible(cover, false); }, true},
      {"a still picture came", [&] { Terrain(P_WALL, 1); }, true},
  };
  for (const Case& c : cases) {
    c.change();
    Planned(plan);
    EXPECT_EQ(plan.BackdropChanged(), c.composed) << c.what;
  }
  EXPECT_EQ(pictures.asked, 7 * 4 + 3) << "every item's picture asked for once a frame";
}

TEST_F(FramePlanTest, CoversComeBackOnlyInTheirShownSquaresOverTheSpritesUnderThem) {
  Terrain(P_GROUND, 0);
  Terrain(P_COVER, 3);  // shown squares: (3,5), (4,5) and (5,5) whose corner 7 by 9 only shows
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> mice;  // top-left of each mouse
    std::vector<FieldRect> parts;           // the cover's squares drawn again, picture pixels
  };
  const Case cases[] = {
      {"on open ground", {{10, 10}}, {}},
      {"in a cell of the tunnel", {{60, 100}}, {{60, 100, 20, 20}}},
      {"between two cells", {{70, 100}}, {{60, 100, 20, 20}, {80, 100, 20, 20}}},
      {"half out of the tunnel, into a clear square", {{70, 110}}, {{60, 100, 20, 20}, {80, 100, 20, 20}}},
      {"two mice under one square get it once", {{60, 100}, {60, 101}}, {{60, 100, 20, 20}}},
      {"at the square that shows only in a corner", {{100, 100}}, {{100, 100, 20, 20}}},
  };
  for (const Case& c : cases) {
    std::vector<ObjectId> mice;
    for (const auto& [x, y] : c.mice) mice.push_back(canvas.CreateObject(T_MOUSE, x, y, true));
    FramePlan plan;
    Planned(plan);
    std::vector<FieldRect> parts;
    for (const auto& [item, part] : Parts(plan)) {
      EXPECT_EQ(item, static_cast<int>(Items().size()) - 1) << c.what << ": the cover, drawn last";
      parts.push_back(part);
    }
    EXPECT_EQ(parts, c.parts) << c.what;
    EXPECT_EQ(plan.Steps().back().whole, c.parts.empty()) << c.what << ": the parts come after the mice";
    for (const ObjectId m : mice) canvas.DestroyObject(m);
  }

  // A spark over the cover (layer 4) gets nothing back: nothing covers it.
  canvas.CreateObject(T_SPARK, 50, 80, true);
  FramePlan plan;
  Planned(plan);
  EXPECT_TRUE(Parts(plan).empty());
}

TEST_F(FramePlanTest, PlacesAPictureCentredAndCoversItWhateverItsTurn) {
  struct Case {
    TemplateId tmpl;
    int angle;  // clockwise degrees after the turn
    FieldRect covers;
  };
  // Each object at (100, 100); the spark's 62 by 64 picture stands centred in its 64 by 64 object.
  const Case cases[] = {
      {T_MOUSE, 0, {100, 100, 20, 20}},
      {T_MOUSE, 90, {100, 100, 20, 20}},
      {T_SPARK, 0, {101, 100, 62, 64}},
      {T_NARROW, 180, {100, 100, 10, 20}},
      {T_NARROW, 90, {95, 105, 20, 10}},   // a side turn about the centre swaps width and height
      {T_NARROW, 270, {95, 105, 20, 10}},
      {T_ODD, 90, {95, 103, 22, 13}},      // half a pixel off the grid: one more on every side
      {T_MOUSE, 30, {95, 95, 31, 31}},     // the circle through the corners (29 across) and one more
      {T_NARROW, 1, {93, 98, 25, 25}},
  };
  for (const Case& c : cases) {
    const ObjectId obj = canvas.CreateObject(c.tmpl, 100, 100, true);
    if (c.angle != 0) {
      canvas.StartRotation(obj, c.angle, 10, 0, 1000000);
      canvas.Advance(canvas.NowMs() + 10);
    }
    FramePlan plan;
    Planned(plan);
    ASSERT_EQ(plan.Items().size(), 1u);
    EXPECT_EQ(plan.Items()[0].covers, c.covers) << "template " << c.tmpl << " at " << c.angle << " degrees";
    canvas.DestroyObject(obj);
  }
}

TEST_F(FramePlanTest, WithoutABackdropEveryItemIsDrawnAsASprite) {
  Terrain(P_GROUND, 0);
  Terrain(P_COVER, 3);
  canvas.CreateObject(T_MOUSE, 60, 100, true);
  canvas.CreateObject(T_NARROW, 10, 10, true);
  pictures.templates.erase(T_NARROW);  // a picture that does not read draws nothing
  FramePlan plan;
  Planned(plan, false, false);
  EXPECT_FALSE(plan.BackdropChanged());
  EXPECT_TRUE(plan.Stills().empty());
  EXPECT_EQ(Wholes(plan), (std::vector<int>{0, 1, 3}));
  EXPECT_TRUE(Parts(plan).empty());
  EXPECT_EQ(plan.Items()[2].picture, nullptr);
  // With a backdrop again, it is composed at once.
  Planned(plan);
  EXPECT_TRUE(plan.BackdropChanged());
}

TEST_F(FramePlanTest, AFrameThatKeepsTheLastRedrawsOnlyWhatChanged) {
  Terrain(P_GROUND, 0);
  Terrain(P_COVER, 3);
  const ObjectId walker = Walker(T_MOUSE, 20, 20, {0, 100, 0});  // 40 px/s: 4 px in 100 ms
  const ObjectId sitter = canvas.CreateObject(T_MOUSE, 150, 20, true);
  const ObjectId far = canvas.CreateObject(T_MOUSE, 150, 150, true);
  FramePlan plan;
  Planned(plan, true);
  EXPECT_TRUE(plan.Whole()) << "the first frame";

  Planned(plan, true);
  EXPECT_TRUE(plan.Redraw().empty()) << "nothing changed";
  EXPECT_TRUE(plan.Steps().empty());

  canvas.Advance(canvas.NowMs() + 100);
  Planned(plan, true);
  EXPECT_FALSE(plan.Whole());
  EXPECT_EQ(plan.Redraw(), (std::vector<FieldRect>{{20, 20, 24, 20}})) << "the old place and the new, as one";
  EXPECT_EQ(Wholes(plan).size(), 1u) << "the mice that do not reach into it are not drawn";

  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<FieldRect> redraw;
  };
  const Case cases[] = {
      {"a mouse came", [this] { canvas.CreateObject(T_BOMB, 100, 30, true); }, {{100, 30, 20, 20}}},
      {"a mouse went", [&] { canvas.DestroyObject(far); }, {{150, 150, 20, 20}}},
      {"a mouse turned", [&] { canvas.StartRotation(sitter, 90, 10, 0, 1000); canvas.Advance(canvas.NowMs() + 10); },
       {{150, 20, 20, 20}}},
      {"a mouse went over the cover's layer", [&] { canvas.SetLayer(sitter, 4); }, {{150, 20, 20, 20}}},
      {"a mouse was hidden", [&] { canvas.SetVisible(sitter, false); }, {{150, 20, 20, 20}}},
      {"the backend lost its backdrop", [&] { plan.InvalidateBackdrop(); }, {{0, 0, FIELD, FIELD}}},
  };
  canvas.StopMoving(walker);
  canvas.Advance(canvas.NowMs() + 10);
  Planned(plan, true);
  for (const Case& c : cases) {
    c.change();
    Planned(plan, true);
    EXPECT_EQ(plan.Redraw(), c.redraw) << c.what;
  }

  // A bomb's next frame (its own place only), and the cover's squares only inside what is redrawn.
  const ObjectId bomb = canvas.CreateObject(T_BOMB, 70, 105, true);
  canvas.PrepareObject(bomb);
  canvas.StartFuse(bomb, 1, false, 100, 0);
  Planned(plan, true);
  canvas.Advance(canvas.NowMs() + 100);
  Planned(plan, true);
  EXPECT_EQ(plan.Redraw(), (std::vector<FieldRect>{{70, 105, 20, 20}}));
  std::vector<FieldRect> parts;
  for (const auto& [item, part] : Parts(plan)) parts.push_back(part);
  EXPECT_EQ(parts, (std::vector<FieldRect>{{60, 100, 20, 20}, {80, 100, 20, 20}})) << "the shown squares under the bomb";
}

TEST_F(FramePlanTest, RedrawnRectanglesNeverOverlapAndPastHalfTheFieldItIsWhole) {
  Terrain(P_GROUND, 0);
  std::vector<ObjectId> mice;
  for (int i = 0; i < 12; ++i) mice.push_back(Walker(T_MOUSE, (i * 37) % 180, (i * 53) % 180, {0, 7, 5, 0, -3, 9}));
  FramePlan plan;
  Planned(plan, true);
  for (int frame = 0; frame < 20; ++frame) {
    canvas.Advance(canvas.NowMs() + 30);
    Planned(plan, true);
    const std::vector<FieldRect>& r = plan.Redraw();
    for (std::size_t a = 0; a < r.size(); ++a) {
      EXPECT_TRUE(r[a].x >= 0 && r[a].y >= 0 && r[a].x + r[a].w <= FIELD && r[a].y + r[a].h <= FIELD);
      for (std::size_t b = a + 1; b < r.size(); ++b) {
        const bool apart = r[a].x + r[a].w <= r[b].x || r[b].x + r[b].w <= r[a].x || r[a].y + r[a].h <= r[b].y ||
                           r[b].y + r[b].h <= r[a].y;
        EXPECT_TRUE(apart) << "frame " << frame << ": rectangles " << a << " and " << b;
      }
    }
  }
  // Sixty new mice fill more than half the field: one copy of the backdrop beats many pieces.
  for (int i = 0; i < 60; ++i) canvas.CreateObject(T_MOUSE, (i % 8) * 24, (i / 8) * 24, true);
  Planned(plan, true);
  EXPECT_TRUE(plan.Whole());
  EXPECT_EQ(plan.Redraw(), (std::vector<FieldRect>{{0, 0, FIELD, FIELD}}));
}

class FramePlanPaintTest : public FramePlanTest, public ::testing::WithParamInterface<Painting> {};

TEST_P(FramePlanPaintTest, EveryFramePaintedFromThePlanIsThePainterAlgorithmsFrame) {
  // A small level: ground, walls, a tunnel cover; mice walking through the tunnel and past each
  // other, a litter spinning by quarter turns, one turning a degree at a time, a narrow and an odd
  // picture turning, a bomb ticking through its frames; mice come, go, hide and change layer, the
  // cover changes, the backend loses its backdrop.
  const ObjectId cover = Terrain(P_COVER, 3);
  Terrain(P_GROUND, 0);
  Terrain(P_WALL, 1);
  const ObjectId through = Walker(T_MOUSE, 20, 100, {0, 160, 0, 0, 160, 50, 0, 0, 50}, 60);
  Walker(T_MOUSE, 90, 20, {0, 0, 150, 0, -40, 150}, 50);
  const ObjectId litter = canvas.CreateObject(T_MOUSE, 30, 140, true);
  canvas.StartRotation(litter, 90, 70, 0, 1000000);
  const ObjectId slow = canvas.CreateObject(T_MOUSE, 150, 60, true);
  canvas.StartRotation(slow, 7, 30, 0, 1000000);
  const ObjectId narrow = Walker(T_NARROW, 110, 90, {0, 0, 40, 0, -30, 40}, 20);
  canvas.StartRotation(narrow, 90, 110, 0, 1000000);
  const ObjectId odd = canvas.CreateObject(T_ODD, 100, 115, true);
  canvas.StartRotation(odd, 45, 90, 0, 1000000);
  const ObjectId bomb = canvas.CreateObject(T_BOMB, 75, 95, true);
  canvas.PrepareObject(bomb);
  canvas.StartFuse(bomb, 1, false, 120, 0);
  const ObjectId resting = canvas.CreateObject(T_MOUSE, 62, 102, true);  // in the tunnel

  PaintingBackend backend(FIELD, BACKGROUND, GetParam());
  ObjectId spark = 0;
  int compared = 0;
  for (int frame = 0; frame < 160; ++frame) {
    switch (frame) {
      case 20: spark = canvas.CreateObject(T_SPARK, 40, 70, true); break;
      case 35: canvas.DestroyObject(spark); break;
      case 50: canvas.SetLayer(resting, 4); break;
      case 60: canvas.SetLayer(through, 4); break;
      case 70: canvas.SetLayer(resting, 2); break;
      case 75: canvas.SetLayer(through, 2); break;
      case 80: canvas.SetVisible(litter, false); break;
      case 90: canvas.SetVisible(litter, true); break;
      case 100: canvas.SetPicture(cover, Bytes{P_COVER_MOVED}, 0xFF00FF); break;
      case 120: backend.plan.InvalidateBackdrop(); break;
      case 130: canvas.DestroyObject(bomb); break;
      default: break;
    }
    const std::vector<DrawItem> items = Items();
    backend.Draw(items, pictures);
    const Raster want = Reference(items, pictures, FIELD, BACKGROUND);
    for (int y = 0; y < FIELD; ++y) {
      for (int x = 0; x < FIELD; ++x) {
        const std::size_t at = static_cast<std::size_t>(y * FIELD + x);
        ASSERT_EQ(backend.Shown().px[at], want.px[at]) << "frame " << frame << " at " << x << "," << y;
      }
    }
    ++compared;
    canvas.Advance(canvas.NowMs() + 16);
  }
  EXPECT_EQ(compared, 160);
  EXPECT_EQ(backend.backdrops, 3) << "at the start, for the new cover, and when the backdrop was lost";
  EXPECT_GT(backend.parts, 0) << "a mouse went through the tunnel";
}

INSTANTIATE_TEST_SUITE_P(EveryWayOfPainting, FramePlanPaintTest,
                         ::testing::Values(Painting::WHOLE, Painting::PARTIAL, Painting::RECT_BY_RECT));

}  // namespace
