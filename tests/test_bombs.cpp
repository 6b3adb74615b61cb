// Dropping bombs and their blasts, on the headless system with the real canvas and game code:
// where a press puts a bomb and when it is refused, the fuse and the spark, and what a blast
// takes: mice (kills and death marks), bombs and death marks, never terrain or other sparks.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bomb_fixture.h"
#include "mice/wander_path.h"
#include "words/kinds.h"
#include "words/sounds.h"
#include "words/states.h"

namespace {

/// Open floor with one wall cell (5, 5) and one tunnel cell (7, 5). A press at (80, 80) goes to the
/// wall cell, one at (120, 80) to the tunnel cell.
std::vector<std::string> FloorWallTunnelMap() {
  std::vector<std::string> rows = OpenFloorMap();
  rows[4][4] = '#';
  rows[4][6] = 'o';
  return rows;
}

struct Rect {
  int left, top, width, height;
};

/// The spark of a bomb at (left, top), with the shipped sizes: 22 pixels up and left, 64 square.
Rect SparkRectOfBombAt(int left, int top) { return {left - 22, top - 22, 64, 64}; }

using BombPlacementTest = BombTest;

TEST_F(BombPlacementTest, APressOnTheTitleScreenDoesNothing) {
  ASSERT_EQ(current_level, 0);
  sys().ClearRecords();
  canvas().PressLeft(300, 300);
  EXPECT_EQ(CountKind(KIND_BOMB), 0);
  EXPECT_EQ(GameSoundsPlayed(), 0);

  // Not even the refusal sound when the tag reads closed: the title screen is left alone first.
  WriteProperty(PROP_TAG, TAG_CLOSED);
  canvas().PressLeft(300, 300);
  EXPECT_EQ(CountKind(KIND_BOMB), 0);
  EXPECT_EQ(GameSoundsPlayed(), 0);
}

TEST_F(BombPlacementTest, ThePressGoesToTheCellPixelToCellChooses) {
  const struct {
    const char* what;
    int x, y;
    bool placed;
    int left, top;
  } cases[] = {
      {"top-left pixel", 0, 0, true, 0, 0},
      {"nine pixels in", 9, 9, true, 0, 0},
      {"ten pixels in goes one cell on", 10, 10, true, 20, 20},
      {"(15, 5) goes right, not down", 15, 5, true, 20, 0},
      {"last pixel before the edge band", 629, 629, true, 620, 620},
      {"right edge band, top row", 629, 0, true, 620, 0},
      {"wall", 80, 80, false, 0, 0},
      {"wall, reached from its upper left", 70, 70, false, 0, 0},
      {"tunnel", 120, 80, false, 0, 0},
      {"x 630", 630, 5, false, 0, 0},
      {"y 630", 5, 630, false, 0, 0},
      {"x 639", 639, 300, false, 0, 0},
      {"y 639", 300, 639, false, 0, 0},
      {"bottom-right corner band", 630, 630, false, 0, 0},
      {"last pixel of the canvas", 639, 639, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EnterTinyLevel(FloorWallTunnelMap());
    sys().ClearRecords();
    const ObjectId bomb = Press(c.x, c.y);
    EXPECT_EQ(GameSoundsPlayed(), 0) << "a press that is not refused plays no sound of the game's own";
    if (!c.placed) {
      EXPECT_EQ(bomb, 0u);
      EXPECT_EQ(canvas().ObjectCount(), 0);
      continue;
    }
    ASSERT_NE(bomb, 0u);
    EXPECT_EQ(canvas().ObjectCount(), 1);
    EXPECT_EQ(canvas().GetLeft(bomb), c.left);
    EXPECT_EQ(canvas().GetTop(bomb), c.top);
    EXPECT_EQ(canvas().GetWidth(bomb), 20);
    EXPECT_EQ(canvas().GetObjectText(bomb), "") << "a new bomb carries no state";
  }
}

TEST_F(BombPlacementTest, FiveBombsAtMostThenEveryPressIsRefusedUntilOneGoes) {
  EnterTinyLevel(FloorWallTunnelMap());
  sys().ClearRecords();
  // Far apart, so that the first bomb's spark reaches none of the others.
  ASSERT_NE(Press(300, 300), 0u);
  Run(1000);
  const std::pair<int, int> later[] = {{100, 500}, {300, 500}, {500, 500}, {500, 300}};
  for (const auto& [x, y] : later) {
    ASSERT_NE(Press(x, y), 0u) << "bomb at " << x << ", " << y << " is within the five";
  }
  EXPECT_EQ(CountKind(KIND_BOMB), 5);
  EXPECT_EQ(PlayedCount(SND_REFUSE), 0);

  // The sixth is refused wherever it lands: the limit comes before the cell.
  const struct {
    const char* what;
    int x, y;
  } sixth[] = {{"floor", 100, 100}, {"wall", 80, 80}, {"tunnel", 120, 80}, {"outside the map", 635, 635}};
  int refusals = 0;
  for (const auto& p : sixth) {
    SCOPED_TRACE(p.what);
    EXPECT_EQ(Press(p.x, p.y), 0u);
    EXPECT_EQ(PlayedCount(SND_REFUSE), ++refusals);
  }
  for (const RecordedSound& s : sys().Sounds()) {
    if (s.kind == RecordedSound::Kind::PLAY) {
      EXPECT_FALSE(s.flag) << "SND_REFUSE is played without the flag";
    }
  }

  Run(FUSE_MS - 1000 - 1);
  EXPECT_EQ(Press(100, 100), 0u) << "a millisecond before the first fuse ends, five are still alive";
  EXPECT_EQ(PlayedCount(SND_REFUSE), ++refusals);
  Run(1);
  ASSERT_EQ(CountKind(KIND_BOMB), 4);
  EXPECT_NE(Press(100, 100), 0u) << "once one of the five has gone, the next press places again";
  EXPECT_EQ(PlayedCount(SND_REFUSE), refusals);
}

TEST_F(BombPlacementTest, AClosedLevelRefusesEveryPressWithTheSound) {
  EnterTinyLevel(FloorWallTunnelMap());
  WriteProperty(PROP_TAG, TAG_CLOSED);
  sys().ClearRecords();
  const struct {
    const char* what;
    int x, y;
  } presses[] = {{"floor", 300, 300}, {"wall", 80, 80}, {"tunnel", 120, 80}, {"edge band", 635, 635}};
  int refusals = 0;
  for (const auto& p : presses) {
    SCOPED_TRACE(p.what);
    EXPECT_EQ(Press(p.x, p.y), 0u);
    EXPECT_EQ(PlayedCount(SND_REFUSE), ++refusals);
  }
  EXPECT_EQ(canvas().ObjectCount(), 0);
}

TEST_F(BombPlacementTest, APressWhileTheLossMessageIsOpenIsRefused) {
  EnterTinyLevelWithTerrain(OpenFloorMap(), 3);
  for (int i = 0; i < POPULATION_LIMIT; ++i) {
    PlaceMouse(动画物体_小老鼠, (i % 25) * 20, (i / 25) * 20, STATE_NORMAL, 1 << 30);
  }
  sys().ClearRecords();
  bool hooked = false;
  sys().SetMessageHook([&](const RecordedMessage& m) {
    hooked = true;
    ASSERT_EQ(m.icon, 48);
    EXPECT_EQ(Press(300, 300), 0u);
    EXPECT_EQ(PlayedCount(SND_REFUSE), 1);
  });
  SpawnYoungMouse(16, 16, 0);  // the fifty-first: the level is lost
  EXPECT_TRUE(hooked);
  EXPECT_EQ(current_level, 0);
}

TEST_F(BombPlacementTest, TwoBombsMayShareACellAndAMouseDoesNotStopOne) {
  EnterTinyLevel(OpenFloorMap());
  PlaceMouse(动画物体_公老鼠, 200, 200, STATE_NORMAL, 0);
  sys().ClearRecords();
  const ObjectId first = Press(205, 195);
  const ObjectId second = Press(200, 200);
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  for (const ObjectId bomb : {first, second}) {
    EXPECT_EQ(canvas().GetLeft(bomb), 200);
    EXPECT_EQ(canvas().GetTop(bomb), 200);
  }
  EXPECT_EQ(PlayedCount(SND_REFUSE), 0);
}

TEST_F(BombPlacementTest, ABombCountsDownFiveSecondsThenLeavesACentredSpark) {
  EnterTinyLevelWithTerrain(OpenFloorMap());
  PlaceMouse(动画物体_公老鼠, 600, 600, STATE_NORMAL, 0);  // keeps the level from being won
  const ObjectId bomb = Press(200, 200);
  ASSERT_NE(bomb, 0u);
  EXPECT_EQ(canvas().GetFrame(bomb), 0) << "the countdown starts on the bare bomb";
  for (int frame = 1; frame <= 4; ++frame) {
    Run(999);
    EXPECT_EQ(canvas().GetFrame(bomb), frame - 1) << "just before second " << frame;
    Run(1);
    EXPECT_EQ(canvas().GetFrame(bomb), frame) << "at second " << frame;
  }
  Run(999);
  ASSERT_TRUE(canvas().ObjectExists(bomb)) << "the bomb still shows 1 a millisecond before its end";
  EXPECT_EQ(CountKind(KIND_SPARK), 0);
  Run(1);
  EXPECT_FALSE(canvas().ObjectExists(bomb)) << "5000 ms after the press the bomb goes";
  const std::vector<ObjectId> sparks = ObjectsOfKind(KIND_SPARK);
  ASSERT_EQ(sparks.size(), 1u);
  EXPECT_EQ(canvas().GetLeft(sparks[0]), 178) << "22 pixels left of the bomb";
  EXPECT_EQ(canvas().GetTop(sparks[0]), 178) << "22 pixels above the bomb";
  EXPECT_EQ(canvas().GetWidth(sparks[0]), 64);
  EXPECT_EQ(canvas().GetHeight(sparks[0]), 64);
  EXPECT_TRUE(canvas().IsVisible(sparks[0]));

  // The spark plays once and goes by itself.
  Run(SparkMs() - 1);
  EXPECT_EQ(CountKind(KIND_SPARK), 1);
  Run(1);
  EXPECT_EQ(CountKind(KIND_SPARK), 0);
  EXPECT_EQ(MiceAlive(), 1);
}

TEST_F(BombPlacementTest, TheSparkIsCentredByTheSizeOfItsTemplate) {
  EnterTinyLevelWithTerrain(OpenFloorMap());
  WriteProperty(动画物体_火花, PROP_WIDTH, 40);
  WriteProperty(动画物体_火花, PROP_HEIGHT, 50);
  ASSERT_NE(Press(0, 0), 0u);
  Run(FUSE_MS);
  const std::vector<ObjectId> sparks = ObjectsOfKind(KIND_SPARK);
  ASSERT_EQ(sparks.size(), 1u);
  EXPECT_EQ(canvas().GetLeft(sparks[0]), -10);  // 0 + (20 - 40) div 2
  EXPECT_EQ(canvas().GetTop(sparks[0]), -15);   // 0 + (20 - 50) div 2
}

using BlastTest = BombTest;

TEST_F(BlastTest, EveryMouseTheSparkMeetsIsKilledAndLeavesAMarkForTwoSeconds) {
  EnterTinyLevelWithTerrain(OpenFloorMap());
  // The bomb at (200, 200) makes a spark over x and y from 178 to 241, both ends included.
  const struct {
    const char* what;
    TemplateId tmpl;
    int left, top;
    bool dies;
  } mice[] = {
      {"on the bomb", 动画物体_公老鼠, 200, 200, true},
      {"right edge on the spark's first column", 动画物体_母老鼠, 159, 200, true},
      {"one pixel short on the left", 动画物体_小老鼠, 158, 200, false},
      {"on the spark's last column", 动画物体_小老鼠, 241, 210, true},
      {"one pixel past on the right", 动画物体_母老鼠, 242, 200, false},
      {"bottom edge on the spark's first row", 动画物体_小老鼠, 190, 159, true},
      {"one pixel short above", 动画物体_公老鼠, 200, 158, false},
      {"one pixel past below", 动画物体_小老鼠, 200, 242, false},
      {"corner pixel", 动画物体_母老鼠, 241, 241, true},
      {"between cells", 动画物体_公老鼠, 213, 187, true},
  };
  // Only males meet males and young mice here, so no pair mates while the bomb burns.
  std::vector<ObjectId> placed;
  for (const auto& m : mice) placed.push_back(PlaceMouse(m.tmpl, m.left, m.top, STATE_NORMAL, 7));
  ASSERT_NE(Press(200, 200), 0u);
  Run(BlastDelayMs() - 1);
  EXPECT_EQ(MiceAlive(), 10) << "nothing is hit while the spark plays";
  EXPECT_EQ(kill_count, 0);
  Run(1);

  int kills = 0;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    SCOPED_TRACE(mice[i].what);
    EXPECT_EQ(canvas().ObjectExists(placed[i]), !mice[i].dies);
    if (!mice[i].dies) {
      EXPECT_EQ(canvas().GetObjectText(placed[i]), STATE_NORMAL + ":7") << "a survivor keeps its state";
      continue;
    }
    ++kills;
    bool marked = false;
    for (const ObjectId mark : ObjectsOfKind(KIND_DEATH_MARK)) {
      marked = marked || (canvas().GetLeft(mark) == mice[i].left && canvas().GetTop(mark) == mice[i].top);
    }
    EXPECT_TRUE(marked) << "a death mark at the mouse's top-left";
  }
  EXPECT_EQ(kill_count, kills);
  EXPECT_EQ(CountKind(KIND_DEATH_MARK), kills) << "marks made during the blast are not blasted by it";
  EXPECT_EQ(CountKind(KIND_TERRAIN), 3);

  Run(DEATH_MARK_MS - 1);
  EXPECT_EQ(CountKind(KIND_DEATH_MARK), kills);
  Run(1);
  EXPECT_EQ(CountKind(KIND_DEATH_MARK), 0) << "the marks go 2000 ms after the kill";
  EXPECT_EQ(kill_count, kills) << "a mark that goes by itself is no kill";
}

TEST_F(BlastTest, ABombInsideABlastVanishesWithoutASpark) {
  EnterTinyLevelWithTerrain(OpenFloorMap());
  PlaceMouse(动画物体_公老鼠, 600, 600, STATE_NORMAL, 0);  // keeps the level from being won
  ASSERT_NE(Press(200, 200), 0u);
  Run(1000);
  const ObjectId covered = Press(240, 200);  // inside the first spark, its fuse ends 40 ms after the blast
  const ObjectId clear = Press(300, 200);    // outside it
  ASSERT_NE(covered, 0u);
  ASSERT_NE(clear, 0u);
  RunTo(BlastDelayMs());
  EXPECT_FALSE(canvas().ObjectExists(covered)) << "the blast takes the bomb";
  EXPECT_TRUE(canvas().ObjectExists(clear));
  EXPECT_EQ(CountKind(KIND_SPARK), 0) << "a bomb taken by a blast makes no spark";
  RunTo(1000 + FUSE_MS);
  ASSERT_EQ(CountKind(KIND_SPARK), 1) << "the bomb outside burns down as usual";
  EXPECT_EQ(canvas().GetLeft(ObjectsOfKind(KIND_SPARK)[0]), 278);
  EXPECT_EQ(kill_count, 0);
}

TEST_F(BlastTest, ADeathMarkInALaterBlastVanishesWithoutAKill) {
  EnterTinyLevelWithTerrain(OpenFloorMap());
  PlaceMouse(动画物体_公老鼠, 600, 600, STATE_NORMAL, 0);  // keeps the level from being won
  PlaceMouse(动画物体_母老鼠, 230, 200, STATE_NORMAL, 0);
  ASSERT_NE(Press(200, 200), 0u);  // its spark (178..241) kills the female
  Run(1000);
  ASSERT_NE(Press(260, 200), 0u);  // outside the first spark; its own (238..301) covers the mark
  RunTo(BlastDelayMs());
  ASSERT_EQ(kill_count, 1);
  ASSERT_EQ(CountKind(KIND_DEATH_MARK), 1);
  RunTo(1000 + BlastDelayMs());
  EXPECT_EQ(CountKind(KIND_DEATH_MARK), 0) << "the second blast takes the mark long before its 2000 ms";
  EXPECT_EQ(kill_count, 1) << "a mark is no kill";
  EXPECT_EQ(MiceAlive(), 1);
}

TEST_F(BlastTest, TerrainAndOtherSparksAreNeverHit) {
  EnterTinyLevelWithTerrain(OpenFloorMap());
  PlaceMouse(动画物体_公老鼠, 600, 600, STATE_NORMAL, 0);  // keeps the level from being won
  const ObjectId victim = PlaceMouse(动画物体_小老鼠, 200, 200, STATE_NORMAL, 0);
  ASSERT_NE(Press(200, 200), 0u);
  Run(500);
  ASSERT_NE(Press(220, 200), 0u);  // burns down inside the first spark, before its blast
  RunTo(500 + FUSE_MS);
  const std::vector<ObjectId> sparks = ObjectsOfKind(KIND_SPARK);
  ASSERT_EQ(sparks.size(), 2u);
  RunTo(BlastDelayMs());
  EXPECT_FALSE(canvas().ObjectExists(victim)) << "the first blast went off";
  EXPECT_FALSE(canvas().ObjectExists(sparks[0]));
  EXPECT_TRUE(canvas().ObjectExists(sparks[1])) << "a spark inside another's blast plays on";
  EXPECT_EQ(canvas().GetObjectText(sparks[1]), "");
  EXPECT_EQ(CountKind(KIND_TERRAIN), 3) << "the terrain layers cover every blast and are never hit";
  RunTo(500 + BlastDelayMs());
  EXPECT_EQ(CountKind(KIND_SPARK), 0);
  EXPECT_EQ(CountKind(KIND_TERRAIN), 3);
  EXPECT_EQ(CountKind(KIND_DEATH_MARK), 0) << "the second blast took the first one's death mark";
  EXPECT_EQ(kill_count, 1);
}

/// A corridor along row 2, columns 2 to 31, walls all round.
std::vector<std::string> CorridorMap() {
  std::vector<std::string> rows(32, std::string(32, '#'));
  for (int column = 2; column <= 31; ++column) rows[1][column - 1] = '.';
  return rows;
}

TEST_F(BlastTest, TheBlastTakesWhatTheSparkCoversWhenItEnds) {
  // A young mouse walks east along the corridor from (20, 20) at its own speed; the bomb is dropped
  // so that the blast finds the mouse a few pixels in or out of the spark at its end.
  const double px_per_ms = SPEED_YOUNG * CANVAS_SPEED_SCALE / 1000.0;
  const int bomb_left = 400;  // far enough along that the mouse is still walking when the blast comes
  const Rect spark = SparkRectOfBombAt(bomb_left, 20);
  const int spark_right = spark.left + spark.width - 1;
  constexpr int MARGIN = 4;  // pixels; many walk steps, so no rounding decides a case
  const struct {
    const char* what;
    int left_at_blast;
    bool inside_when_spark_starts;
    bool dies;
  } cases[] = {
      {"walked out before the end", spark_right + MARGIN, true, false},
      {"still on the spark's last column", spark_right - MARGIN, true, true},
      {"walked in just before the end", spark.left - 19 + MARGIN, false, true},
      {"not yet in at the end", spark.left - 19 - MARGIN, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EnterTinyLevelWithTerrain(CorridorMap());
    // Born in the future, so it never grows up during the test.
    const ObjectId mouse = PlaceMouse(动画物体_小老鼠, 20, 20, STATE_NORMAL, 1 << 30);
    PlaceMouse(动画物体_公老鼠, 600, 20, STATE_NORMAL, 0);  // keeps the level from being won
    WanderPath east;
    for (int step = 0; step < 29; ++step) east.insert(east.end(), {0, step * 20, 0});
    const std::int64_t start = Now();
    canvas().MoveAlongPath(mouse, 1, SPEED_YOUNG, 0, 0, false, 0, false, east);

    const std::int64_t blast_at = start + static_cast<std::int64_t>((c.left_at_blast - 20) / px_per_ms);
    const std::int64_t press_at = blast_at - BlastDelayMs();
    ASSERT_GE(press_at, start) << "the corridor is too short for this speed";
    RunTo(press_at);
    ASSERT_NE(Press(bomb_left, 20), 0u);
    RunTo(press_at + FUSE_MS);
    ASSERT_EQ(CountKind(KIND_SPARK), 1);
    EXPECT_EQ(canvas().HitsRect(mouse, spark.left, spark.top, spark.width, spark.height),
              c.inside_when_spark_starts)
        << "mouse at " << canvas().GetLeft(mouse) << " when the spark appears";
    RunTo(press_at + BlastDelayMs() - 1);
    ASSERT_TRUE(canvas().ObjectExists(mouse));
    const int left_before = canvas().GetLeft(mouse);
    Run(1);
    EXPECT_EQ(!canvas().ObjectExists(mouse), c.dies) << "mouse at " << left_before << " at the blast";
    EXPECT_EQ(kill_count, c.dies ? 1 : 0);
    EXPECT_EQ(CountKind(KIND_DEATH_MARK), c.dies ? 1 : 0);
  }
}

TEST_F(BlastTest, AYoungMouseGrowingUpCountsNoKillAndLeavesNoMark) {
  // One floor cell: the young mouse's walk has a single waypoint and takes no draw.
  std::vector<std::string> rows(8, std::string(8, '#'));
  rows[4][4] = '.';
  EnterTinyLevelWithTerrain(rows);
  const ObjectId young = PlaceMouse(动画物体_小老鼠, 80, 80, STATE_NORMAL, UptimeMs() - 9000);
  sys().ScriptRandom({8000, 1});  // grows up at 8000 ms, into a male
  sys().ClearRecords();
  canvas().StopMoving(young);  // the end of a walk
  Run(CANVAS_STEP_MS);
  ASSERT_FALSE(canvas().ObjectExists(young));
  const std::vector<ObjectId> males = ObjectsOfKind(KIND_MALE);
  ASSERT_EQ(males.size(), 1u);
  EXPECT_EQ(canvas().GetLeft(males[0]), 80);
  EXPECT_EQ(kill_count, 0);
  EXPECT_EQ(CountKind(KIND_DEATH_MARK), 0);
  EXPECT_TRUE(sys().Messages().empty()) << "the grown-up mouse is still there: no victory";
  EXPECT_EQ(ReadProperty(PROP_TAG), "");
}

TEST_F(BlastTest, AMouseRemovedWithoutAStateCountsNoKill) {
  EnterTinyLevelWithTerrain(OpenFloorMap());
  PlaceMouse(动画物体_公老鼠, 600, 600, STATE_NORMAL, 0);  // keeps the level from being won
  const ObjectId untagged = canvas().CreateObject(动画物体_母老鼠, 100, 100, true);
  const ObjectId pregnant = PlaceMouse(动画物体_母老鼠, 140, 100, STATE_PREGNANT, 2);
  canvas().DestroyObject(untagged);
  canvas().DestroyObject(pregnant);
  EXPECT_EQ(kill_count, 0);
  EXPECT_EQ(CountKind(KIND_DEATH_MARK), 0);
}

}  // namespace
