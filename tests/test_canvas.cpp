// Tests of the sprite canvas engine (platform/canvas): paths, timers, animations, meetings, input,
// stale ids and, above all, handlers that call back into the canvas while it is raising events.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/canvas/sprite_canvas.h"

namespace {

/// One raised event, with the canvas time at which it came.
struct Ev {
  std::string type;  ///< "move", "rot", "coll", "canvasdown", "objdown", "destroying", "pointer", "key"
  std::int64_t at = 0;
  // For "coll" a is the object reported first and b the other. The events about a single object
  // fill a alone, and press, pointer and key events leave both at 0.
  ObjectId a = 0, b = 0;
  // Presses and pointer moves put their position here; a "key" event puts the key code in x and
  // leaves y at 0.
  int x = 0, y = 0;
  // Compares the time as well, so a log checked against a list of expected events pins the order
  // and the exact millisecond of each one.
  bool operator==(const Ev& o) const {
    return type == o.type && at == o.at && a == o.a && b == o.b && x == o.x && y == o.y;
  }
};

// Lets GoogleTest print the fields when two logs differ, rather than the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Ev& e) {
  return os << e.type << "@" << e.at << "(" << e.a << "," << e.b << "," << e.x << "," << e.y << ")";
}

/// Records every event with NowMs and runs a scripted action (if any) inside the handler.
class Recorder : public CanvasEvents {
 public:
  // Registers itself with the canvas at once, so the canvas has to be constructed before the
  // recorder.
  explicit Recorder(SpriteCanvas& canvas) : c_(canvas) { c_.SetEvents(this); }

  std::vector<Ev> log;
  // An empty function means that the event is only logged. Tests fill these in to call back into
  // the canvas while it is still raising the event.
  std::function<void(ObjectId)> on_move, on_rot, on_destroying, on_objdown;
  std::function<void(ObjectId, ObjectId)> on_coll;
  std::function<void(int, int)> on_canvasdown;

  void OnMoveEnded(ObjectId obj) override {
    // The event is logged before the action runs. Events that the action itself causes therefore
    // stand after this one in the log, which is how the tests see the nesting.
    log.push_back({"move", c_.NowMs(), obj});
    if (on_move) on_move(obj);
  }
  void OnRotationEnded(ObjectId obj) override {
    log.push_back({"rot", c_.NowMs(), obj});
    if (on_rot) on_rot(obj);
  }
  void OnCollision(ObjectId first, int, int, ObjectId other) override {
    log.push_back({"coll", c_.NowMs(), first, other});
    if (on_coll) on_coll(first, other);
  }
  void OnCanvasLeftDown(int x, int y, int) override {
    log.push_back({"canvasdown", c_.NowMs(), 0, 0, x, y});
    if (on_canvasdown) on_canvasdown(x, y);
  }
  void OnObjectDestroying(ObjectId obj) override {
    // The canvas has to raise this event while the object can still be read, because handlers ask
    // for its position, kind and text here.
    EXPECT_TRUE(c_.ObjectExists(obj)) << "OnObjectDestroying for an object that is gone";
    log.push_back({"destroying", c_.NowMs(), obj});
    if (on_destroying) on_destroying(obj);
  }
  void OnPointerMoved(int x, int y, int) override { log.push_back({"pointer", c_.NowMs(), 0, 0, x, y}); }
  void OnObjectLeftDown(ObjectId obj) override {
    EXPECT_TRUE(c_.ObjectExists(obj));
    log.push_back({"objdown", c_.NowMs(), obj});
    if (on_objdown) on_objdown(obj);
  }
  void OnWatchedKey(int key, int) override { log.push_back({"key", c_.NowMs(), 0, 0, key}); }

  // Filters by type and keeps the order of the log, for tests in which other events may be mixed
  // in.
  std::vector<Ev> Of(const std::string& type) const {
    std::vector<Ev> out;
    for (const Ev& e : log) {
      if (e.type == type) out.push_back(e);
    }
    return out;
  }

 private:
  SpriteCanvas& c_;
};

class RecordingSink : public CanvasSoundSink {
 public:
  std::vector<TemplateId> played;
  // Runs inside PlayTemplateSound, so a test can change the canvas while CreateObject has not yet
  // returned.
  std::function<void(TemplateId)> action;
  void PlayTemplateSound(TemplateId tmpl) override {
    played.push_back(tmpl);
    if (action) action(tmpl);
  }
};

// The order of the values matters: a meeting names the lower kind first, so a male comes before a
// female and both come before a young one.
constexpr int KIND_M = 1, KIND_F = 2, KIND_Y = 3, KIND_B = 4, KIND_S = 6, KIND_BUTTON = 7, KIND_T = 99;

/// A canvas with templates shaped like the game's.
struct Fixture {
  SpriteCanvas c;
  // Has to stay below c: members are built in the order they are declared, and the recorder calls
  // SetEvents on the canvas in its constructor.
  Recorder rec{c};
  TemplateId male, female, young, bomb, spark, button, terrain;

  Fixture() {
    // Walks advance in steps of 10 ms, so at this scale speed 100 is 1 pixel per step and speed 40
    // is 0.4.
    c.SetSpeedScale(1.0);  // speeds below read as pixels per second
    male = c.AddTemplate(Desc("male", 20, 20, KIND_M, true));
    female = c.AddTemplate(Desc("female", 20, 20, KIND_F, true));
    young = c.AddTemplate(Desc("young", 20, 20, KIND_Y, true));
    TemplateDesc b = Desc("bomb", 20, 20, KIND_B, false);
    // With a frame time of 1000 ms, five frames make a fuse of 5000 ms; the last one has index 4.
    b.frame_count = 5;
    bomb = c.AddTemplate(b);
    TemplateDesc s = Desc("spark", 64, 64, KIND_S, false);
    s.frame_count = 8;
    // A play-once object needs no StartFuse: its frames run from creation and it removes itself
    // after the eighth.
    s.play_once = true;
    // Above the layer 2 that objects have when their template sets none, so sparks are drawn over
    // mice and bombs.
    s.layer = 4;
    spark = c.AddTemplate(s);
    button = c.AddTemplate(Desc("button", 40, 40, KIND_BUTTON, false));
    terrain = c.AddTemplate(Desc("terrain", 640, 640, KIND_T, false));
  }

  // Fields not set here keep the defaults of TemplateDesc, among them the layer, one-time play and
  // the sound.
  static TemplateDesc Desc(const std::string& name, int w, int h, int kind, bool collidable) {
    TemplateDesc d;
    d.name = name;
    d.width = w;
    d.height = h;
    d.kind = kind;
    d.collidable = collidable;
    return d;
  }

  ObjectId Make(TemplateId t, int left, int top) { return c.CreateObject(t, left, top, true); }
};

// Builds the flat list that MoveAlongPath takes: three numbers per waypoint, a 0 and then the two
// offsets. Offsets count from where the walk starts, not from the waypoint before: {20, 0}, {20,
// 20} is one cell right and then one cell down.
std::vector<std::int32_t> Path(std::initializer_list<std::pair<int, int>> offsets) {
  std::vector<std::int32_t> p;
  for (const auto& [dx, dy] : offsets) {
    p.push_back(0);
    p.push_back(dx);
    p.push_back(dy);
  }
  return p;
}

// Only object, speed and path differ between the tests; the other arguments of MoveAlongPath stay
// fixed here.
void Walk(SpriteCanvas& c, ObjectId obj, int speed, const std::vector<std::int32_t>& path) {
  c.MoveAlongPath(obj, 1, speed, 0, 0, false, 0, false, path);
}

// Reads the fractional position that is used for drawing, where GetLeft gives whole pixels. A
// hidden or missing object is not in the draw list and yields -1e9, which fails the position
// checks that use it.
double DrawX(const SpriteCanvas& c, ObjectId obj) {
  for (const DrawItem& d : c.DrawList()) {
    if (d.id == obj) return d.x;
  }
  return -1e9;
}
double DrawY(const SpriteCanvas& c, ObjectId obj) {
  for (const DrawItem& d : c.DrawList()) {
    if (d.id == obj) return d.y;
  }
  return -1e9;
}

// --- paths --------------------------------------------------------------------------------------

TEST(CanvasPath, WalksWaypointByWaypointRelativeToTheStart) {
  Fixture f;
  const ObjectId m = f.Make(f.male, 100, 100);
  // Speed 40 = 40 px/s: one 20-pixel cell in 500 ms.
  Walk(f.c, m, 40, Path({{20, 0}, {20, 20}, {0, 20}}));
  EXPECT_TRUE(f.c.IsMoving(m));
  struct Expect {
    std::int64_t at;
    int left, top;
    double angle;
  };
  // At 40 px/s, 250 ms are 10 pixels. Angles run clockwise from up: 90 is right, 180 down, 270
  // left. At 1490 ms the walker has gone 59.6 of 60 pixels and stands at x 100.4, which already
  // reads as 100, yet the walk has not ended.
  const Expect table[] = {
      {250, 110, 100, 90},   {500, 120, 100, 90},   {750, 120, 110, 180},
      {1000, 120, 120, 180}, {1250, 110, 120, 270}, {1490, 100, 120, 270},
  };
  for (const Expect& e : table) {
    f.c.Advance(e.at);
    EXPECT_EQ(f.c.GetLeft(m), e.left) << "at " << e.at;
    EXPECT_EQ(f.c.GetTop(m), e.top) << "at " << e.at;
    EXPECT_DOUBLE_EQ(f.c.GetAngle(m), e.angle) << "at " << e.at;
    EXPECT_TRUE(f.rec.Of("move").empty()) << "at " << e.at;
  }
  f.c.Advance(1500);
  EXPECT_EQ(f.c.GetLeft(m), 100);
  EXPECT_EQ(f.c.GetTop(m), 120);
  EXPECT_DOUBLE_EQ(DrawX(f.c, m), 100.0);  // exact at the waypoint
  EXPECT_DOUBLE_EQ(DrawY(f.c, m), 120.0);
  ASSERT_EQ(f.rec.Of("move").size(), 1u);
  EXPECT_EQ(f.rec.Of("move")[0], (Ev{"move", 1500, m}));
  EXPECT_FALSE(f.c.IsMoving(m));
  EXPECT_DOUBLE_EQ(f.c.GetAngle(m), 270);  // facing is kept after the walk
  // A long stretch of time after the end must not raise the event a second time.
  f.c.Advance(5000);
  EXPECT_EQ(f.rec.Of("move").size(), 1u);
  // -1 means that nothing is scheduled; a finished walk leaves no wake-up behind.
  EXPECT_EQ(f.c.NextWakeMs(), -1);
}

TEST(CanvasPath, FirstWaypointSnapsToTheCellAndFacesUp) {
  Fixture f;
  const ObjectId m = f.Make(f.male, 100, 103);
  // Snap up by 3 to (100, 100), then a cell up. Speed 100: 1 px per step.
  Walk(f.c, m, 100, Path({{0, -3}, {0, -23}}));
  // Three steps of 1 pixel bring the top from 103 to 100, the first waypoint. Passing it raises no
  // event, since only the last waypoint ends a walk.
  f.c.Advance(30);
  EXPECT_EQ(f.c.GetTop(m), 100);
  EXPECT_DOUBLE_EQ(f.c.GetAngle(m), 0);
  // After 22 steps the top is 103 - 22 = 81. The whole way is 23 pixels, so the end comes at 230
  // ms.
  f.c.Advance(220);
  EXPECT_EQ(f.c.GetTop(m), 81);
  f.c.Advance(230);
  EXPECT_EQ(f.c.GetTop(m), 80);
  EXPECT_EQ(f.rec.Of("move"), (std::vector<Ev>{{"move", 230, m}}));
}

TEST(CanvasPath, LeftoverDistanceCarriesAcrossWaypointsAndPositionsAreFractional) {
  Fixture f;
  const ObjectId m = f.Make(f.male, 0, 0);
  // Speed 150: 1.5 px per step. First step: 1 px right to the waypoint, then 0.5 px down.
  Walk(f.c, m, 150, Path({{1, 0}, {1, 10}}));
  // One step crosses the waypoint: 1 pixel uses up part of the 1.5, and the remaining 0.5 is spent
  // on the next segment at once instead of being lost.
  f.c.Advance(10);
  EXPECT_DOUBLE_EQ(DrawX(f.c, m), 1.0);
  EXPECT_DOUBLE_EQ(DrawY(f.c, m), 0.5);
  EXPECT_EQ(f.c.GetTop(m), 1);  // 0.5 rounds to nearest, up
  // The angle is that of the segment being walked now, downwards, not of the one that began the
  // step.
  EXPECT_DOUBLE_EQ(f.c.GetAngle(m), 180);
  f.c.Advance(70);  // 0.5 + 6 * 1.5 = 9.5
  EXPECT_DOUBLE_EQ(DrawY(f.c, m), 9.5);
  EXPECT_TRUE(f.rec.Of("move").empty());
  // Only 0.5 pixel is left for a step of 1.5. The walker stops on the last waypoint and does not
  // run past it.
  f.c.Advance(80);
  EXPECT_DOUBLE_EQ(DrawY(f.c, m), 10.0);
  EXPECT_EQ(f.rec.Of("move").size(), 1u);
}

TEST(CanvasPath, DiagonalSegmentFacesItsDirection) {
  Fixture f;
  const ObjectId m = f.Make(f.male, 100, 100);
  Walk(f.c, m, 100, Path({{10, 10}}));
  f.c.Advance(10);
  EXPECT_NEAR(f.c.GetAngle(m), 135, 1e-9);
}

TEST(CanvasPath, MoveEndedIsNeverRaisedInsideMoveAlongPathOrStopMoving) {
  Fixture f;
  const ObjectId a = f.Make(f.male, 0, 0);
  const ObjectId b = f.Make(f.male, 100, 0);
  const ObjectId c = f.Make(f.male, 200, 0);
  Walk(f.c, a, 40, {});              // empty path
  Walk(f.c, b, 40, Path({{0, 0}}));  // a waypoint equal to the position
  Walk(f.c, c, 40, Path({{100, 0}}));
  f.c.StopMoving(c);
  f.c.StopMoving(c);  // once, however often
  EXPECT_TRUE(f.rec.log.empty());
  // Ends requested now are held back until the next 10 ms step, so the canvas has to be woken then
  // even though nothing will move.
  EXPECT_EQ(f.c.NextWakeMs(), 10);
  f.c.Advance(9);
  EXPECT_TRUE(f.rec.log.empty());
  f.c.Advance(10);
  // b is older than c but comes after it: the empty path and the stopped walk report ahead of a
  // walk that reaches its last waypoint in the step.
  EXPECT_EQ(f.rec.log, (std::vector<Ev>{{"move", 10, a}, {"move", 10, c}, {"move", 10, b}}));
  EXPECT_EQ(f.c.GetLeft(c), 200);  // stopped before it took a step
  f.c.Advance(1000);
  EXPECT_EQ(f.rec.log.size(), 3u);
}

TEST(CanvasPath, StopMovingOnAStandingObjectStillReportsOnce) {
  Fixture f;
  const ObjectId a = f.Make(f.male, 0, 0);
  // 1003 lies between two steps. The event comes at 1010 and not at 1013, because steps fall on
  // multiples of 10 of the canvas time and are not counted from the call.
  f.c.Advance(1003);
  f.c.StopMoving(a);
  f.c.Advance(2000);
  EXPECT_EQ(f.rec.log, (std::vector<Ev>{{"move", 1010, a}}));
}

TEST(CanvasPath, StopMovingMidWalkEndsTheWalkThere) {
  Fixture f;
  const ObjectId a = f.Make(f.male, 0, 0);
  Walk(f.c, a, 100, Path({{100, 0}}));
  // 20 steps of 1 pixel. The stop at 200 keeps the walker at 20, and its event follows with the
  // next step, at 210.
  f.c.Advance(200);
  f.c.StopMoving(a);
  EXPECT_FALSE(f.c.IsMoving(a));
  f.c.Advance(1000);
  EXPECT_EQ(f.c.GetLeft(a), 20);
  EXPECT_EQ(f.rec.log, (std::vector<Ev>{{"move", 210, a}}));
}

TEST(CanvasPath, ANewPathReplacesAWalkWithoutAnEvent) {
  Fixture f;
  const ObjectId a = f.Make(f.male, 0, 0);
  Walk(f.c, a, 100, Path({{100, 0}}));
  f.c.Advance(200);                    // at 20
  Walk(f.c, a, 100, Path({{0, 10}}));  // relative to (20, 0)
  // The second walk starts at 200 and takes 10 steps, so the single event comes at 300. The
  // replaced walk would have ended at 1000 and reports nothing.
  f.c.Advance(400);
  EXPECT_EQ(f.c.GetLeft(a), 20);
  EXPECT_EQ(f.c.GetTop(a), 10);
  EXPECT_EQ(f.rec.log, (std::vector<Ev>{{"move", 300, a}}));
}

TEST(CanvasPath, AHandlerThatKeepsGivingAnEmptyPathGetsOneEventPerStep) {
  Fixture f;
  const ObjectId a = f.Make(f.male, 0, 0);
  // The handler starts a walk that is over as soon as it begins. Were its end raised at once, the
  // handler would call itself without end; held back to the next step, it gives one event every 10
  // ms.
  f.rec.on_move = [&](ObjectId obj) { Walk(f.c, obj, 40, Path({{0, 0}})); };
  Walk(f.c, a, 40, {});
  f.c.Advance(100);
  ASSERT_EQ(f.rec.log.size(), 10u);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(f.rec.log[i].at, static_cast<std::int64_t>(10 * (i + 1)));
}

// --- rotations ----------------------------------------------------------------------------------

TEST(CanvasRotation, EndsAfterItsDurationAndTurnsInSteps) {
  Fixture f;
  const ObjectId a = f.Make(f.young, 0, 0);
  // Turns by 90 degrees every 70 ms and ends 1500 ms after the call.
  f.c.StartRotation(a, 90, 70, 0, 1500);
  EXPECT_TRUE(f.c.IsRotating(a));
  f.c.Advance(69);
  EXPECT_DOUBLE_EQ(f.c.GetAngle(a), 0);
  f.c.Advance(70);
  EXPECT_DOUBLE_EQ(f.c.GetAngle(a), 90);
  f.c.Advance(140);
  EXPECT_DOUBLE_EQ(f.c.GetAngle(a), 180);
  f.c.Advance(1499);
  EXPECT_TRUE(f.rec.log.empty());
  f.c.Advance(1500);
  EXPECT_EQ(f.rec.log, (std::vector<Ev>{{"rot", 1500, a}}));
  EXPECT_FALSE(f.c.IsRotating(a));
  // 1500 / 70 gives 21 full steps; 21 * 90 = 1890, which is 90 after five full turns.
  EXPECT_DOUBLE_EQ(f.c.GetAngle(a), 90);  // 21 steps of 90, kept after the end
  f.c.Advance(5000);
  EXPECT_DOUBLE_EQ(f.c.GetAngle(a), 90);
  EXPECT_EQ(f.rec.log.size(), 1u);
}

TEST(CanvasRotation, ANewRotationReplacesTheOldOne) {
  Fixture f;
  const ObjectId a = f.Make(f.male, 0, 0);
  // The first turn would come after 50000 ms, long after the end at 3000. Such a rotation turns
  // nothing and serves as a plain pause that reports its end.
  f.c.StartRotation(a, 1, 50000, 0, 3000);
  f.c.Advance(1000);
  f.c.StartRotation(a, 1, 50000, 0, 500);
  // Runs past 3000, when the first rotation would have ended, to show that only the second one
  // reports, at 1000 + 500.
  f.c.Advance(10000);
  EXPECT_EQ(f.rec.log, (std::vector<Ev>{{"rot", 1500, a}}));
}

TEST(CanvasRotation, TheNextWalkFacesItsDirectionAgain) {
  Fixture f;
  const ObjectId a = f.Make(f.male, 0, 0);
  f.c.StartRotation(a, 45, 10, 0, 10);
  f.c.Advance(10);
  EXPECT_DOUBLE_EQ(f.c.GetAngle(a), 45);
  Walk(f.c, a, 100, Path({{0, 20}}));
  f.c.Advance(20);
  EXPECT_DOUBLE_EQ(f.c.GetAngle(a), 180);
}

// --- animations and timed removal ---------------------------------------------------------------

TEST(CanvasAnimation, BombFuseCountsDownAndRemovesItselfAt5000) {
  Fixture f;
  // Starts the clock off zero, so that the fuse is seen to count from the call to StartFuse and
  // not from time 0.
  f.c.Advance(100);
  const ObjectId b = f.Make(f.bomb, 40, 40);
  f.c.PrepareObject(b);
  // 1000 is the time per frame, and the true asks for removal after the last frame: 100 + 5 * 1000
  // = 5100.
  f.c.StartFuse(b, 1, true, 1000, 0);
  bool checked = false;
  // Inside the handler the bomb has to be complete still: counted, on its last frame and at its
  // place.
  f.rec.on_destroying = [&](ObjectId obj) {
    EXPECT_EQ(obj, b);
    EXPECT_TRUE(f.c.ObjectExists(b));
    EXPECT_EQ(f.c.ObjectCount(), 1);
    EXPECT_EQ(f.c.GetFrame(b), 4);
    EXPECT_EQ(f.c.GetLeft(b), 40);
    // Without this flag the test would pass even if the handler, with the checks in it, were not
    // called.
    checked = true;
  };
  const std::pair<std::int64_t, int> frames[] = {{1099, 0}, {1100, 1}, {2100, 2},
                                                 {3100, 3}, {4100, 4}, {5099, 4}};
  for (const auto& [at, frame] : frames) {
    f.c.Advance(at);
    EXPECT_EQ(f.c.GetFrame(b), frame) << "at " << at;
  }
  EXPECT_TRUE(f.c.ObjectExists(b));
  EXPECT_EQ(f.c.NextWakeMs(), 5100);
  f.c.Advance(5100);
  EXPECT_TRUE(checked);
  EXPECT_FALSE(f.c.ObjectExists(b));
  EXPECT_EQ(f.c.ObjectCount(), 0);
  EXPECT_EQ(f.rec.log, (std::vector<Ev>{{"destroying", 5100, b}}));
}

TEST(CanvasAnimation, PrepareObjectStopsOnTheFirstFrame) {
  Fixture f;
  const ObjectId b = f.Make(f.bomb, 0, 0);
  f.c.StartFuse(b, 1, true, 100, 0);
  f.c.Advance(250);
  EXPECT_EQ(f.c.GetFrame(b), 2);
  // Besides going back to frame 0, this cancels the running fuse together with the removal it
  // would have ended in at 500 ms.
  f.c.PrepareObject(b);
  EXPECT_EQ(f.c.GetFrame(b), 0);
  f.c.Advance(10000);
  EXPECT_TRUE(f.c.ObjectExists(b));
  EXPECT_EQ(f.c.GetFrame(b), 0);
}

TEST(CanvasAnimation, FuseWithoutRemovalStaysOnTheLastFrame) {
  Fixture f;
  const ObjectId b = f.Make(f.bomb, 0, 0);
  // With false the fuse reaches frame 4 and stays there; the bomb remains and nothing more is
  // scheduled for it.
  f.c.StartFuse(b, 1, false, 100, 0);
  f.c.Advance(10000);
  EXPECT_TRUE(f.c.ObjectExists(b));
  EXPECT_EQ(f.c.GetFrame(b), 4);
  EXPECT_EQ(f.c.NextWakeMs(), -1);
}

TEST(CanvasAnimation, PlayOnceSparkRemovesItselfAfterItsEightFrames) {
  // At the built-in frame time, and at one set for the canvas (a spark made before the change keeps
  // the time it was made with).
  for (const int frame_ms : {CANVAS_PLAY_ONCE_FRAME_MS, 200, 1}) {
    Fixture f;
    // Made before the frame time is changed, so it has to live 8 * CANVAS_PLAY_ONCE_FRAME_MS in
    // every round of the loop.
    const ObjectId before = f.Make(f.spark, 100, 100);
    f.c.SetPlayOnceFrameMs(frame_ms);
    EXPECT_EQ(f.c.PlayOnceFrameMs(), frame_ms);
    const ObjectId s = f.Make(f.spark, 0, 0);
    EXPECT_EQ(f.c.GetLayer(s), 4);
    f.c.Advance(frame_ms - 1);
    EXPECT_EQ(f.c.GetFrame(s), 0);
    f.c.Advance(frame_ms);
    EXPECT_EQ(f.c.GetFrame(s), 1);
    f.c.Advance(8 * frame_ms - 1);
    EXPECT_EQ(f.c.GetFrame(s), 7);
    f.c.Advance(8 * frame_ms);
    EXPECT_FALSE(f.c.ObjectExists(s)) << frame_ms;
    // With a frame time of 200 the clock already stands at 1600, past this point. The call then
    // does nothing, and the older spark is gone already.
    f.c.Advance(8 * CANVAS_PLAY_ONCE_FRAME_MS);
    EXPECT_FALSE(f.c.ObjectExists(before));
    const std::int64_t gone = 8 * CANVAS_PLAY_ONCE_FRAME_MS;
    // Both removals are looked up rather than compared in order, because which spark goes first
    // depends on the frame time: the new one at 1 ms, the older one at 200 ms.
    EXPECT_NE(std::find(f.rec.log.begin(), f.rec.log.end(), Ev{"destroying", 8 * frame_ms, s}), f.rec.log.end());
    EXPECT_NE(std::find(f.rec.log.begin(), f.rec.log.end(), Ev{"destroying", gone, before}), f.rec.log.end());
    EXPECT_EQ(f.rec.log.size(), 2u);
  }
  Fixture f;
  f.c.SetPlayOnceFrameMs(0);
  EXPECT_EQ(f.c.PlayOnceFrameMs(), 1) << "a frame lasts a millisecond at least";
}

TEST(CanvasAnimation, DestroyAfterRemovesLaterAndASecondCallReplacesTheFirst) {
  Fixture f;
  const ObjectId a = f.Make(f.button, 0, 0);
  const ObjectId b = f.Make(f.button, 0, 0);
  f.c.DestroyAfter(a, 2000);
  f.c.DestroyAfter(b, 1000);
  f.c.Advance(500);
  // The removal now falls at 500 + 2000 = 2500, and the one set for 1000 must not happen.
  f.c.DestroyAfter(b, 2000);
  f.c.Advance(1999);
  EXPECT_TRUE(f.c.ObjectExists(a));
  f.c.Advance(2000);
  EXPECT_FALSE(f.c.ObjectExists(a));
  EXPECT_TRUE(f.c.ObjectExists(b));
  f.c.Advance(3000);
  EXPECT_FALSE(f.c.ObjectExists(b));
  EXPECT_EQ(f.rec.log, (std::vector<Ev>{{"destroying", 2000, a}, {"destroying", 2500, b}}));
}

TEST(CanvasAnimation, TimersDueAtTheSameMsFireInCreationOrder) {
  Fixture f;
  const ObjectId a = f.Make(f.button, 0, 0);
  const ObjectId b = f.Make(f.male, 0, 0);
  const ObjectId c = f.Make(f.button, 0, 0);
  // Armed in the order c, b, a, yet expected as a, b, c: for timers due at the same millisecond
  // the age of the object counts, not the order of the calls, and removals and rotations share
  // that one order.
  f.c.DestroyAfter(c, 300);
  f.c.StartRotation(b, 1, 50000, 0, 300);
  f.c.DestroyAfter(a, 300);
  f.c.Advance(1000);
  EXPECT_EQ(f.rec.log, (std::vector<Ev>{{"destroying", 300, a}, {"rot", 300, b}, {"destroying", 300, c}}));
}

// Timers re-armed over and over, far in the future, leave the old times behind: none of those may
// fire, and the last time set still fires exactly, among timers of other objects.
TEST(CanvasAnimation, TimersArmedAgainAndAgainFireOnlyAtTheirLastTime) {
  Fixture f;
  const ObjectId a = f.Make(f.button, 0, 0);
  const ObjectId b = f.Make(f.male, 0, 0);
  const ObjectId c = f.Make(f.button, 0, 0);
  f.c.DestroyAfter(c, 7777);
  for (int i = 0; i < 5000; ++i) {
    f.c.DestroyAfter(a, 100000 + i);
    f.c.StartRotation(b, 1, 50000, 0, 90000 - i);  // a rest, replaced before it ends
    // 5000 rounds divided by 50 move the clock by 100 ms in total. Timers are thus armed again at
    // changing times, all of them well before c is due.
    if (i % 50 == 0) f.c.Advance(f.c.NowMs() + 1);
  }
  const std::int64_t armed_at = f.c.NowMs();
  // The current timers of a and b are still far beyond 80000, so c comes next.
  EXPECT_EQ(f.c.NextWakeMs(), 7777);
  // Brings both timers forward by a great deal. At armed_at = 100 they are due at 120, ahead of c,
  // while thousands of replaced times lie behind them.
  f.c.DestroyAfter(a, 20);
  f.c.StartRotation(b, 1, 50000, 0, 20);
  EXPECT_EQ(f.c.NextWakeMs(), armed_at + 20);
  // Goes beyond the latest time that was ever set, about 105000, so a replaced timer that still
  // fired would show up in the log.
  f.c.Advance(400000);
  EXPECT_EQ(f.rec.log, (std::vector<Ev>{{"destroying", armed_at + 20, a},
                                        {"rot", armed_at + 20, b},
                                        {"destroying", 7777, c}}));
  EXPECT_EQ(f.c.NextWakeMs(), -1);
}

// --- meetings -----------------------------------------------------------------------------------

TEST(CanvasMeeting, OneReportPerMeetingLowerKindFirst) {
  Fixture f;
  const ObjectId fem = f.Make(f.female, 100, 100);  // the lower id, but the higher kind
  const ObjectId mal = f.Make(f.male, 40, 100);
  // 1 px per step to the right. Rectangles share a pixel once mal's right edge (left + 19 -
  // inset) reaches fem's left edge + inset: left = 81 + 2 * inset, at step 41 + 2 * inset.
  Walk(f.c, mal, 100, Path({{120, 0}, {0, 0}}));
  // With an inset of 0 that is step 41, at 410 ms: left 81, right edge 100. Each pixel of inset
  // adds two steps, one for either rectangle.
  const std::int64_t meet = 10 * (41 + 2 * CANVAS_MEETING_INSET);
  f.c.Advance(meet - 10);
  EXPECT_TRUE(f.rec.Of("coll").empty());
  f.c.Advance(meet);
  EXPECT_EQ(f.rec.Of("coll"), (std::vector<Ev>{{"coll", meet, mal, fem}}));
  // Through it and out at left 120 - 2 * inset... then back: a second meeting on the way back.
  f.c.Advance(1600);
  // At 1600 the walker has turned at 160 and is back at 120, just before it would touch the female
  // again.
  EXPECT_EQ(f.rec.Of("coll").size(), 1u);  // none while overlapping, none after separating
  // By now the male is back at its start, so the second crossing is complete and has to have been
  // reported exactly once.
  f.c.Advance(2400);
  const auto colls = f.rec.Of("coll");
  ASSERT_EQ(colls.size(), 2u);
  EXPECT_EQ(colls[1].a, mal);
  EXPECT_EQ(colls[1].b, fem);
  // On the way back mal's left edge reaches fem's right edge (119) at left 119 - 2 * inset:
  // 160 - left steps after the turn at 1200.
  EXPECT_EQ(colls[1].at, 1200 + 10 * (160 - (119 - 2 * CANVAS_MEETING_INSET)));
}

TEST(CanvasMeeting, EqualKindsReportTheOlderFirstAndNonCollidablesNever) {
  Fixture f;
  const ObjectId a = f.Make(f.male, 100, 100);
  const ObjectId b = f.Make(f.male, 60, 100);
  f.Make(f.button, 60, 100);  // not collidable: meets nothing
  Walk(f.c, b, 100, Path({{40, 0}}));
  f.c.Advance(1000);
  const auto colls = f.rec.Of("coll");
  ASSERT_EQ(colls.size(), 1u);
  // b is the one that moves, but a was made first. Between equal kinds the age decides, not which
  // of them walked into the other.
  EXPECT_EQ(colls[0].a, a);
  EXPECT_EQ(colls[0].b, b);
}

TEST(CanvasMeeting, TouchingEdgesDoNotMeet) {
  Fixture f;
  f.Make(f.male, 100, 100);
  const ObjectId b = f.Make(f.female, 60, 100);
  Walk(f.c, b, 100, Path({{20 - 2 * CANVAS_MEETING_INSET, 0}}));  // ends touching: right edge 99
  f.c.Advance(1000);
  EXPECT_TRUE(f.rec.Of("coll").empty());
}

TEST(CanvasMeeting, AnObjectBornOverlappingMeetsAtTheNextStep) {
  Fixture f;
  const ObjectId a = f.Make(f.female, 100, 100);
  // Makes b appear between two steps, at 3 ms. The overlap is there at once, but it is only looked
  // for, and reported, at 10.
  f.c.Advance(3);
  const ObjectId b = f.Make(f.male, 105, 105);
  EXPECT_EQ(f.c.NextWakeMs(), 10);
  f.c.Advance(100);
  EXPECT_EQ(f.rec.Of("coll"), (std::vector<Ev>{{"coll", 10, b, a}}));
  EXPECT_EQ(f.c.NextWakeMs(), -1);  // nothing moves: no more tests needed
}

TEST(CanvasMeeting, ObjectsMadeLaterMeetToo) {
  Fixture f;
  const ObjectId a = f.Make(f.female, 0, 0);
  const ObjectId b = f.Make(f.male, 100, 0);
  Walk(f.c, b, 100, Path({{0, 100}}));
  f.c.Advance(500);
  // Made after the canvas has already run for 500 ms, so the meeting test has to take in objects
  // that were not there when it began.
  const ObjectId c = f.Make(f.male, 300, 300);  // far from everything
  f.c.Advance(600);
  Walk(f.c, c, 100, Path({{-300, 0}, {-300, -300}}));
  f.c.Advance(10000);
  const auto colls = f.rec.Of("coll");
  ASSERT_EQ(colls.size(), 1u);
  EXPECT_EQ(colls[0].a, c);
  EXPECT_EQ(colls[0].b, a);
  // Down the column x = 0 from y = 300: c's top reaches a's bottom edge (19) at top 19.
  EXPECT_EQ(colls[0].at, 600 + 10 * (300 + (300 - 19 + 2 * CANVAS_MEETING_INSET)));
}

TEST(CanvasMeeting, ManyPairsInOneStepComeInPairOrder) {
  Fixture f;
  const ObjectId y1 = f.Make(f.young, 0, 0);
  const ObjectId y2 = f.Make(f.young, 200, 0);
  const ObjectId m = f.Make(f.male, 5, 5);
  const ObjectId fe = f.Make(f.female, 205, 5);
  const ObjectId y3 = f.Make(f.young, 10, 10);
  f.c.Advance(10);
  // Pairs are ordered by the age of the older object, then of the younger: (y1, m), (y1, y3), (y2,
  // fe), (m, y3). Kinds have no say in that order; they only decide which of the two is named
  // first, so the first pair reads m, y1.
  EXPECT_EQ(f.rec.Of("coll"),
            (std::vector<Ev>{
                {"coll", 10, m, y1}, {"coll", 10, y1, y3}, {"coll", 10, fe, y2}, {"coll", 10, m, y3}}));
}

// --- rectangles, drawing, properties ------------------------------------------------------------

TEST(CanvasHitsRect, SharingAPixelVersusTouching) {
  Fixture f;
  const ObjectId a = f.Make(f.male, 100, 100);  // pixels 100..119 both ways
  struct Case {
    int l, t, w, h;
    bool hit;
  };
  // The object covers pixels 100 to 119. A rectangle from 120 on only touches it, while one that
  // starts at 119 shares a column. A rectangle of width 0 hits nothing, even in the middle of the
  // object.
  const Case table[] = {
      {120, 100, 20, 20, false},                             // touches on the right
      {119, 100, 20, 20, true},                              // shares the column 119
      {80, 100, 20, 20, false},                              // touches on the left (80..99)
      {81, 100, 20, 20, true},   {100, 120, 20, 20, false},  // touches below
      {100, 119, 20, 20, true},  {100, 80, 20, 20, false},   // touches above
      {100, 81, 20, 20, true},   {119, 119, 1, 1, true},     // the corner pixel
      {120, 120, 1, 1, false},   {78, 78, 64, 64, true},     // a spark covering it
      {0, 0, 640, 640, true},    {110, 110, 0, 5, false},    // empty rectangle
  };
  for (const Case& c : table) {
    EXPECT_EQ(f.c.HitsRect(a, c.l, c.t, c.w, c.h), c.hit) << c.l << "," << c.t << " " << c.w << "x" << c.h;
  }
}

TEST(CanvasDraw, LayerThenCreationOrder) {
  Fixture f;
  const ObjectId t0 = f.Make(f.terrain, 0, 0);
  const ObjectId m = f.Make(f.male, 0, 0);
  const ObjectId t3 = f.Make(f.terrain, 0, 0);
  const ObjectId s = f.Make(f.spark, 0, 0);
  const ObjectId t1 = f.Make(f.terrain, 0, 0);
  const ObjectId hidden = f.c.CreateObject(f.male, 0, 0, false);
  const ObjectId m2 = f.Make(f.male, 0, 0);
  // The layers are set out of step with the ages: t1 is made after the spark but belongs near the
  // bottom. Mice stay on the default layer 2, between t1 and t3.
  f.c.SetLayer(t0, 0);
  f.c.SetLayer(t1, 1);
  f.c.SetLayer(t3, 3);
  std::vector<ObjectId> ids;
  for (const DrawItem& d : f.c.DrawList()) ids.push_back(d.id);
  EXPECT_EQ(ids, (std::vector<ObjectId>{t0, t1, m, m2, t3, s}));
  f.c.SetVisible(hidden, true);
  ids.clear();
  for (const DrawItem& d : f.c.DrawList()) ids.push_back(d.id);
  // Once shown, the object stands between m and m2, the place its creation gave it, and not at the
  // end of its layer.
  EXPECT_EQ(ids, (std::vector<ObjectId>{t0, t1, m, hidden, m2, t3, s}));
}

TEST(CanvasDraw, ItemsCarryPictureFrameAngleAndTemplate) {
  Fixture f;
  const ObjectId t = f.Make(f.terrain, 0, 0);
  const std::uint64_t rev = f.c.Revision();
  f.c.SetPicture(t, Bytes{1, 2, 3}, RGB_MAGENTA);
  // Changing a picture changes what is drawn, so the revision has to grow for a redraw to be
  // noticed.
  EXPECT_GT(f.c.Revision(), rev);
  const ObjectId b = f.Make(f.bomb, 20, 40);
  f.c.StartFuse(b, 1, true, 100, 0);
  f.c.Advance(100);
  const auto items = f.c.DrawList();
  ASSERT_EQ(items.size(), 2u);
  ASSERT_NE(items[0].picture, nullptr);
  EXPECT_EQ(items[0].picture->bytes, (Bytes{1, 2, 3}));
  EXPECT_EQ(items[0].picture->transparent, RGB_MAGENTA);
  EXPECT_EQ(items[0].tmpl, f.terrain);
  // An object without a picture of its own has a null pointer here; its template and frame say
  // what to draw.
  EXPECT_EQ(items[1].picture, nullptr);
  EXPECT_EQ(items[1].frame, 1);
  EXPECT_EQ(items[1].x, 20);
  EXPECT_EQ(items[1].y, 40);
  EXPECT_EQ(items[1].width, 20);
  const std::uint64_t serial = items[0].picture->serial;
  f.c.SetPicture(t, Bytes{1, 2, 3}, RGB_MAGENTA);
  // Setting the same bytes again still gives a new serial, so the serial tells one call of
  // SetPicture from another and does not compare contents.
  EXPECT_NE(f.c.DrawList()[0].picture->serial, serial);
}

TEST(CanvasObjects, TemplatesAreCopiedAtCreationAndPlayTheirSound) {
  Fixture f;
  RecordingSink sink;
  f.c.SetSoundSink(&sink);
  EXPECT_EQ(f.c.TemplateCount(), 7);
  EXPECT_EQ(f.c.Template(99), nullptr);
  // An unknown template makes no object and returns 0, an id that no object has.
  EXPECT_EQ(f.c.CreateObject(99, 0, 0, true), 0u);
  f.c.MutableTemplate(f.male)->kind = 11;
  const ObjectId a = f.Make(f.male, 3, 4);
  // Changing the template now must not reach a, which took its kind and width when it was created.
  // Only b, made afterwards, shows 12 and 30.
  f.c.MutableTemplate(f.male)->kind = 12;
  f.c.MutableTemplate(f.male)->width = 30;
  const ObjectId b = f.Make(f.male, 3, 4);
  EXPECT_EQ(f.c.GetKind(a), 11);
  EXPECT_EQ(f.c.GetWidth(a), 20);
  EXPECT_EQ(f.c.GetKind(b), 12);
  EXPECT_EQ(f.c.GetWidth(b), 30);
  EXPECT_EQ(f.c.GetHeight(b), 20);
  EXPECT_EQ(f.c.GetTemplate(b), f.male);
  // The male template has no sound, so creating males does not call the sink. The spark does once
  // its template has been given one.
  EXPECT_TRUE(sink.played.empty());
  f.c.MutableTemplate(f.spark)->sound = Bytes{'R', 'I', 'F', 'F'};
  f.Make(f.spark, 0, 0);
  EXPECT_EQ(sink.played, (std::vector<TemplateId>{f.spark}));
}

TEST(CanvasObjects, CreationOrderAndIdsNeverReused) {
  Fixture f;
  const ObjectId a = f.Make(f.male, 0, 0);
  const ObjectId b = f.Make(f.male, 0, 0);
  const ObjectId c = f.Make(f.male, 0, 0);
  // Ids start at 1, which keeps 0 free to mean no object.
  EXPECT_EQ(a, 1u);
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  const ObjectId young = f.Make(f.young, 0, 0);
  EXPECT_EQ(f.c.CountOfKind(KIND_M), 3);
  EXPECT_EQ(f.c.CountOfKind(KIND_Y), 1);
  EXPECT_EQ(f.c.CountOfKind(KIND_F), 0);
  f.c.DestroyObject(young);
  f.c.DestroyObject(b);
  EXPECT_EQ(f.c.CountOfKind(KIND_M), 2);
  EXPECT_EQ(f.c.CountOfKind(KIND_Y), 0);
  EXPECT_EQ(f.c.ObjectCount(), 2);
  // Indexes close up after a removal: c moves from 2 to 1 when b goes. Ids stay as they are, so an
  // id may be kept but an index may not.
  EXPECT_EQ(f.c.ObjectAt(0), a);
  EXPECT_EQ(f.c.ObjectAt(1), c);
  EXPECT_EQ(f.c.ObjectAt(2), 0u);
  EXPECT_EQ(f.c.ObjectAt(-1), 0u);
  f.c.DestroyAllObjects();
  EXPECT_EQ(f.c.ObjectCount(), 0);
  EXPECT_EQ(f.c.CountOfKind(KIND_M), 0);
  const ObjectId d = f.Make(f.male, 0, 0);
  // Numbering goes on after the canvas has been cleared, so an id kept from the last screen cannot
  // come to mean an object of the next one.
  EXPECT_GT(d, c);
  EXPECT_FALSE(f.c.ObjectExists(a));
  EXPECT_FALSE(f.c.ObjectExists(b));
  EXPECT_TRUE(f.c.ObjectExists(d));
}

TEST(CanvasObjects, EveryOperationOnAStaleIdDoesNothing) {
  Fixture f;
  const ObjectId live = f.Make(f.male, 0, 0);
  const ObjectId gone = f.Make(f.bomb, 5, 6);
  f.c.SetObjectText(gone, "x");
  f.c.DestroyObject(gone);
  f.c.Advance(10);  // the live object's first meeting test
  f.rec.log.clear();
  const std::uint64_t rev = f.c.Revision();
  // Three ways for an id to be stale: its object was removed, it is the 0 for no object, or it was
  // not given out yet.
  for (const ObjectId id : {gone, ObjectId{0}, ObjectId{12345}}) {
    f.c.DestroyObject(id);
    f.c.DestroyAfter(id, 10);
    f.c.SetObjectText(id, "y");
    f.c.SetPicture(id, Bytes{1}, RGB_NONE);
    f.c.SetLayer(id, 7);
    f.c.SetVisible(id, false);
    f.c.SetObjectOption(id, 20);
    Walk(f.c, id, 40, Path({{20, 0}}));
    Walk(f.c, id, 40, {});
    f.c.StopMoving(id);
    f.c.StartRotation(id, 90, 70, 0, 100);
    f.c.PrepareObject(id);
    f.c.StartFuse(id, 1, true, 10, 0);
    EXPECT_FALSE(f.c.ObjectExists(id));
    EXPECT_EQ(f.c.GetKind(id), 0);
    EXPECT_EQ(f.c.GetLeft(id), 0);
    EXPECT_EQ(f.c.GetTop(id), 0);
    EXPECT_EQ(f.c.GetWidth(id), 0);
    EXPECT_EQ(f.c.GetHeight(id), 0);
    // The template reads -1 for a missing object, while the other numbers read 0.
    EXPECT_EQ(f.c.GetTemplate(id), -1);
    EXPECT_EQ(f.c.GetObjectText(id), "");
    EXPECT_EQ(f.c.GetLayer(id), 0);
    EXPECT_FALSE(f.c.IsVisible(id));
    EXPECT_FALSE(f.c.HasObjectOption(id, 20));
    EXPECT_FALSE(f.c.IsMoving(id));
    EXPECT_FALSE(f.c.IsRotating(id));
    EXPECT_EQ(f.c.GetAngle(id), 0);
    EXPECT_EQ(f.c.GetFrame(id), 0);
    EXPECT_FALSE(f.c.HitsRect(id, 0, 0, 640, 640));
  }
  // Not one of the calls above may count as a change, or the picture would be drawn again for
  // nothing.
  EXPECT_EQ(f.c.Revision(), rev);
  // A walk, rotation, fuse or removal set on a stale id must not leave a timer behind either.
  EXPECT_EQ(f.c.NextWakeMs(), -1);
  f.c.Advance(1000);
  EXPECT_TRUE(f.rec.log.empty());
  EXPECT_EQ(f.c.ObjectCount(), 1);
  EXPECT_EQ(f.c.ObjectAt(0), live);
}

TEST(CanvasObjects, TextOptionsLayerVisibility) {
  Fixture f;
  const ObjectId a = f.Make(f.male, 0, 0);
  EXPECT_EQ(f.c.GetObjectText(a), "");
  f.c.SetObjectText(a, "正常:123");
  EXPECT_EQ(f.c.GetObjectText(a), "正常:123");
  EXPECT_FALSE(f.c.HasObjectOption(a, 20));
  f.c.SetObjectOption(a, 20);
  EXPECT_TRUE(f.c.HasObjectOption(a, 20));
  // The layer of an object whose template sets none.
  EXPECT_EQ(f.c.GetLayer(a), 2);
  EXPECT_TRUE(f.c.IsVisible(a));
  f.c.SetVisible(a, false);
  EXPECT_FALSE(f.c.IsVisible(a));
}

TEST(CanvasProperties, TagAndPointer) {
  SpriteCanvas c;
  EXPECT_EQ(c.Tag(), "");
  c.SetTag("死亡");
  EXPECT_EQ(c.Tag(), "死亡");
  // A new canvas starts with a pointer of one zero byte, not with an empty one.
  EXPECT_EQ(c.Pointer(), Bytes{0});
  const std::uint64_t r0 = c.PointerRevision();
  c.SetPointer(Bytes{14});
  EXPECT_EQ(c.Pointer(), Bytes{14});
  EXPECT_EQ(c.PointerRevision(), r0 + 1);
  // Equal bytes leave the revision alone, so setting the same pointer over and over makes no work
  // for whoever watches the revision.
  c.SetPointer(Bytes{14});  // no change
  EXPECT_EQ(c.PointerRevision(), r0 + 1);
  c.SetPointer(Bytes{0, 0, 2, 0});
  EXPECT_EQ(c.PointerRevision(), r0 + 2);
}

TEST(CanvasClock, NextWakeAndRevision) {
  Fixture f;
  EXPECT_EQ(f.c.NowMs(), 0);
  EXPECT_EQ(f.c.NextWakeMs(), -1);
  f.c.Advance(1234);
  EXPECT_EQ(f.c.NowMs(), 1234);
  f.c.Advance(1000);  // not later: nothing
  EXPECT_EQ(f.c.NowMs(), 1234);
  const ObjectId a = f.Make(f.button, 0, 0);
  f.c.DestroyAfter(a, 100);
  // 1234 + 100: removals are exact to the millisecond and need not fall on a 10 ms step.
  EXPECT_EQ(f.c.NextWakeMs(), 1334);
  const ObjectId m = f.Make(f.button, 0, 0);
  Walk(f.c, m, 40, Path({{0, 20}}));
  // The walk's next step, the first multiple of 10 after 1234, now comes before the removal at
  // 1334.
  EXPECT_EQ(f.c.NextWakeMs(), 1240);
  const std::uint64_t rev = f.c.Revision();
  f.c.Advance(1240);
  EXPECT_GT(f.c.Revision(), rev);
}

// --- input --------------------------------------------------------------------------------------

TEST(CanvasInput, PressGoesToTheTopmostObjectThatTakesPresses) {
  Fixture f;
  const ObjectId terrain = f.Make(f.terrain, 0, 0);
  f.c.SetLayer(terrain, 0);
  const ObjectId b1 = f.Make(f.button, 100, 100);
  const ObjectId b2 = f.Make(f.button, 120, 120);  // newer, same layer: on top where they overlap
  const ObjectId cover = f.Make(f.terrain, 0, 0);
  f.c.SetLayer(cover, 3);
  f.c.SetObjectOption(cover, 20);  // takes no presses
  // Newest of the three buttons and at the same place as b1, but hidden, so the press at (105,
  // 105) has to go past it to b1.
  const ObjectId hidden = f.c.CreateObject(f.button, 100, 100, false);
  (void)hidden;
  // The five presses: on both buttons, on b1 alone, on the last pixel of b1, which b2 covers too,
  // on bare terrain just below b1, and outside everything.
  f.c.PressLeft(125, 125);
  f.c.PressLeft(105, 105);
  f.c.PressLeft(139, 139);
  f.c.PressLeft(100, 145);
  f.c.PressLeft(700, 700);
  // The canvas event comes first for each press, whether or not an object takes it. The press at
  // (700, 700) hits nothing and gives that event alone.
  EXPECT_EQ(f.rec.log, (std::vector<Ev>{{"canvasdown", 0, 0, 0, 125, 125},
                                        {"objdown", 0, b2},
                                        {"canvasdown", 0, 0, 0, 105, 105},
                                        {"objdown", 0, b1},
                                        {"canvasdown", 0, 0, 0, 139, 139},
                                        {"objdown", 0, b2},
                                        {"canvasdown", 0, 0, 0, 100, 145},
                                        {"objdown", 0, terrain},
                                        {"canvasdown", 0, 0, 0, 700, 700}}));
}

TEST(CanvasInput, PointerAndWatchedKeyWithRepeat) {
  Fixture f;
  f.c.MovePointer(3, 4);
  f.c.KeyDown(27, false);  // not watched yet
  // 500 is the shortest time between reports while key 27 is held down.
  f.c.WatchKey(500, 27);
  f.c.KeyDown(65, false);  // not watched
  f.c.KeyDown(27, false);
  f.c.Advance(100);
  f.c.KeyDown(27, true);  // held: too soon
  f.c.Advance(499);
  f.c.KeyDown(27, true);
  f.c.Advance(500);
  f.c.KeyDown(27, true);  // 500 ms after the first report
  f.c.Advance(600);
  // Held, and only 100 ms after the report at 500, so nothing comes. The call below is a new press
  // at the same time, and that one gives the event at 600.
  f.c.KeyDown(27, true);
  f.c.KeyDown(27, false);  // a new press always reports
  EXPECT_EQ(
      f.rec.log,
      (std::vector<Ev>{
          {"pointer", 0, 0, 0, 3, 4}, {"key", 0, 0, 0, 27}, {"key", 500, 0, 0, 27}, {"key", 600, 0, 0, 27}}));
}

// --- destruction and re-entrancy ------------------------------------------------------------------

TEST(CanvasReentry, DestroyingRaisesTheEventFirstAndOnlyOnce) {
  Fixture f;
  const ObjectId a = f.Make(f.male, 0, 0);
  // Starting at -1 keeps a handler that did not run from looking like a count.
  int count_inside = -1;
  int males_inside = -1;
  f.rec.on_destroying = [&](ObjectId obj) {
    count_inside = f.c.ObjectCount();
    males_inside = f.c.CountOfKind(KIND_M);
    // Destroying the object again from its own handler must neither raise the event a second time
    // nor remove the object early, which the check below confirms.
    f.c.DestroyObject(obj);  // already under way: nothing
    f.c.DestroyObject(obj);
    EXPECT_TRUE(f.c.ObjectExists(obj));
  };
  f.c.DestroyObject(a);
  EXPECT_EQ(count_inside, 1);
  EXPECT_EQ(males_inside, 1);  // still counted while its removal is under way
  EXPECT_FALSE(f.c.ObjectExists(a));
  EXPECT_EQ(f.rec.log, (std::vector<Ev>{{"destroying", 0, a}}));
}

TEST(CanvasReentry, DestroyingOthersInsideOnObjectDestroyingNests) {
  Fixture f;
  // A blast: the spark destroys everything else, downwards by index, as the game's blast does.
  const ObjectId m1 = f.Make(f.male, 10, 10);
  const ObjectId m2 = f.Make(f.female, 30, 10);
  const ObjectId s = f.Make(f.spark, 0, 0);
  std::vector<ObjectId> marks;
  f.rec.on_destroying = [&](ObjectId obj) {
    if (obj == s) {
      // Counting downwards from a number taken beforehand lets the list change during the loop.
      // Marks made by the nested removals are added at the end, above i, and are not visited; a
      // removal at i only shifts entries that are already done.
      const int n = f.c.ObjectCount();
      for (int i = n - 1; i >= 0; --i) {
        const ObjectId e = f.c.ObjectAt(i);
        if (e == s || f.c.GetKind(e) == KIND_S) continue;
        if (f.c.HitsRect(e, f.c.GetLeft(s), f.c.GetTop(s), f.c.GetWidth(s), f.c.GetHeight(s))) {
          // The text marks the object as killed before it is destroyed. The nested call of this
          // same handler reads it and leaves a mark.
          f.c.SetObjectText(e, "死亡:0");
          f.c.DestroyObject(e);
        }
      }
    } else if (f.c.GetObjectText(obj) == "死亡:0") {
      const ObjectId mark = f.Make(f.button, f.c.GetLeft(obj), f.c.GetTop(obj));
      f.c.DestroyAfter(mark, 2000);
      marks.push_back(mark);
    }
  };
  f.c.Advance(960);
  // The spark goes after its eight frames. It is logged first because its own removal is still
  // under way while the others are destroyed inside it, and those follow from the highest index
  // down.
  EXPECT_EQ(f.rec.Of("destroying"),
            (std::vector<Ev>{{"destroying", 960, s}, {"destroying", 960, m2}, {"destroying", 960, m1}}));
  EXPECT_EQ(f.c.ObjectCount(), 2);
  f.c.Advance(3000);
  EXPECT_EQ(f.c.ObjectCount(), 0);
  // Spark, two mice and, 2000 ms after the blast, the two marks. A mark carries no text, so its
  // removal does not make another one.
  EXPECT_EQ(f.rec.Of("destroying").size(), 5u);
}

TEST(CanvasReentry, ClearingInsideOnObjectDestroyingOfTheObjectBeingDestroyed) {
  Fixture f;
  const ObjectId a = f.Make(f.male, 0, 0);
  const ObjectId b = f.Make(f.male, 0, 0);
  ObjectId made = 0;
  f.rec.on_destroying = [&](ObjectId) {
    f.c.DestroyAllObjects();
    made = f.Make(f.button, 1, 1);  // the next screen
  };
  // When the handler returns, the object whose removal was under way is already gone, and a new
  // one stands in the list. The call has to finish without touching that new object.
  f.c.DestroyObject(a);
  EXPECT_FALSE(f.c.ObjectExists(a));
  EXPECT_FALSE(f.c.ObjectExists(b));
  EXPECT_TRUE(f.c.ObjectExists(made));
  EXPECT_EQ(f.c.ObjectCount(), 1);
  // DestroyAllObjects removes without events, so neither b nor a second report of a appears.
  EXPECT_EQ(f.rec.log.size(), 1u);  // the clearing raised nothing
}

TEST(CanvasReentry, ClearingFromTheSoundSinkDuringCreation) {
  Fixture f;
  RecordingSink sink;
  f.c.SetSoundSink(&sink);
  f.c.MutableTemplate(f.spark)->sound = Bytes{1};
  f.Make(f.male, 0, 0);
  // The sink is called from within CreateObject, so the new spark is wiped out before its creator
  // has received the id.
  sink.action = [&](TemplateId) { f.c.DestroyAllObjects(); };
  const ObjectId s = f.Make(f.spark, 0, 0);
  // The id returned is a real one even though its object is gone. A caller has to ask ObjectExists
  // if a sound may clear the canvas.
  EXPECT_NE(s, 0u);
  EXPECT_FALSE(f.c.ObjectExists(s));
  EXPECT_EQ(f.c.ObjectCount(), 0);
  // Long enough for the spark's frames to run out: the cleared object must not leave its timed
  // removal behind.
  f.c.Advance(5000);
  EXPECT_TRUE(f.rec.log.empty());
}

TEST(CanvasReentry, ClearingInsideOnMoveEndedSilencesTheRestOfTheStep) {
  Fixture f;
  const ObjectId a = f.Make(f.male, 0, 0);
  const ObjectId b = f.Make(f.female, 100, 0);
  const ObjectId c = f.Make(f.young, 200, 0);
  const ObjectId bomb = f.Make(f.bomb, 300, 0);
  const ObjectId d = f.Make(f.male, 29, 0);  // will meet a in this same step
  for (const ObjectId id : {a, b, c}) Walk(f.c, id, 100, Path({{0, 10}}));
  Walk(f.c, d, 100, Path({{-10, 0}}));
  f.c.StartRotation(bomb, 1, 50000, 0, 100);  // due in the same step as the move ends
  ObjectId made = 0;
  f.rec.on_move = [&](ObjectId obj) {
    if (obj == a) {
      f.c.DestroyAllObjects();
      made = f.Make(f.male, 0, 0);
      // Started inside the step at 100, the new walk needs 20 steps of its own and ends at 300. It
      // must not be silenced along with the old walks.
      Walk(f.c, made, 100, Path({{0, 20}}));
    }
  };
  f.rec.on_rot = [&](ObjectId) { ADD_FAILURE() << "rotation of a cleared object"; };
  f.c.StartRotation(bomb, 1, 50000, 0, 200);
  f.c.Advance(100);
  // All four walks end at 100; a is first, clears; b, c, d and the meeting a-d must not come.
  EXPECT_EQ(f.rec.log, (std::vector<Ev>{{"move", 100, a}}));
  f.c.Advance(400);
  EXPECT_EQ(f.rec.log, (std::vector<Ev>{{"move", 100, a}, {"move", 300, made}}));
  EXPECT_EQ(f.c.GetTop(made), 20);
}

TEST(CanvasReentry, ClearingInsideOnRotationEndedSilencesTheOthersDueThen) {
  Fixture f;
  const ObjectId a = f.Make(f.male, 0, 0);
  const ObjectId b = f.Make(f.female, 100, 0);
  const ObjectId bomb = f.Make(f.bomb, 300, 0);
  const ObjectId w = f.Make(f.young, 500, 0);
  f.c.StartRotation(a, 1, 50000, 0, 1000);
  f.c.StartRotation(b, 1, 50000, 0, 1000);
  f.c.DestroyAfter(bomb, 1000);
  Walk(f.c, w, 100, Path({{0, 100}}));  // ends at 1000 too
  f.rec.on_rot = [&](ObjectId obj) {
    EXPECT_EQ(obj, a);
    f.c.DestroyAllObjects();
  };
  f.c.Advance(5000);
  // The rotation of a comes before the walk end of w, although both are due at 1000. Clearing in
  // it silences the second rotation, the removal of the bomb and the walk alike.
  EXPECT_EQ(f.rec.log, (std::vector<Ev>{{"rot", 1000, a}}));
  EXPECT_EQ(f.c.ObjectCount(), 0);
  EXPECT_EQ(f.c.NextWakeMs(), -1);
}

TEST(CanvasReentry, ClearingInsideATimedRemovalSilencesTheOtherTimersOfThatMs) {
  // A victory: the last object's removal clears the canvas and builds the next screen, while other
  // objects' fuses, removals and rotations are due at the very same ms.
  Fixture f;
  const ObjectId b1 = f.Make(f.bomb, 0, 0);
  const ObjectId b2 = f.Make(f.bomb, 40, 0);
  const ObjectId mark = f.Make(f.button, 80, 0);
  const ObjectId m = f.Make(f.male, 200, 0);
  for (const ObjectId b : {b1, b2}) {
    f.c.PrepareObject(b);
    f.c.StartFuse(b, 1, true, 1000, 0);
  }
  f.c.DestroyAfter(mark, 5000);
  f.c.StartRotation(m, 1, 50000, 0, 5000);
  ObjectId next_screen = 0;
  f.rec.on_destroying = [&](ObjectId obj) {
    EXPECT_EQ(obj, b1);
    // Clears the list of objects while the canvas is still working through the timers due at 5000.
    // The fuse of b2, the mark and the rotation must all drop out.
    f.c.DestroyAllObjects();
    next_screen = f.Make(f.spark, 0, 0);
  };
  f.rec.on_rot = [&](ObjectId) { ADD_FAILURE() << "rotation of a cleared object"; };
  f.c.Advance(5000);
  EXPECT_EQ(f.rec.log, (std::vector<Ev>{{"destroying", 5000, b1}}));
  EXPECT_EQ(f.c.ObjectCount(), 1);
  EXPECT_TRUE(f.c.ObjectExists(next_screen));
  // The handler expects only b1 and would clear the canvas again, so it has to go before the new
  // spark runs out at 5960.
  f.rec.on_destroying = nullptr;
  f.c.Advance(6000);
  EXPECT_EQ(f.rec.log, (std::vector<Ev>{{"destroying", 5000, b1}, {"destroying", 5960, next_screen}}));
}

TEST(CanvasReentry, ClearingInsideOnCollisionSilencesTheOtherMeetings) {
  Fixture f;
  const ObjectId m1 = f.Make(f.male, 0, 0);
  const ObjectId f1 = f.Make(f.female, 10, 0);
  const ObjectId m2 = f.Make(f.male, 100, 0);
  const ObjectId f2 = f.Make(f.female, 110, 0);
  (void)m2;
  (void)f2;
  f.rec.on_coll = [&](ObjectId, ObjectId) { f.c.DestroyAllObjects(); };
  f.c.Advance(1000);
  // Both pairs overlap from the start and are due at the first step. The older pair reports first,
  // and the clearing in its handler removes the other before its turn.
  EXPECT_EQ(f.rec.log, (std::vector<Ev>{{"coll", 10, m1, f1}}));
}

TEST(CanvasReentry, MatingPairStopsAndGetsItsMoveEndsAfterTheCollision) {
  Fixture f;
  const ObjectId m = f.Make(f.male, 0, 0);
  const ObjectId fe = f.Make(f.female, 60, 0);
  Walk(f.c, m, 100, Path({{200, 0}}));
  Walk(f.c, fe, 100, Path({{-200, 0}}));
  // Stops both walkers while their meeting is being reported. The ends of their walks come one
  // step later, at 220, not from inside this handler.
  f.rec.on_coll = [&](ObjectId first, ObjectId other) {
    f.c.StopMoving(first);
    f.c.StopMoving(other);
  };
  // The rests start from the move ends at 220, which gives 220 + 3000 = 3220 and 220 + 4500 =
  // 4720.
  f.rec.on_move = [&](ObjectId obj) { f.c.StartRotation(obj, 1, 50000, 0, obj == m ? 3000 : 4500); };
  f.c.Advance(10000);
  // Right edge 19 + k meets left edge 60 - k at k = 21 (step 21, 210 ms).
  EXPECT_EQ(
      f.rec.log,
      (std::vector<Ev>{
          {"coll", 210, m, fe}, {"move", 220, m}, {"move", 220, fe}, {"rot", 3220, m}, {"rot", 4720, fe}}));
}

TEST(CanvasReentry, DestroyingOtherObjectsDueInTheSameStepFromAHandler) {
  Fixture f;
  const ObjectId a = f.Make(f.male, 0, 0);
  const ObjectId b = f.Make(f.female, 100, 0);
  const ObjectId c = f.Make(f.young, 200, 0);
  for (const ObjectId id : {a, b, c}) Walk(f.c, id, 100, Path({{0, 10}}));
  f.rec.on_move = [&](ObjectId obj) {
    // b was to end its walk in this same step. It is destroyed first, so the log holds its removal
    // but no move end for it.
    if (obj == a) f.c.DestroyObject(b);
    // c destroys itself from its own handler, so the canvas must not go on using it once the
    // handler returns.
    if (obj == c) f.c.DestroyObject(c);
  };
  f.c.Advance(200);
  EXPECT_EQ(
      f.rec.log,
      (std::vector<Ev>{{"move", 100, a}, {"destroying", 100, b}, {"move", 100, c}, {"destroying", 100, c}}));
  EXPECT_EQ(f.c.ObjectCount(), 1);
}

TEST(CanvasReentry, CreatingWalkingObjectsInsideHandlersDuringAdvance) {
  Fixture f;
  const ObjectId a = f.Make(f.young, 0, 0);
  Walk(f.c, a, 100, Path({{0, 20}}));
  std::vector<ObjectId> made;
  f.rec.on_move = [&](ObjectId obj) {
    // Each walk that ends starts two more, so without this limit the number of walkers would
    // double every 200 ms.
    if (made.size() >= 20) return;
    // Adds to the list of objects while the canvas is in the middle of a step, which it has to
    // survive when that list grows.
    const ObjectId n = f.Make(f.young, f.c.GetLeft(obj) + 20, f.c.GetTop(obj));
    made.push_back(n);
    Walk(f.c, n, 100, Path({{0, 20}}));
    Walk(f.c, obj, 100, Path({{0, -20}}));
  };
  f.c.Advance(10000);
  EXPECT_EQ(made.size(), 20u);
  for (const ObjectId id : made) EXPECT_TRUE(f.c.ObjectExists(id));
  EXPECT_EQ(f.c.ObjectCount(), 21);
}

TEST(CanvasReentry, AdvanceFromInsideAHandlerIsIgnored) {
  Fixture f;
  const ObjectId a = f.Make(f.male, 0, 0);
  const ObjectId b = f.Make(f.button, 0, 0);
  f.c.DestroyAfter(b, 50);
  f.c.StartRotation(a, 1, 50000, 0, 10);
  f.rec.on_rot = [&](ObjectId) {
    // Time cannot be moved from inside an event. The clock stays at 10, and the removal of b still
    // comes at 50 through the outer call.
    f.c.Advance(1000);
    EXPECT_EQ(f.c.NowMs(), 10);
  };
  f.c.Advance(100);
  EXPECT_EQ(f.rec.log, (std::vector<Ev>{{"rot", 10, a}, {"destroying", 50, b}}));
}

TEST(CanvasReentry, PressOnAButtonWhoseHandlerClearsTheCanvas) {
  Fixture f;
  const ObjectId b = f.Make(f.button, 100, 100);
  f.rec.on_objdown = [&](ObjectId) {
    // The button is destroyed while its own press is being handled, and the terrain made next must
    // not receive that same press.
    f.c.DestroyAllObjects();
    f.Make(f.terrain, 0, 0);
  };
  f.c.PressLeft(110, 110);
  EXPECT_EQ(f.rec.log, (std::vector<Ev>{{"canvasdown", 0, 0, 0, 110, 110}, {"objdown", 0, b}}));
  EXPECT_EQ(f.c.ObjectCount(), 1);

  // When the canvas handler clears first, the object press does not come at all.
  Fixture g;
  g.Make(g.button, 100, 100);
  g.rec.on_canvasdown = [&](int, int) { g.c.DestroyAllObjects(); };
  g.c.PressLeft(110, 110);
  EXPECT_EQ(g.rec.log, (std::vector<Ev>{{"canvasdown", 0, 0, 0, 110, 110}}));
}

// --- determinism ------------------------------------------------------------------------------------

// A small busy world: walkers with new random paths at every end, mating-like stops, bombs.
std::vector<Ev> RunWorld(const std::vector<std::int64_t>& slices) {
  Fixture f;
  // A fixed seed gives each run the same numbers. They are drawn inside the handlers, so a single
  // event out of order shifts the later draws and soon changes the rest of the log.
  std::mt19937 rng(7);
  auto rand = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto new_path = [&](ObjectId obj) {
    std::vector<std::int32_t> p;
    int x = 0, y = 0;
    // 0 gives an empty path, whose end comes with the next step, so that case turns up in the busy
    // world too.
    const int n = rand(0, 4);
    for (int i = 0; i < n; ++i) {
      if (rand(0, 1) != 0)
        x += rand(0, 1) != 0 ? 20 : -20;
      else
        y += rand(0, 1) != 0 ? 20 : -20;
      p.insert(p.end(), {0, x, y});
    }
    Walk(f.c, obj, rand(0, 1) != 0 ? 40 : 15, p);
  };
  f.rec.on_move = [&](ObjectId obj) {
    if (f.c.GetKind(obj) == KIND_Y && rand(0, 9) == 0) {
      const ObjectId adult = f.Make(rand(0, 1) != 0 ? f.male : f.female, f.c.GetLeft(obj), f.c.GetTop(obj));
      f.c.DestroyObject(obj);
      new_path(adult);
      // obj no longer exists here. Only the adult gets a path.
      return;
    }
    // Set by a meeting. The stop made there leads to this move end, which turns into a rest, and
    // the end of the rest gives a new path through on_rot.
    if (f.c.GetObjectText(obj) == "rest") {
      f.c.SetObjectText(obj, "");
      f.c.StartRotation(obj, 1, 50000, 0, rand(800, 1200));
      return;
    }
    new_path(obj);
  };
  f.rec.on_rot = [&](ObjectId obj) { new_path(obj); };
  f.rec.on_coll = [&](ObjectId a, ObjectId b) {
    // One order is enough, since the lower kind is named first in a meeting.
    if (f.c.GetKind(a) == KIND_M && f.c.GetKind(b) == KIND_F) {
      f.c.SetObjectText(a, "rest");
      f.c.SetObjectText(b, "rest");
      f.c.StopMoving(a);
      f.c.StopMoving(b);
      const ObjectId bomb = f.Make(f.bomb, f.c.GetLeft(a), f.c.GetTop(a));
      f.c.PrepareObject(bomb);
      f.c.StartFuse(bomb, 1, true, 1000, 0);
    }
  };
  f.rec.on_destroying = [&](ObjectId obj) {
    // (64 - 20) / 2 = 22 puts the middle of the spark over the middle of the bomb.
    if (f.c.GetKind(obj) == KIND_B) f.Make(f.spark, f.c.GetLeft(obj) - 22, f.c.GetTop(obj) - 22);
  };
  for (int i = 0; i < 12; ++i) {
    const ObjectId y = f.Make(f.young, 20 * rand(2, 20), 20 * rand(2, 20));
    f.c.StartRotation(y, 90, 70, 0, rand(1500, 2500));
  }
  for (const std::int64_t t : slices) f.c.Advance(t);
  std::ostringstream state;
  for (int i = 0; i < f.c.ObjectCount(); ++i) {
    const ObjectId id = f.c.ObjectAt(i);
    state << id << ":" << f.c.GetLeft(id) << "," << f.c.GetTop(id) << ";";
  }
  std::vector<Ev> log = f.rec.log;
  // Adds the final positions and the time as one last entry, so comparing two logs also compares
  // where the objects ended up.
  log.push_back({state.str(), f.c.NowMs()});
  return log;
}

TEST(CanvasDeterminism, SlicingTimeDifferentlyGivesTheSameGame) {
  const std::vector<Ev> whole = RunWorld({60000});
  // Guards against a world in which little happens, where equal logs would prove nothing.
  EXPECT_GT(whole.size(), 100u);
  std::vector<std::int64_t> frames;
  // Slices of 16 ms seldom end on a 10 ms step, so the canvas has to carry the steps over from one
  // call to the next.
  for (std::int64_t t = 16; t < 60000; t += 16) frames.push_back(t);
  // Each run has to end at 60000, because the last entry of the log holds the time.
  frames.push_back(60000);
  EXPECT_EQ(RunWorld(frames), whole);
  std::mt19937 rng(3);
  std::vector<std::int64_t> odd;
  for (std::int64_t t = 0; t < 60000;) {
    t = std::min<std::int64_t>(60000, t + std::uniform_int_distribution<int>(1, 37)(rng));
    odd.push_back(t);
  }
  EXPECT_EQ(RunWorld(odd), whole);
}

}  // namespace

namespace {

// A plain model of a walk, step by step: the engine keeps walks lazily (it looks at a walker only
// when it reaches a waypoint or may change its whole-pixel position), and must agree with this.
struct ModelWalker {
  double x, y;
  std::vector<std::pair<double, double>> waypoints;
  std::size_t next = 0;
  // Pixels per 10 ms step.
  double step;
  bool Step() {  // true when the last waypoint was reached
    double budget = step;
    while (next < waypoints.size()) {
      const double dx = waypoints[next].first - x, dy = waypoints[next].second - y;
      const double dist = std::sqrt(dx * dx + dy * dy);
      // Checked before the budget: a waypoint at the present position counts as reached in the
      // same step, even when no distance is left to walk.
      if (dist == 0) {
        ++next;
        continue;
      }
      if (budget <= 0) break;
      // The hair of tolerance absorbs rounding. Many steps of 0.07 or 0.15 may add up to just
      // under the distance, and without it the walk would end one step late.
      if (dist <= budget + 1e-9) {
        x = waypoints[next].first;
        y = waypoints[next].second;
        budget -= dist;
        // A rest this small is rounding error and must not be walked along the next segment.
        if (budget < 1e-9) budget = 0;
        ++next;
      } else {
        x += dx / dist * budget;
        y += dy / dist * budget;
        budget = 0;
      }
    }
    return next >= waypoints.size();
  }
};

// Halves go up on the negative side as well: -2.5 gives -2, where std::round would give -3. Starts
// may lie at negative positions, so this matters.
int ModelRound(double v) { return static_cast<int>(std::floor(v + 0.5)); }

TEST(CanvasPath, LazyWalksAgreeWithAStepByStepModel) {
  std::mt19937 rng(11);
  auto rand = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int trial = 0; trial < 200; ++trial) {
    Fixture f;
    // From 0.07 to 25 pixels per step: the slowest keeps its whole-pixel position for many steps,
    // the fastest can pass several waypoints in one.
    const int speed = std::vector<int>{7, 15, 40, 100, 150, 333, 2500}[static_cast<std::size_t>(rand(0, 6))];
    const int x0 = rand(-50, 650), y0 = rand(-50, 650);
    const ObjectId obj = f.Make(f.male, x0, y0);
    std::vector<std::int32_t> path;
    ModelWalker m{static_cast<double>(x0), static_cast<double>(y0), {}, 0, speed / 100.0};
    int dx = rand(-9, 10), dy = rand(-9, 10);  // a snap, often diagonal
    const int n = rand(0, 6);
    for (int i = 0; i < n; ++i) {
      path.insert(path.end(), {0, dx, dy});
      // The model keeps absolute positions, while the path given to the canvas holds offsets from
      // the start.
      m.waypoints.emplace_back(x0 + dx, y0 + dy);
      // The factor may be 0, which repeats the last waypoint and so tests segments of length zero.
      if (rand(0, 1) != 0)
        dx += rand(-1, 1) * 20;
      else
        dy += rand(-1, 1) * 20;
    }
    Walk(f.c, obj, speed, path);
    bool ended = false;
    std::int64_t ended_at = -1;
    f.rec.on_move = [&](ObjectId) { ended_at = f.c.NowMs(); };
    // The longest path is about 115 pixels, some 1640 steps at speed 7, so the limit is only there
    // to stop a walk that does not end.
    for (std::int64_t t = 10; t <= 100000 && !ended; t += 10) {
      ended = m.Step();
      f.c.Advance(t);
      // The engine adds distances in another order than the model, so a position within a hair
      // of a half pixel may round either way; elsewhere both must agree, and the engine's whole
      // pixels must always be its own fractional position rounded.
      const double ex = DrawX(f.c, obj), ey = DrawY(f.c, obj);
      ASSERT_NEAR(ex, m.x, 1e-6) << "trial " << trial << " at " << t;
      ASSERT_NEAR(ey, m.y, 1e-6) << "trial " << trial << " at " << t;
      ASSERT_EQ(f.c.GetLeft(obj), ModelRound(ex)) << "trial " << trial << " at " << t;
      ASSERT_EQ(f.c.GetTop(obj), ModelRound(ey)) << "trial " << trial << " at " << t;
      const auto near_half = [](double v) { return std::abs(v - std::floor(v) - 0.5) < 1e-6; };
      if (!near_half(m.x)) {
        ASSERT_EQ(f.c.GetLeft(obj), ModelRound(m.x)) << "trial " << trial << " at " << t;
      }
      if (!near_half(m.y)) {
        ASSERT_EQ(f.c.GetTop(obj), ModelRound(m.y)) << "trial " << trial << " at " << t;
      }
      if (ended) {
        // The event has to come in the very step in which the model arrives, neither earlier nor
        // later.
        EXPECT_EQ(ended_at, t) << "trial " << trial;
      }
    }
    EXPECT_TRUE(ended);
  }
}

TEST(CanvasPath, StoppedBetweenPixelsTheNextPathStartsFromTheRoundedPosition) {
  Fixture f;
  const ObjectId a = f.Make(f.young, 0, 0);
  Walk(f.c, a, 15, Path({{20, 0}}));  // 0.15 px per step
  f.c.Advance(300);                   // 4.5 px: shows 5
  EXPECT_NEAR(DrawX(f.c, a), 4.5, 1e-9);
  EXPECT_EQ(f.c.GetLeft(a), 5);
  f.c.StopMoving(a);
  // Stopping does not snap the drawn position to a whole pixel.
  EXPECT_NEAR(DrawX(f.c, a), 4.5, 1e-9);
  f.c.Advance(310);
  // Offsets count from the rounded 5, not from the drawn 4.5, so -5 leads exactly to 0. Counted
  // from 4.5 it would end at -0.5.
  Walk(f.c, a, 100, Path({{-5, 0}, {-5, 20}}));  // snap to the cell at 0, then down
  f.c.Advance(360);                              // 4.5 px to the snap in 5 steps (0.5 left over goes down)
  EXPECT_NEAR(DrawX(f.c, a), 0, 1e-9);
  EXPECT_NEAR(DrawY(f.c, a), 0.5, 1e-9);
  EXPECT_DOUBLE_EQ(f.c.GetAngle(a), 180);
}

}  // namespace

namespace {

// Meetings against brute force: after every step, every pair of collidable objects is tested at
// whole pixels; pairs that overlap now and did not after the previous step must have been
// reported in that step, lower kind first, in pair order. Objects come and go between steps.
TEST(CanvasMeeting, AgreeWithBruteForceInABusyWorld) {
  Fixture f;
  std::mt19937 rng(5);
  auto rand = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto new_path = [&](ObjectId obj) {
    std::vector<std::int32_t> p;
    // Offset to the nearest cell: at left 47, 57 / 20 * 20 is 40, so the snap is -7; at 53 it is
    // 60 and the snap is +7.
    const int snap_x = (f.c.GetLeft(obj) + 10) / 20 * 20 - f.c.GetLeft(obj);
    const int snap_y = (f.c.GetTop(obj) + 10) / 20 * 20 - f.c.GetTop(obj);
    int x = snap_x, y = snap_y;
    p.insert(p.end(), {0, x, y});
    for (int i = rand(0, 6); i > 0; --i) {
      if (rand(0, 1) != 0) {
        x += rand(0, 1) != 0 ? 20 : -20;
      } else {
        y += rand(0, 1) != 0 ? 20 : -20;
      }
      p.insert(p.end(), {0, x, y});
    }
    // Slow and fast walkers: the fastest cross more than a mouse's width in one step.
    Walk(f.c, obj, std::vector<int>{15, 40, 55, 900, 2500}[static_cast<std::size_t>(rand(0, 4))], p);
  };
  // A walker that ends its path gets another at once, which keeps the world moving for the whole
  // run.
  f.rec.on_move = new_path;
  // One object in four or so is a button, which is not collidable and must not appear in a report.
  const TemplateId kinds[] = {f.male, f.female, f.young, f.button};
  auto spawn = [&]() {
    const ObjectId o =
        f.Make(kinds[rand(0, 3)], 20 * rand(0, 12) + rand(-3, 3), 20 * rand(0, 12) + rand(-3, 3));
    new_path(o);
  };
  for (int i = 0; i < 30; ++i) spawn();

  using Pairs = std::vector<std::pair<ObjectId, ObjectId>>;
  // Walks the objects by age, so the pairs come out in the order in which the canvas has to report
  // them, the older object first in each.
  auto overlapping = [&]() {
    Pairs out;
    const int n = f.c.ObjectCount();
    for (int i = 0; i < n; ++i) {
      for (int j = i + 1; j < n; ++j) {
        const ObjectId a = f.c.ObjectAt(i), b = f.c.ObjectAt(j);
        if (f.c.GetTemplate(a) == f.button || f.c.GetTemplate(b) == f.button) continue;
        const int in = CANVAS_MEETING_INSET;
        // Edges include their last pixel, hence the - 1: a mouse at left 100 covers 100 to 119
        // before the inset is taken off.
        const int al = f.c.GetLeft(a) + in, ar = f.c.GetLeft(a) + f.c.GetWidth(a) - 1 - in;
        const int at = f.c.GetTop(a) + in, ab = f.c.GetTop(a) + f.c.GetHeight(a) - 1 - in;
        const int bl = f.c.GetLeft(b) + in, br = f.c.GetLeft(b) + f.c.GetWidth(b) - 1 - in;
        const int bt = f.c.GetTop(b) + in, bb = f.c.GetTop(b) + f.c.GetHeight(b) - 1 - in;
        if (al <= br && bl <= ar && at <= bb && bt <= ab) out.emplace_back(a, b);
      }
    }
    return out;
  };
  Pairs before;  // nothing was tested before the first step
  std::size_t reports = 0;
  // Goes forward by exactly one step at a time. With longer slices a short overlap could begin and
  // end between two looks at the world.
  for (std::int64_t t = 10; t <= 30000; t += 10) {
    f.rec.log.clear();
    f.c.Advance(t);
    const Pairs now = overlapping();
    std::vector<Ev> expected;
    for (const auto& p : now) {
      // A pair that already overlapped after the last step is the same meeting still going on and
      // is not reported again.
      if (std::find(before.begin(), before.end(), p) != before.end()) continue;
      // Equal kinds keep the pair's own order, so the older object is named first.
      const bool a_first = f.c.GetKind(p.first) <= f.c.GetKind(p.second);
      expected.push_back({"coll", t, a_first ? p.first : p.second, a_first ? p.second : p.first});
    }
    ASSERT_EQ(f.rec.Of("coll"), expected) << "at " << t;
    reports += expected.size();
    before = now;
    // Between steps: now and then an object goes or a new one comes.
    if (rand(0, 20) == 0 && f.c.ObjectCount() > 0) {
      const ObjectId gone = f.c.ObjectAt(rand(0, f.c.ObjectCount() - 1));
      f.c.DestroyObject(gone);
      // Drops the pairs of the removed object, so that before holds only pairs that can still be
      // together.
      before.erase(std::remove_if(before.begin(), before.end(),
                                  [&](const auto& p) { return p.first == gone || p.second == gone; }),
                   before.end());
    }
    // Comes after before was taken, so a new object that overlaps another from birth is expected
    // as a meeting in the next step.
    if (rand(0, 20) == 0) spawn();
  }
  // Makes sure that the comparison was put to work: a run with hardly any meetings would pass
  // without showing much.
  EXPECT_GT(reports, 50u);
}

}  // namespace
