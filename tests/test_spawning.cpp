// Spawning young mice, and the loss when a birth is due with fifty mice alive.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game_fixture.h"
#include "mice/spawning.h"
#include "system_spy.h"
#include "words/kinds.h"
#include "words/sounds.h"
#include "words/states.h"

namespace {

using Draw = std::pair<int, int>;

// Fills small levels with an exact number of mice, calls SpawnYoungMouse directly with a cell and
// a spin time, and looks at the canvas, the messages, the sounds and the random draws that follow.
// A birth has three outcomes: below fifty mice it happens, at fifty or more in an open level it
// loses the level and leads to the title screen, and in a level already tagged closed it happens
// whatever the count. The later tests follow the newborn itself: its spin, its first walk, its
// place and its tag. Simulated time moves on through Run, so states between two calls can be
// examined to the millisecond.
class SpawningTest : public GameTest {
 protected:
  /// A 32 by 32 level of open floor inside a ring of walls.
  void EnterOpenField() {
    std::vector<std::string> rows(32, "#" + std::string(30, '.') + "#");
    rows.front() = rows.back() = std::string(32, '#');
    EnterTinyLevel(rows);
  }

  /// Objects of `tmpl` standing on the field, none touching another (25-pixel spacing).
  void Place(TemplateId tmpl, int count, const std::string& text = "正常:0") {
    // placed_ advances along with i and is kept between calls, so males, females and young
    // continue one grid instead of landing on each other.
    for (int i = 0; i < count; ++i, ++placed_) {
      // 23 objects fit in a row, at x = 20 to 570; the 24th, with placed_ at 23, starts the next
      // row at (20, 45).
      const int x = 20 + (placed_ % 23) * 25;
      const int y = 20 + (placed_ / 23) * 25;
      canvas().SetObjectText(canvas().CreateObject(tmpl, x, y, true), text);
    }
  }

  /// A corridor along row 2, columns 2 to 30: a mouse at its left end (20, 20) can only go right.
  void EnterCorridor() {
    EnterTinyLevel({std::string(32, '#'), "#" + std::string(29, '.') + "##", std::string(32, '#')});
  }

  // Entering a new level does not reset this, so each case sets it back to 0 before placing.
  int placed_ = 0;
};

TEST_F(SpawningTest, TheFiftiethMouseIsBornAndOnlyMiceCount) {
  const struct {
    const char* name;
    int males, females, young;
    bool others;  ///< bombs, sparks, death marks and terrain layers besides
  } cases[] = {
      {"49 young", 0, 0, 49, false},
      {"49 of each kind", 16, 16, 17, false},
      {"49 mice among many other objects", 20, 9, 20, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EnterOpenField();
    placed_ = 0;
    Place(动画物体_公老鼠, c.males);
    Place(动画物体_母老鼠, c.females);
    Place(动画物体_小老鼠, c.young);
    if (c.others) {
      // The empty text replaces the default mouse tag, which these objects do not carry.
      Place(动画物体_炸弹, 5, "");
      Place(动画物体_火花, 3, "");
      Place(动画物体_死亡标, 4, "");
      AddTerrainLayers();
    }
    ASSERT_EQ(MiceAlive(), 49);
    sys().ClearRecords();

    // The limit is compared with the mice alive before the birth: 49 is still below it, so the
    // fiftieth is born.
    SpawnYoungMouse(16, 16, 0);
    EXPECT_EQ(MiceAlive(), 50);
    EXPECT_EQ(CountKind(KIND_YOUNG), c.young + 1);
    EXPECT_TRUE(sys().Messages().empty());
    EXPECT_EQ(current_level, 1);
    // An empty tag means the level is still open.
    EXPECT_EQ(ReadProperty(PROP_TAG), "");
  }
}

TEST_F(SpawningTest, WithFiftyAliveTheSpawnLosesTheLevel) {
  // The mix of kinds must not matter, only the sum; 60 mice show that the loss comes at fifty or
  // more, not just at exactly fifty.
  const struct {
    const char* name;
    int males, females, young;
    bool others;
  } cases[] = {
      {"50 young", 0, 0, 50, false},
      {"50 males", 50, 0, 0, false},
      {"50 females", 0, 50, 0, false},
      {"50 of each kind, among other objects", 17, 17, 16, true},
      {"60 mice", 20, 20, 20, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EnterOpenField();
    placed_ = 0;
    Place(动画物体_公老鼠, c.males);
    Place(动画物体_母老鼠, c.females);
    Place(动画物体_小老鼠, c.young);
    if (c.others) {
      Place(动画物体_炸弹, 5, "");
      Place(动画物体_死亡标, 4, "");
      AddTerrainLayers();
    }
    // Taken now because the title screen has replaced the level by the time the spawn returns.
    const int young_before = CountKind(KIND_YOUNG);
    const int objects_before = canvas().ObjectCount();
    sys().ClearRecords();

    // No count can be -1, so the comparisons below also fail if the message never appeared.
    int young_at_message = -1;
    int objects_at_message = -1;
    // The hook runs inside SpawnYoungMouse, while the message is up; that is the one moment at
    // which the lost level can still be counted.
    sys().SetMessageHook([&](const RecordedMessage&) {
      young_at_message = CountKind(KIND_YOUNG);
      objects_at_message = canvas().ObjectCount();
    });
    std::vector<SystemSpy::Call> calls;
    {
      // The inner block ends the spy's life before the checks; its calls are copied out first.
      SystemSpy spy(sys(), canvas());
      SpawnYoungMouse(16, 16, 0);
      calls = spy.Calls();
    }
    // The hook holds references to locals of this loop pass and must be gone before they are.
    sys().SetMessageHook(nullptr);

    // While the player reads the message the level still stands, without a new young mouse.
    EXPECT_EQ(young_at_message, young_before);
    EXPECT_EQ(objects_at_message, objects_before);

    // Closed first, then the sound is stopped and the plague sound played, then the message; the
    // screen change stops the sound once more.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].what, "stop");
    EXPECT_EQ(calls[1].what, "play");
    EXPECT_EQ(calls[1].wav, SND_PLAGUE.data());
    EXPECT_FALSE(calls[1].flag);
    EXPECT_EQ(calls[2].what, "message");
    // The tag recorded with each call shows the level closed before the first of them. A birth
    // that falls due while the message is up then finds a closed level and cannot lose it again.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(calls[i].tag, TAG_CLOSED) << calls[i].what;

    ASSERT_EQ(sys().Messages().size(), 1u);
    EXPECT_EQ(sys().Messages()[0].text, "老鼠成灾了！");
    EXPECT_EQ(sys().Messages()[0].icon, 48);
    EXPECT_EQ(sys().Messages()[0].title, "Quobble");
    EXPECT_EQ(PlayedCount(SND_PLAGUE), 1);

    // Back on the title screen.
    EXPECT_EQ(current_level, 0);
    EXPECT_EQ(canvas().ObjectCount(), 4);
    EXPECT_EQ(CountKind(KIND_BUTTON_GRASS), 1);
    EXPECT_EQ(MiceAlive(), 0);
    // The tag is cleared again, so the closed state does not carry over to the title screen.
    EXPECT_EQ(ReadProperty(PROP_TAG), "");
    EXPECT_TRUE(current_map.Empty());
  }
}

TEST_F(SpawningTest, AClosedLevelTakesItsYoungMiceWithoutASecondLoss) {
  // Fifty is the count at which an open level would be lost, and 55 lies beyond it.
  for (const int alive : {50, 55}) {
    SCOPED_TRACE(alive);
    EnterOpenField();
    placed_ = 0;
    Place(动画物体_小老鼠, alive);
    WriteProperty(PROP_TAG, TAG_CLOSED);
    sys().ClearRecords();

    SpawnYoungMouse(16, 16, 0);
    EXPECT_EQ(MiceAlive(), alive + 1);
    EXPECT_TRUE(sys().Messages().empty());
    // Sounds of kind TEMPLATE may accompany the creation of an object; the loss would add a stop
    // and a play of another kind.
    for (const RecordedSound& sound : sys().Sounds()) {
      EXPECT_EQ(sound.kind, RecordedSound::Kind::TEMPLATE) << "the game itself plays and stops nothing";
    }
    EXPECT_EQ(current_level, 1);
    EXPECT_EQ(ReadProperty(PROP_TAG), TAG_CLOSED);
  }
}

TEST_F(SpawningTest, ASpinningNewbornTurnsOnTheSpotThenSetsOff) {
  // 1 is the shortest spin and 140 ends exactly with the second quarter turn; the longer two leave
  // time to watch the angle.
  for (const int spin : {1, 140, 1500, 2500}) {
    SCOPED_TRACE(spin);
    EnterCorridor();
    sys().ClearDraws();
    SpawnYoungMouse(2, 2, spin);
    ASSERT_EQ(CountKind(KIND_YOUNG), 1);
    const ObjectId mouse = ObjectsOfKind(KIND_YOUNG).front();
    EXPECT_EQ(canvas().GetLeft(mouse), 20);
    EXPECT_EQ(canvas().GetTop(mouse), 20);
    EXPECT_TRUE(canvas().IsRotating(mouse));
    EXPECT_FALSE(canvas().IsMoving(mouse));
    EXPECT_TRUE(sys().Draws().empty()) << "no path is planned before the spin ends";

    if (spin > 140) {
      Run(70);
      EXPECT_DOUBLE_EQ(canvas().GetAngle(mouse), 90.0);  // a quarter turn every 70 ms
      Run(70);
      EXPECT_DOUBLE_EQ(canvas().GetAngle(mouse), 180.0);
      // Together with the two runs of 70 this stops one millisecond before the end: for 1500, 70 +
      // 70 + 1359 = 1499.
      Run(spin - 141);
    } else {
      Run(spin - 1);
    }
    EXPECT_TRUE(canvas().IsRotating(mouse));
    EXPECT_FALSE(canvas().IsMoving(mouse));
    Run(1);
    EXPECT_FALSE(canvas().IsRotating(mouse));
    EXPECT_TRUE(canvas().IsMoving(mouse)) << "the end of the spin sends it off";
  }
}

TEST_F(SpawningTest, ANewbornWithNoSpinSetsOffAtOnceFromItsCorner) {
  // Negative spin times count as no spin at all.
  for (const int spin : {0, -1, -2500}) {
    SCOPED_TRACE(spin);
    EnterCorridor();
    // The distance walked is checked to within a pixel below, so the walk has to begin on a canvas
    // step.
    ASSERT_EQ(canvas().NowMs() % CANVAS_STEP_MS, 0);
    // A forced step still draws a number, from 1 to 1, so the log afterwards gives the length of
    // the planned path.
    sys().ClearDraws();
    SpawnYoungMouse(2, 2, spin);
    const ObjectId mouse = ObjectsOfKind(KIND_YOUNG).front();
    EXPECT_EQ(canvas().GetLeft(mouse), 20);
    EXPECT_EQ(canvas().GetTop(mouse), 20);
    EXPECT_FALSE(canvas().IsRotating(mouse));
    EXPECT_TRUE(canvas().IsMoving(mouse));
    // The corridor leaves one way on: fifteen forced steps, sixteen cells.
    EXPECT_EQ(sys().Draws(), std::vector<Draw>(15, Draw{1, 1}));

    // The walk starts where the mouse stands, with no snap, and goes right at the young speed.
    Run(1000);
    EXPECT_NEAR(canvas().GetLeft(mouse), 20 + SPEED_YOUNG * CANVAS_SPEED_SCALE, 1.0);
    EXPECT_EQ(canvas().GetTop(mouse), 20);
  }
}

// With no spin the mouse would set off at once, but no path leads out of a wall cell. The extra
// second shows that it does not start later either.
TEST_F(SpawningTest, ANewbornOnAWallStandsStill) {
  EnterCorridor();
  SpawnYoungMouse(1, 1, 0);
  const ObjectId mouse = ObjectsOfKind(KIND_YOUNG).front();
  EXPECT_FALSE(canvas().IsMoving(mouse));
  EXPECT_FALSE(canvas().IsRotating(mouse));
  Run(1000);
  EXPECT_EQ(canvas().GetLeft(mouse), 0);
  EXPECT_EQ(canvas().GetTop(mouse), 0);
}

TEST_F(SpawningTest, TheNewbornStandsOnItsCellCornerTaggedWithItsBirthTime) {
  const struct {
    int column, row;
    std::int32_t uptime;
  } cases[] = {{2, 2, 0},           {31, 31, 123456},         {1, 1, 2147483000},
               {16, 9, -2147483000}, {5, 30, 2147483647},      {30, 5, -1}};
  // Without walls any cell can take a newborn, the corner cell (1, 1) included.
  EnterTinyLevel(std::vector<std::string>(32, std::string(32, '.')));
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
    // Uptime is this base plus the canvas clock, so the time already run is taken off: for 123456
    // at clock 500 the base is 122956.
    sys().SetUptimeBase(static_cast<std::int32_t>(c.uptime - canvas().NowMs()));
    ASSERT_EQ(UptimeMs(), c.uptime);
    SpawnYoungMouse(c.column, c.row, 2000);
    // The level is entered once for all cases, so earlier newborns are still there and the latest
    // is the last in the list.
    const ObjectId mouse = ObjectsOfKind(KIND_YOUNG).back();
    EXPECT_EQ(canvas().GetLeft(mouse), (c.column - 1) * 20);
    EXPECT_EQ(canvas().GetTop(mouse), (c.row - 1) * 20);
    EXPECT_EQ(canvas().GetObjectText(mouse), "正常:" + std::to_string(c.uptime));
  }
}

}  // namespace
