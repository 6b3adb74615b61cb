// The life of a mouse: walks, growing up, mating, births, and the loss inside a mother's rest.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game_fixture.h"
#include "mice/mouse_behaviour.h"
#include "mice/spawning.h"
#include "mice/wander_path.h"
#include "system_spy.h"
#include "words/kinds.h"
#include "words/sounds.h"
#include "words/states.h"

namespace {

using Draw = std::pair<int, int>;

// Tests drive the mice in two ways: they call OnMoveEnded, OnRotationEnded or OnCollision directly
// to look at one answer, or they run the canvas clock and let it report the events itself. The spy
// fixes chosen random draws, and the recorded draws show what was asked for and in which order.
class MouseBehaviourTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The spy is built over the system and the canvas of the base fixture, so the base has to be
    // set up first. TearDown goes the other way round and drops the spy while both still exist.
    spy_ = std::make_unique<SystemSpy>(sys(), canvas());
  }
  void TearDown() override {
    spy_.reset();
    GameTest::TearDown();
  }

  /// Chosen answers for draws of one range (the litter size, a rest, a sex...).
  SystemSpy& spy() { return *spy_; }

  /// Two corridors, along rows 2 and 4, columns 2 to 30, with a wall between them. A mouse at the
  /// left end of one ((20, 20) or (20, 60)) has one way to go: right, fifteen forced steps.
  void EnterCorridors() {
    const std::string wall(32, '#');
    // One wall, 29 floor cells and two walls make 32 characters, as long as the wall rows.
    const std::string corridor = "#" + std::string(29, '.') + "##";
    EnterTinyLevel({wall, corridor, wall, corridor, wall});
  }

  /// Sets the uptime the game reads now.
  void SetUptime(std::int64_t uptime) {
    // The game's uptime is this base plus the canvas clock, so the clock is taken off: at clock
    // 300 an uptime of 5000 needs a base of 4700. From then on the uptime moves with the canvas.
    sys().SetUptimeBase(static_cast<std::int32_t>(uptime - canvas().NowMs()));
  }

  /// A walk to the right along a corridor, `cells` cells from where the object stands.
  void WalkRight(ObjectId obj, int speed, int cells) {
    WanderPath path;
    // Three numbers make one point, the middle one being the offset to the right of the start. The
    // loop includes both ends: 10 cells give 11 points, from offset 0 to offset 200.
    for (int i = 0; i <= cells; ++i) path.insert(path.end(), {0, 20 * i, 0});
    canvas().MoveAlongPath(obj, 1, speed, 0, 0, false, 0, false, path);
  }

  /// Draws other than the forced (1, 1) steps of a corridor walk.
  std::vector<Draw> ChoiceDraws() {
    std::vector<Draw> out;
    for (const Draw& d : sys().Draws()) {
      // The order is kept, because tests compare the sequence of draws and not just which ones
      // were made.
      if (d != Draw{1, 1}) out.push_back(d);
    }
    return out;
  }

  // Takes the last object listed, or 0 when there is none. The state table relies on this when a
  // young mouse itself gives birth, since parent and newborn are then of one kind and on one cell.
  ObjectId Newest(int kind) {
    const std::vector<ObjectId> all = ObjectsOfKind(kind);
    return all.empty() ? 0 : all.back();
  }

  /// The point `distance` pixels along a polyline.
  std::unique_ptr<SystemSpy> spy_;

  // Each segment that is too short is taken off the distance, and the rest is measured along the
  // next. From (47, 25) by (40, 20) to (340, 20), a distance of 50 uses about 8.6 on the first
  // segment and ends about 41.4 into the second, near (81.4, 20). A distance beyond the end gives
  // the last point. The list must not be empty, and neighbouring points must differ because of the
  // division by length.
  static std::pair<double, double> Along(const std::vector<std::pair<double, double>>& points, double distance) {
    for (std::size_t i = 1; i < points.size(); ++i) {
      const double dx = points[i].first - points[i - 1].first;
      const double dy = points[i].second - points[i - 1].second;
      const double length = std::sqrt(dx * dx + dy * dy);
      if (distance <= length) {
        return {points[i - 1].first + dx / length * distance, points[i - 1].second + dy / length * distance};
      }
      distance -= length;
    }
    return points.back();
  }
};

// --- the state table, one row per kind, state and event ---------------------------------------

enum class Event { kMoveEnded, kRotationEnded };

// Each row gets a fresh level, one mouse and one direct event. The text, the motion, the rest and
// the births are checked before the clock moves, then a short run shows whether the mouse really
// walks.
TEST_F(MouseBehaviourTest, EveryKindAndStateAnswersItsEventsAsTheTableSays) {
  const std::string KEEP = "=";        // the text stays as it was
  const std::string NORMAL_NOW = "@";  // 正常 with the uptime of the event
  const struct {
    const char* name;
    TemplateId tmpl;
    const char* text;
    Event event;
    bool on_wall;       ///< stands on a wall: no path can be planned
    std::string want;   ///< the text afterwards
    int speed;          ///< the walk it sets off on, 0 for none
    bool rests;         ///< a rest (timed rotation) is under way
    int births;         ///< young mice born on its cell
  } rows[] = {
      // The end of a walk.
      {"young 正常 walks on", 动画物体_小老鼠, "正常:0", Event::kMoveEnded, false, KEEP, SPEED_YOUNG, false, 0},
      {"young with no tag walks on", 动画物体_小老鼠, "", Event::kMoveEnded, false, KEEP, SPEED_YOUNG, false, 0},
      {"young 受孕 walks on", 动画物体_小老鼠, "受孕:0", Event::kMoveEnded, false, KEEP, SPEED_YOUNG, false, 0},
      {"young with no path stays", 动画物体_小老鼠, "正常:0", Event::kMoveEnded, true, KEEP, 0, false, 0},
      {"male 正常 walks on", 动画物体_公老鼠, "正常:0", Event::kMoveEnded, false, KEEP, SPEED_ADULT, false, 0},
      {"female 正常 walks on", 动画物体_母老鼠, "正常:0", Event::kMoveEnded, false, KEEP, SPEED_ADULT, false, 0},
      {"male 正常 with no path stays", 动画物体_公老鼠, "正常:0", Event::kMoveEnded, true, KEEP, 0, false, 0},
      {"male 受孕 rests", 动画物体_公老鼠, "受孕:0", Event::kMoveEnded, false, KEEP, 0, true, 0},
      {"female 受孕 rests", 动画物体_母老鼠, "受孕:0", Event::kMoveEnded, false, KEEP, 0, true, 0},
      {"male 怀孕 does nothing", 动画物体_公老鼠, "怀孕:2", Event::kMoveEnded, false, KEEP, 0, false, 0},
      {"female 怀孕 does nothing", 动画物体_母老鼠, "怀孕:2", Event::kMoveEnded, false, KEEP, 0, false, 0},
      {"female with no tag does nothing", 动画物体_母老鼠, "", Event::kMoveEnded, false, KEEP, 0, false, 0},
      {"male with a broken tag does nothing", 动画物体_公老鼠, "a:b:c", Event::kMoveEnded, false, KEEP, 0, false, 0},
      {"a bomb does nothing", 动画物体_炸弹, "正常:0", Event::kMoveEnded, false, KEEP, 0, false, 0},
      {"terrain does nothing", 动画物体_环境图, "正常:0", Event::kMoveEnded, false, KEEP, 0, false, 0},
      // The end of a rotation.
      {"male 受孕 wanders again", 动画物体_公老鼠, "受孕:0", Event::kRotationEnded, false, NORMAL_NOW, SPEED_ADULT,
       false, 0},
      {"female 受孕 gives her first birth", 动画物体_母老鼠, "受孕:0", Event::kRotationEnded, false, "怀孕:2", 0, true,
       1},
      {"young 受孕 as a move end", 动画物体_小老鼠, "受孕:0", Event::kRotationEnded, false, KEEP, SPEED_YOUNG, false,
       0},
      {"a bomb 受孕 as a move end", 动画物体_炸弹, "受孕:0", Event::kRotationEnded, false, KEEP, 0, false, 0},
      {"male 怀孕 gives birth", 动画物体_公老鼠, "怀孕:2", Event::kRotationEnded, false, "怀孕:1", 0, true, 1},
      {"young 怀孕 gives birth", 动画物体_小老鼠, "怀孕:1", Event::kRotationEnded, false, "怀孕:0", 0, true, 1},
      {"female 怀孕:0 wanders again", 动画物体_母老鼠, "怀孕:0", Event::kRotationEnded, false, NORMAL_NOW, SPEED_ADULT,
       false, 0},
      {"male 怀孕:-1 wanders again", 动画物体_公老鼠, "怀孕:-1", Event::kRotationEnded, false, NORMAL_NOW, SPEED_ADULT,
       false, 0},
      {"young 正常 after its spin", 动画物体_小老鼠, "正常:0", Event::kRotationEnded, false, KEEP, SPEED_YOUNG, false,
       0},
      {"female 正常 as a move end", 动画物体_母老鼠, "正常:0", Event::kRotationEnded, false, KEEP, SPEED_ADULT, false,
       0},
      {"female with no tag as a move end", 动画物体_母老鼠, "", Event::kRotationEnded, false, KEEP, 0, false, 0},
      {"young with no tag as a move end", 动画物体_小老鼠, "", Event::kRotationEnded, false, KEEP, SPEED_YOUNG, false,
       0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EnterCorridors();
    ASSERT_EQ(canvas().NowMs() % CANVAS_STEP_MS, 0);
    SetUptime(5000);  // young mice tagged 正常:0 are 5 s old: too young to grow up
    // At y = 20, pixel 0 is the wall cell in column 1 and pixel 20 is the first floor cell.
    const int x0 = row.on_wall ? 0 : 20;
    const ObjectId obj = PlaceMouse(row.tmpl, x0, 20, "", 0);
    // The text is written directly, because rows such as "a:b:c" or an empty text can't be built
    // from a state and a number.
    canvas().SetObjectText(obj, row.text);
    spy().ClearAnswers();
    spy().Answer(2, 4, {3});  // a litter of three, for a female whose mating rest ends
    sys().ClearDraws();
    // Counted with the mouse under test already placed, so a young parent isn't taken for a birth.
    const int young_before = CountKind(KIND_YOUNG);

    if (row.event == Event::kMoveEnded) {
      OnMoveEnded(obj);
    } else {
      OnRotationEnded(obj);
    }

    ASSERT_TRUE(canvas().ObjectExists(obj));
    // The canvas hasn't run since the event, so the uptime read here is still the one the event
    // saw.
    const std::string want = row.want == KEEP         ? std::string(row.text)
                             : row.want == NORMAL_NOW ? "正常:" + std::to_string(UptimeMs())
                                                      : row.want;
    EXPECT_EQ(canvas().GetObjectText(obj), want);
    // A speed of 0 in the row doubles as the claim that the mouse doesn't set off.
    EXPECT_EQ(canvas().IsMoving(obj), row.speed > 0);
    EXPECT_EQ(canvas().IsRotating(obj), row.rests);
    EXPECT_EQ(CountKind(KIND_YOUNG) - young_before, row.births);
    if (row.births > 0) {
      const ObjectId newborn = Newest(KIND_YOUNG);
      EXPECT_EQ(canvas().GetLeft(newborn), 20);
      EXPECT_EQ(canvas().GetTop(newborn), 20);
      EXPECT_EQ(canvas().GetObjectText(newborn), "正常:" + std::to_string(UptimeMs()));
      EXPECT_TRUE(canvas().IsMoving(newborn)) << "a newborn sets off at once";
    }
    if (row.on_wall) {
      EXPECT_TRUE(sys().Draws().empty()) << "no path, so no growth test either";
    }

    // The walk goes right along the corridor at the speed of the kind.
    Run(400);
    // The run lasts 0.4 s, so the distance is speed times scale times 0.4. For a speed of 0 this
    // asks that the mouse hasn't moved from x0.
    EXPECT_NEAR(canvas().GetLeft(obj), x0 + row.speed * CANVAS_SPEED_SCALE * 0.4, 1.0);
    EXPECT_EQ(canvas().GetTop(obj), 20);
  }
}

// --- growing up ----------------------------------------------------------------------------------

TEST_F(MouseBehaviourTest, AYoungMouseGrowsUpOnlyPastTheDrawnAge) {
  // Held in 64 bits so that the sums with these limits in the table don't overflow.
  constexpr std::int64_t MAX = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t MIN = std::numeric_limits<std::int32_t>::min();
  // The threshold itself is not enough: an age of 11000 - 1000 = 10000 stays young at 10000, and
  // 10001 grows up. In the last two rows wrapping would turn the answer round: MIN + 20000 - MAX
  // is far below zero but wraps to 20001, and MAX - (MIN + 5) is 4294967290 but wraps to -6.
  const struct {
    const char* name;
    std::int64_t birth, uptime;
    int threshold;
    bool grows;
  } cases[] = {
      {"exactly the threshold", 1000, 11000, 10000, false},
      {"one ms past it", 1000, 11001, 10000, true},
      {"exactly the least threshold", 0, 8000, 8000, false},
      {"past the least threshold", 0, 8001, 8000, true},
      {"past the greatest threshold", 0, 12001, 12000, true},
      {"born in the future", 20000, 10000, 8000, false},
      // Ages are exact differences, never wrapped to 32 bits.
      {"born at the top of the clock, now at its bottom", MAX, MIN + 20000, 8000, false},
      {"born at the bottom of the clock, now at its top", MIN + 5, MAX, 12000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EnterCorridors();
    AddTerrainLayers();
    const ObjectId young = PlaceMouse(动画物体_小老鼠, 20, 20, STATE_NORMAL, static_cast<std::int32_t>(c.birth));
    SetUptime(c.uptime);
    spy().ClearAnswers();
    spy().Answer(8000, 12000, {c.threshold});
    // Set for every row, though a mouse that stays young must leave it unused; the list of draws
    // below shows that.
    spy().Answer(1, 32665, {1});
    sys().ClearDraws();
    OnMoveEnded(young);
    EXPECT_EQ(canvas().ObjectExists(young), !c.grows);
    EXPECT_EQ(CountKind(KIND_YOUNG), c.grows ? 0 : 1);
    EXPECT_EQ(CountKind(KIND_MALE), c.grows ? 1 : 0);
    // The sex is drawn only once the age has passed, so a mouse that stays young costs a single
    // choice.
    EXPECT_EQ(ChoiceDraws(), c.grows ? (std::vector<Draw>{{8000, 12000}, {1, 32665}})
                                     : (std::vector<Draw>{{8000, 12000}}));
    if (!c.grows) {
      EXPECT_TRUE(canvas().IsMoving(young));
    }
  }
}

TEST_F(MouseBehaviourTest, OddSexDrawsGiveMalesAndEvenOnesFemales) {
  // Both ends of the range and its middle, 16333, are odd; 2 and 32664 are the even draws nearest
  // to the ends.
  const struct {
    int draw;
    int kind;
  } cases[] = {{1, KIND_MALE}, {32665, KIND_MALE}, {16333, KIND_MALE}, {2, KIND_FEMALE}, {32664, KIND_FEMALE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.draw);
    EnterCorridors();
    AddTerrainLayers();
    const ObjectId young = PlaceMouse(动画物体_小老鼠, 20, 20, STATE_NORMAL, 0);
    SetUptime(20000);
    spy().ClearAnswers();
    spy().Answer(8000, 12000, {9000});
    spy().Answer(1, 32665, {c.draw});
    sys().ClearDraws();
    OnMoveEnded(young);
    EXPECT_EQ(CountKind(c.kind), 1);
    // Exactly one mouse is left, so the young one is gone and no second adult came with the first.
    EXPECT_EQ(MiceAlive(), 1);
    EXPECT_EQ(ChoiceDraws(), (std::vector<Draw>{{8000, 12000}, {1, 32665}}));
  }
}

TEST_F(MouseBehaviourTest, TheAdultTakesTheYoungOnesPlaceAndWalksItsPathAtAdultSpeed) {
  EnterCorridors();
  AddTerrainLayers();
  // Off a corner: the path starts with a snap to (40, 20), then goes right to (340, 20).
  const ObjectId young = PlaceMouse(动画物体_小老鼠, 47, 25, STATE_NORMAL, 0);
  SetUptime(20000);
  // At (40, 20) the mouse could go left or right. Fifteen steps of 20 pixels then lead from 40 to
  // 340, the last point of the planned path below.
  spy().Answer(1, 2, {2});  // right, then fourteen forced steps
  spy().Answer(8000, 12000, {8000});
  spy().Answer(1, 32665, {2});
  ASSERT_EQ(canvas().NowMs() % CANVAS_STEP_MS, 0);
  const std::int64_t start = canvas().NowMs();
  sys().ClearDraws();
  OnMoveEnded(young);
  // The path is planned before the age is tested, and the sex is drawn last.
  EXPECT_EQ(ChoiceDraws(), (std::vector<Draw>{{1, 2}, {8000, 12000}, {1, 32665}}));

  ASSERT_FALSE(canvas().ObjectExists(young));
  ASSERT_EQ(CountKind(KIND_FEMALE), 1);
  const ObjectId adult = ObjectsOfKind(KIND_FEMALE).front();
  // The adult appears where the young one stood, off the corner, and makes the snap to (40, 20) as
  // part of its walk.
  EXPECT_EQ(canvas().GetLeft(adult), 47);
  EXPECT_EQ(canvas().GetTop(adult), 25);
  // The tag holds 0, the number the young one carried, and not the uptime of 20000 at which it
  // grew up.
  EXPECT_EQ(canvas().GetObjectText(adult), "正常:0");
  EXPECT_TRUE(canvas().IsMoving(adult));
  // Replaced, not killed; and with the three layers and the adult left the level is not won.
  EXPECT_EQ(kill_count, 0);
  EXPECT_EQ(CountKind(KIND_DEATH_MARK), 0);
  EXPECT_TRUE(sys().Messages().empty());
  EXPECT_EQ(current_level, 1);

  const std::vector<std::pair<double, double>> planned = {{47, 25}, {40, 20}, {340, 20}};
  // The whole walk is about 309 pixels long; sample it before its end.
  for (const int at : {500, 1000, 2000, 3000}) {
    // Runs only what is left up to the next sample: 500 ms, 500 ms, then 1000 ms twice. The times
    // count from the start of the walk, so the samples don't drift.
    Run(start + at - canvas().NowMs());
    const auto [x, y] = Along(planned, SPEED_ADULT * CANVAS_SPEED_SCALE * at / 1000.0);
    EXPECT_NEAR(canvas().GetLeft(adult), x, 1.0) << at << " ms";
    EXPECT_NEAR(canvas().GetTop(adult), y, 1.0) << at << " ms";
  }
}

// --- meetings ------------------------------------------------------------------------------------

TEST_F(MouseBehaviourTest, OnlyAMaleFirstAndAFemaleSecondBothNormalMate) {
  // The first object is the one whose collision is reported and the second is the one it met. The
  // mating row has 5 and 0 after the colons, so the numbers in the tags play no part; the other
  // rows fail by order, kind, state or the closed level.
  const struct {
    const char* name;
    TemplateId first;
    const char* first_text;
    TemplateId second;
    const char* second_text;
    bool closed;
    bool mate;
  } cases[] = {
      {"male and female", 动画物体_公老鼠, "正常:5", 动画物体_母老鼠, "正常:0", false, true},
      {"female first", 动画物体_母老鼠, "正常:0", 动画物体_公老鼠, "正常:0", false, false},
      {"two males", 动画物体_公老鼠, "正常:0", 动画物体_公老鼠, "正常:0", false, false},
      {"two females", 动画物体_母老鼠, "正常:0", 动画物体_母老鼠, "正常:0", false, false},
      {"male and young", 动画物体_公老鼠, "正常:0", 动画物体_小老鼠, "正常:0", false, false},
      {"young and female", 动画物体_小老鼠, "正常:0", 动画物体_母老鼠, "正常:0", false, false},
      {"male resting after mating", 动画物体_公老鼠, "受孕:9", 动画物体_母老鼠, "正常:0", false, false},
      {"female giving birth", 动画物体_公老鼠, "正常:0", 动画物体_母老鼠, "怀孕:2", false, false},
      {"male with no tag", 动画物体_公老鼠, "", 动画物体_母老鼠, "正常:0", false, false},
      {"female with a tag of no colon", 动画物体_公老鼠, "正常:0", 动画物体_母老鼠, "正常", false, false},
      {"the level is closed", 动画物体_公老鼠, "正常:0", 动画物体_母老鼠, "正常:0", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EnterCorridors();
    // Apart, each walking along its own corridor.
    const ObjectId first = PlaceMouse(c.first, 20, 20, "", 0);
    // The wall between the corridors keeps the two from touching, so the only meeting is the one
    // the test reports itself.
    const ObjectId second = PlaceMouse(c.second, 20, 60, "", 0);
    canvas().SetObjectText(first, c.first_text);
    canvas().SetObjectText(second, c.second_text);
    WalkRight(first, SPEED_ADULT, 10);
    WalkRight(second, SPEED_ADULT, 10);
    // Both must be under way before the meeting, or the checks for stopped and continued walks
    // would prove nothing.
    Run(100);
    if (c.closed) WriteProperty(PROP_TAG, TAG_CLOSED);
    // Sounds made while the level was set up are dropped, so the counts below cover the meeting
    // alone.
    sys().ClearRecords();
    SetUptime(70000);

    OnCollision(first, 0, 0, second);
    if (c.mate) {
      // The playing sound is stopped before the mating sound begins. The sound is recognised by
      // the address of its data, not by its bytes.
      ASSERT_EQ(sys().Sounds().size(), 2u);
      EXPECT_EQ(sys().Sounds()[0].kind, RecordedSound::Kind::STOP);
      EXPECT_EQ(sys().Sounds()[1].kind, RecordedSound::Kind::PLAY);
      EXPECT_EQ(sys().Sounds()[1].data, SND_MATING.data());
      EXPECT_FALSE(sys().Sounds()[1].flag);
      // Both tags take the uptime of the meeting, which replaces the 5 and the 0 they held.
      EXPECT_EQ(canvas().GetObjectText(first), "受孕:70000");
      EXPECT_EQ(canvas().GetObjectText(second), "受孕:70000");
      EXPECT_FALSE(canvas().IsMoving(first));
      EXPECT_FALSE(canvas().IsMoving(second));
    } else {
      // A refused meeting leaves no trace: no sound, the same texts, and both walks go on.
      EXPECT_TRUE(sys().Sounds().empty());
      EXPECT_EQ(canvas().GetObjectText(first), c.first_text);
      EXPECT_EQ(canvas().GetObjectText(second), c.second_text);
      EXPECT_TRUE(canvas().IsMoving(first));
      EXPECT_TRUE(canvas().IsMoving(second));
    }
  }
}

// The closed tag holds back new matings, as the table above shows, but not the answers to move
// ends and rotation ends. A male caught in the mating state still rests and then wanders.
TEST_F(MouseBehaviourTest, WhileTheLevelIsClosedWalksAndRestsGoOn) {
  EnterCorridors();
  const ObjectId male = PlaceMouse(动画物体_公老鼠, 20, 20, STATE_MATING, 0);
  const ObjectId female = PlaceMouse(动画物体_母老鼠, 20, 60, STATE_NORMAL, 0);
  WriteProperty(PROP_TAG, TAG_CLOSED);
  OnMoveEnded(male);
  OnMoveEnded(female);
  EXPECT_TRUE(canvas().IsRotating(male));
  EXPECT_TRUE(canvas().IsMoving(female));
  Run(REST_MALE_MS);
  EXPECT_EQ(canvas().GetObjectText(male), "正常:" + std::to_string(UptimeMs()));
  EXPECT_TRUE(canvas().IsMoving(male));
}

// Here nobody calls OnCollision: the two walk towards each other in one corridor, and the canvas
// has to notice the meeting and pass it on.
TEST_F(MouseBehaviourTest, AMeetingTheCanvasReportsStartsAMating) {
  EnterCorridors();
  const ObjectId male = PlaceMouse(动画物体_公老鼠, 20, 20, STATE_NORMAL, 0);
  const ObjectId female = PlaceMouse(动画物体_母老鼠, 300, 20, STATE_NORMAL, 0);
  WalkRight(male, SPEED_ADULT, 14);
  // The female goes 280 pixels left, from 300 to 20, while the male covers the same stretch the
  // other way.
  canvas().MoveAlongPath(female, 1, SPEED_ADULT, 0, 0, false, 0, false, WanderPath{0, 0, 0, 0, -280, 0});
  // One step at a time, so that the checks see the state right after the meeting. The limit of 10
  // s keeps the test from running for ever if they never meet.
  for (int ms = 0; ms < 10000 && PlayedCount(SND_MATING) == 0; ms += CANVAS_STEP_MS) Run(CANVAS_STEP_MS);
  ASSERT_EQ(PlayedCount(SND_MATING), 1);
  // Searching backwards from position 0 can only match at the start, so this tests the prefix. The
  // number behind it is the time of the meeting, which isn't fixed here.
  EXPECT_EQ(canvas().GetObjectText(male).rfind("受孕:", 0), 0u);
  EXPECT_EQ(canvas().GetObjectText(female).rfind("受孕:", 0), 0u);
  EXPECT_FALSE(canvas().IsMoving(male));
  EXPECT_FALSE(canvas().IsMoving(female));
  // The rest doesn't begin in the collision itself: the stopped walk is reported as a move end one
  // step later, and that event finds the mating tag.
  Run(CANVAS_STEP_MS);
  EXPECT_TRUE(canvas().IsRotating(male));
  EXPECT_TRUE(canvas().IsRotating(female));
}

// --- a mating from start to end --------------------------------------------------------------------

TEST_F(MouseBehaviourTest, AMatingRestsBothThenTheMaleWandersAndTheFemaleGivesBirth) {
  EnterCorridors();
  const ObjectId male = PlaceMouse(动画物体_公老鼠, 20, 20, STATE_NORMAL, 0);
  const ObjectId female = PlaceMouse(动画物体_母老鼠, 20, 60, STATE_NORMAL, 0);
  WalkRight(male, SPEED_ADULT, 10);
  WalkRight(female, SPEED_ADULT, 10);
  Run(100);
  ASSERT_TRUE(canvas().IsMoving(male));
  ASSERT_TRUE(canvas().IsMoving(female));
  sys().ClearRecords();
  SetUptime(40000);
  OnCollision(male, 0, 0, female);
  EXPECT_EQ(canvas().GetObjectText(male), "受孕:40000");
  EXPECT_EQ(canvas().GetObjectText(female), "受孕:40000");
  EXPECT_FALSE(canvas().IsMoving(male));
  EXPECT_FALSE(canvas().IsMoving(female));

  // The stops come back as move ends at the next step, and each partner starts its rest.
  Run(CANVAS_STEP_MS);
  ASSERT_TRUE(canvas().IsRotating(male));
  ASSERT_TRUE(canvas().IsRotating(female));
  const double male_angle = canvas().GetAngle(male);
  // Both rests begin at this step, so the end of the female's is measured from here too, after the
  // male has left.
  const std::int64_t rest_start = canvas().NowMs();

  // One millisecond short and then one more, which pins the end of the rest to the exact
  // millisecond. The same pair of runs is used for the female.
  Run(REST_MALE_MS - 1);
  EXPECT_EQ(canvas().GetObjectText(male), "受孕:40000");
  EXPECT_DOUBLE_EQ(canvas().GetAngle(male), male_angle) << "a rest looks still";
  Run(1);
  EXPECT_EQ(canvas().GetObjectText(male), "正常:" + std::to_string(UptimeMs()));
  EXPECT_TRUE(canvas().IsMoving(male));
  EXPECT_FALSE(canvas().IsRotating(male));
  EXPECT_EQ(canvas().GetObjectText(female), "受孕:40000");

  // The male's rest has already used part of hers, so only the remainder is run. This needs
  // REST_FEMALE_MS to be longer than REST_MALE_MS.
  Run(rest_start + REST_FEMALE_MS - 1 - canvas().NowMs());
  EXPECT_EQ(CountKind(KIND_YOUNG), 0);
  EXPECT_EQ(canvas().GetObjectText(female), "受孕:40000");
  spy().Answer(2, 4, {3});
  // Cleared just before her rest ends, so the litter must be the first choice on the list.
  sys().ClearDraws();
  Run(1);
  EXPECT_EQ(canvas().GetObjectText(female), "怀孕:2") << "a litter of 3, the first born at once";
  ASSERT_EQ(CountKind(KIND_YOUNG), 1);
  // Born on the corner of the cell the mother stands nearest to.
  int column = 0;
  int row = 0;
  // She was stopped in mid walk and may stand between two corners, so the birth cell is worked out
  // by the same snapping that PixelToCell does.
  ASSERT_TRUE(PixelToCell(canvas().GetLeft(female), canvas().GetTop(female), column, row));
  const ObjectId newborn = ObjectsOfKind(KIND_YOUNG).front();
  // The newborn is already walking along its row, so its left edge gets a pixel of slack while its
  // top must match exactly.
  EXPECT_NEAR(canvas().GetLeft(newborn), (column - 1) * 20, 1.0);
  EXPECT_EQ(canvas().GetTop(newborn), (row - 1) * 20);
  EXPECT_TRUE(canvas().IsRotating(female));
  EXPECT_FALSE(canvas().IsMoving(female));
  const std::vector<Draw> choices = ChoiceDraws();
  ASSERT_FALSE(choices.empty());
  // The litter comes first and the mother's next rest last, with whatever choices the newborn's
  // path needs in between.
  EXPECT_EQ(choices.front(), (Draw{2, 4}));
  EXPECT_EQ(choices.back(), (Draw{800, 1200}));
}

TEST_F(MouseBehaviourTest, ALitterOfTwoFromTheRestToHerNextWalk) {
  EnterCorridors();
  const ObjectId mother = PlaceMouse(动画物体_母老鼠, 20, 20, STATE_MATING, 0);
  ASSERT_EQ(canvas().NowMs() % CANVAS_STEP_MS, 0);
  spy().Answer(2, 4, {2});
  // The number in her tag counts the young still to come. With a litter of 2 it reads 1 after the
  // first birth and 0 after the second, 900 ms later. She then rests another 1100 ms before she
  // wanders, so two births take two drawn rests.
  spy().Answer(800, 1200, {900, 1100});
  sys().ClearDraws();
  OnMoveEnded(mother);  // her stop comes back as the end of her walk
  ASSERT_TRUE(canvas().IsRotating(mother));

  Run(REST_FEMALE_MS - 1);
  EXPECT_EQ(CountKind(KIND_YOUNG), 0);
  Run(1);
  EXPECT_EQ(CountKind(KIND_YOUNG), 1) << "the first birth ends the mating rest";
  EXPECT_EQ(canvas().GetObjectText(mother), "怀孕:1");

  Run(899);
  EXPECT_EQ(CountKind(KIND_YOUNG), 1);
  Run(1);
  EXPECT_EQ(CountKind(KIND_YOUNG), 2) << "the second birth ends the first rest";
  EXPECT_EQ(canvas().GetObjectText(mother), "怀孕:0");
  EXPECT_TRUE(canvas().IsRotating(mother));

  Run(1099);
  EXPECT_EQ(canvas().GetObjectText(mother), "怀孕:0");
  EXPECT_FALSE(canvas().IsMoving(mother));
  Run(1);
  EXPECT_EQ(canvas().GetObjectText(mother), "正常:" + std::to_string(UptimeMs()));
  EXPECT_TRUE(canvas().IsMoving(mother)) << "one more rest, then she wanders";
  EXPECT_FALSE(canvas().IsRotating(mother));

  // By the end of this run the firstborn is 900 + 1100 + 5000 = 7000 ms old, below the least
  // growth threshold of 8000, so no young mouse can leave the count by growing up.
  Run(5000);
  EXPECT_EQ(CountKind(KIND_YOUNG), 2);
  // Her litter and her two rests; whatever follows belongs to her walks, not to more births.
  const std::vector<Draw> draws = ChoiceDraws();
  ASSERT_GE(draws.size(), 3u);
  EXPECT_EQ(std::vector<Draw>(draws.begin(), draws.begin() + 3),
            (std::vector<Draw>{{2, 4}, {800, 1200}, {800, 1200}}));
  // A further litter or rest would show here as another draw of its range, even if no mouse had
  // been born yet.
  for (std::size_t i = 3; i < draws.size(); ++i) {
    EXPECT_NE(draws[i], (Draw{2, 4}));
    EXPECT_NE(draws[i], (Draw{800, 1200}));
  }
  // Both scripted rests and the litter were used, so the times above came from these answers and
  // not from chance.
  EXPECT_EQ(spy().AnswersLeft(), 0u);
}

TEST_F(MouseBehaviourTest, ABirthPlansTheNewbornsWalkBeforeTheMothersRest) {
  EnterCorridors();
  // In the middle of the corridor the newborn has two ways to go.
  const ObjectId mother = PlaceMouse(动画物体_母老鼠, 100, 20, STATE_PREGNANT, 1);
  sys().ClearDraws();
  // The draw of 1 to 2 is the newborn's first direction; its later steps are forced and filtered
  // out. The mother's rest follows, so changing the two round would shift every later random
  // number.
  OnRotationEnded(mother);
  EXPECT_EQ(ChoiceDraws(), (std::vector<Draw>{{1, 2}, {800, 1200}}));
  EXPECT_EQ(canvas().GetObjectText(mother), "怀孕:0");
}

TEST_F(MouseBehaviourTest, AMotherWithNoYoungLeftWandersWithoutABirth) {
  // Zero is the usual end of a litter, and the negative counts must end it as well. The least
  // value can't be lowered without overflow, so the count has to be tested before one is taken
  // off.
  for (const std::int32_t left : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
    SCOPED_TRACE(left);
    EnterCorridors();
    const ObjectId mother = PlaceMouse(动画物体_母老鼠, 20, 20, STATE_PREGNANT, left);
    // The last argument is the length in milliseconds: the rotation ends within the run of 1000
    // below, and the canvas reports it as it would the end of a real rest.
    canvas().StartRotation(mother, 1, 50000, 0, 1000);
    sys().ClearDraws();
    Run(1000);
    EXPECT_EQ(canvas().GetObjectText(mother), "正常:" + std::to_string(UptimeMs()));
    EXPECT_TRUE(canvas().IsMoving(mother));
    EXPECT_EQ(CountKind(KIND_YOUNG), 0);
    // Neither a litter nor a rest is drawn, and from the left end of the corridor her walk offers
    // no choice either.
    EXPECT_TRUE(ChoiceDraws().empty());
  }
}

// --- the loss inside a birth -----------------------------------------------------------------------

TEST_F(MouseBehaviourTest, ABirthWithFiftyAliveLosesTheLevelInsideTheMothersRest) {
  EnterCorridors();
  const ObjectId mother = PlaceMouse(动画物体_母老鼠, 20, 20, STATE_PREGNANT, 2);
  // The young fill columns 2 to 29 of the lower corridor and then start again from the left, so
  // some cells hold two. With the mother they make the fifty.
  for (int i = 0; i < 49; ++i) PlaceMouse(动画物体_小老鼠, 20 + 20 * (i % 28), 60, STATE_NORMAL, 0);
  ASSERT_EQ(MiceAlive(), 50);
  canvas().StartRotation(mother, 1, 50000, 0, 900);
  // The hook looks at the level while the message is being shown. Once Run returns the mice have
  // been cleared away, and this moment could no longer be checked.
  int young_at_message = -1;
  bool mother_at_message = false;
  sys().SetMessageHook([&](const RecordedMessage&) {
    young_at_message = CountKind(KIND_YOUNG);
    mother_at_message = canvas().ObjectExists(mother);
  });

  Run(900);
  // Removed as soon as it has done its work, since it refers to local variables of this test.
  sys().SetMessageHook(nullptr);
  ASSERT_EQ(sys().Messages().size(), 1u);
  EXPECT_EQ(sys().Messages()[0].text, "老鼠成灾了！");
  EXPECT_EQ(young_at_message, 49) << "no young mouse is born into a full level";
  EXPECT_TRUE(mother_at_message);
  EXPECT_FALSE(canvas().ObjectExists(mother));
  EXPECT_EQ(current_level, 0);
  ASSERT_EQ(canvas().ObjectCount(), 4);
  // The mother's rest and tag after the birth fall on nothing: the buttons are untouched.
  for (const ObjectId button : ObjectsOfKind(KIND_BUTTON_GRASS)) {
    EXPECT_EQ(canvas().GetObjectText(button), "");
    EXPECT_FALSE(canvas().IsRotating(button));
  }
  // Ten more seconds give any rest or walk left over from the lost level time to fire. There must
  // be no second message and no new object.
  Run(10000);
  EXPECT_EQ(sys().Messages().size(), 1u);
  EXPECT_EQ(canvas().ObjectCount(), 4);
}

}  // namespace
