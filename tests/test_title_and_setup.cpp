// The title screen's input (pointer over the theme buttons, a press on one) and the building of a
// level: the three terrain layers in the level's theme and the first litter.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game_fixture.h"
#include "platform/bitmap/bitmap.h"
#include "system_spy.h"
#include "terrain/render_terrain.h"
#include "words/kinds.h"
#include "words/pointers.h"
#include "words/screens.h"
#include "words/states.h"

namespace {

using Cell = std::pair<int, int>;  // (column, row)
using Draw = std::pair<int, int>;

// Fixture for driving the game through the canvas, by pointer moves, left presses and EnterScreen,
// and then reading back the globals, properties and objects that result. Its helpers look up an
// object's drawn picture, list a level's floor cells, pin the uptime clock and load a level map
// afresh to compare with current_map.
class TitleAndSetupTest : public GameTest {
 protected:
  /// The picture the object shows, or null when it is invisible or shows its template's.
  const ObjectPicture* PictureOf(ObjectId obj) {
    // Searches the draw list by id, so an object missing from that list gives null just like one
    // without a picture of its own.
    for (const DrawItem& item : canvas().DrawList()) {
      if (item.id == obj) return item.picture;
    }
    return nullptr;
  }

  // A missing picture becomes an empty byte string, so callers can compare the result directly
  // without a null check.
  Bytes PictureBytes(ObjectId obj) {
    const ObjectPicture* picture = PictureOf(obj);
    return picture != nullptr ? picture->bytes : Bytes();
  }

  /// The floor cells of a level, in reading order: row by row, each row left to right.
  static std::vector<Cell> FloorCells(const LevelMap& map) {
    std::vector<Cell> cells;
    // Map coordinates start at 1 and include Rows() and Columns(), hence the <= in both loops.
    for (int row = 1; row <= map.Rows(); ++row) {
      for (int column = 1; column <= map.Columns(); ++column) {
        if (map(column, row) == CELL_FLOOR) cells.emplace_back(column, row);
      }
    }
    return cells;
  }

  // Makes the uptime read as the given value at the present canvas time. The base is the
  // difference: with the canvas at 300 ms and 1000 wanted, the base is 700.
  void SetUptimeAt(std::int64_t uptime) {
    sys().SetUptimeBase(static_cast<std::int32_t>(uptime - canvas().NowMs()));
  }

  static LevelMap Load(int level) {
    LevelMap map;
    // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning void.
    // After a failed load the map is still returned.
    EXPECT_TRUE(LoadLevelMap(level, map)) << level;
    return map;
  }
};

// --- the pointer -----------------------------------------------------------------------------------

TEST_F(TitleAndSetupTest, ThePointerIsTheHandOverAButtonEdgesIncluded) {
  // The points bracket the button edges by one pixel. Grass answers from 560,80 to 600,120
  // inclusive, so it is 41 pixels wide and high, and at x 580 rows 121 to 149 belong to no button.
  const struct {
    int x, y;
    bool hover;
  } cases[] = {
      {560, 80, true},    // the grass button's top-left pixel
      {600, 120, true},   // its far corner: both far edges answer
      {601, 120, false},  // one past it
      {580, 130, false},  // between grass and desert
      {580, 121, false},
      {580, 149, false},
      {580, 150, true},   // desert
      {559, 170, false},
      {590, 240, true},   // snow
      {600, 330, true},   // lava's far corner
      {580, 331, false},
      {100, 100, false},  // the picture
      {0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    canvas().MovePointer(c.x, c.y);
    EXPECT_EQ(ReadProperty(PROP_POINTER), c.hover ? PTR_HOVER : PTR_DEFAULT);
  }
}

TEST_F(TitleAndSetupTest, ThePointerIsWrittenOnlyWhenItsShapeChanges) {
  ASSERT_EQ(ReadProperty(PROP_POINTER), PTR_DEFAULT);
  // The revision counts writes, so it exposes a rewrite of the same shape that comparing the
  // property's value would miss. Counts below are relative to this start.
  const std::uint64_t start = canvas().PointerRevision();
  // The counts are cumulative. The jump from desert at 580,160 to snow at 580,240 is a single move
  // with no stop in the gap, so the shape stays the hand and the count stays 3.
  const struct {
    int x, y;
    std::uint64_t writes;  ///< writes since the start, after this move
  } moves[] = {
      {300, 300, 0},                                               // still the arrow
      {570, 90, 1},                                                // onto grass
      {575, 95, 1}, {599, 119, 1}, {560, 80, 1}, {600, 120, 1},    // to and fro inside it
      {580, 130, 2},                                               // off, into the gap
      {580, 135, 2}, {10, 10, 2},                                  // the arrow stays
      {580, 160, 3},                                               // onto desert
      {580, 240, 3},                                               // straight to snow: still the hand
      {620, 240, 4},
  };
  for (const auto& m : moves) {
    canvas().MovePointer(m.x, m.y);
    EXPECT_EQ(canvas().PointerRevision() - start, m.writes) << m.x << "," << m.y;
  }
}

TEST_F(TitleAndSetupTest, MovingThePointerDuringALevelLeavesTheBombPointer) {
  canvas().PressLeft(580, 100);
  ASSERT_EQ(current_level, 1);
  ASSERT_EQ(ReadProperty(PROP_POINTER), CUR_BOMB);
  ASSERT_GT(CUR_BOMB.size(), 1u);
  // Taken after the press, so the write that installed the bomb pointer isn't counted. The moves
  // that follow cross places where the title screen had its buttons.
  const std::uint64_t revision = canvas().PointerRevision();
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{560, 80}, {580, 100}, {300, 300}, {600, 330}}) {
    canvas().MovePointer(x, y);
  }
  EXPECT_EQ(ReadProperty(PROP_POINTER), CUR_BOMB);
  EXPECT_EQ(canvas().PointerRevision(), revision);
}

// --- pressing a button -------------------------------------------------------------------------------

TEST_F(TitleAndSetupTest, APressOnAButtonStartsTheFirstLevelOfItsTheme) {
  const struct {
    const char* theme;
    int x, y;
    int level;
  } cases[] = {{"grass", 580, 100, 1}, {"desert", 580, 170, 11}, {"snow", 580, 240, 21}, {"lava", 580, 310, 31}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.theme);
    // The previous round's press left the title screen, so the buttons have to be built again
    // before the next press.
    EnterScreen(0);
    canvas().PressLeft(c.x, c.y);
    EXPECT_EQ(current_level, c.level);
    EXPECT_EQ(CountKind(KIND_TERRAIN), 3);
    EXPECT_GE(CountKind(KIND_YOUNG), 10);
    EXPECT_LE(CountKind(KIND_YOUNG), 14);
    EXPECT_EQ(CountKind(KIND_BOMB), 0) << "the press started the level; it dropped nothing";
    // Relies on the four button kinds being consecutive values from grass to lava.
    for (int kind = KIND_BUTTON_GRASS; kind <= KIND_BUTTON_LAVA; ++kind) EXPECT_EQ(CountKind(kind), 0);
    EXPECT_EQ(current_map, Load(c.level));
  }
}

TEST_F(TitleAndSetupTest, APressAwayFromTheButtonsDoesNothing) {
  // Drops what was recorded during set-up, so a sound found below must come from one of these
  // presses.
  sys().ClearRecords();
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{100, 100}, {580, 140}, {620, 100}, {580, 400}, {0, 0}}) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    canvas().PressLeft(x, y);
    EXPECT_EQ(current_level, 0);
    EXPECT_EQ(canvas().ObjectCount(), 4);
    EXPECT_TRUE(sys().Sounds().empty());
  }
}

TEST_F(TitleAndSetupTest, DuringALevelAPressOnAnyObjectChangesNoScreen) {
  EnterScreen(1);
  // A theme button where it stands on the title screen, and the level's own objects.
  const ObjectId button = canvas().CreateObject(动画物体_草地模式, 560, 80, true);
  // Calls the handler directly, so the result doesn't depend on which object a press at that spot
  // would hit.
  OnObjectLeftDown(button);
  for (int i = 0; i < canvas().ObjectCount(); ++i) OnObjectLeftDown(canvas().ObjectAt(i));
  EXPECT_EQ(current_level, 1);
  // This is the telling check: a grass button starts level 1, which is already the current level,
  // so current_level alone could not reveal a restart. A restart would have removed the button.
  EXPECT_TRUE(canvas().ObjectExists(button));
}

// --- building a level --------------------------------------------------------------------------------

TEST_F(TitleAndSetupTest, ALevelHoldsThreeTerrainLayersAndAFirstLitterOnDistinctFloorCells) {
  for (const int level : {1, 11, 16, 40}) {
    SCOPED_TRACE(level);
    const int busy_calls = sys().BusyCalls();
    // Pins the clock before the level is built, because each mouse's text carries the uptime at
    // its creation: level 16 must give 正常:16000.
    SetUptimeAt(level * 1000);
    EnterScreen(level);
    const LevelMap map = Load(level);
    EXPECT_EQ(current_map, map);
    EXPECT_EQ(ReadProperty(PROP_POINTER), CUR_BOMB);
    // One more busy call and a depth back at zero show that the set-up opened one busy spell and
    // closed it.
    EXPECT_EQ(sys().BusyCalls(), busy_calls + 1);
    EXPECT_EQ(sys().BusyDepth(), 0);

    // Overlay, walls, ground: made first, in this order.
    const int layers[] = {3, 1, 0};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const ObjectId layer = canvas().ObjectAt(i);
      EXPECT_EQ(canvas().GetKind(layer), KIND_TERRAIN);
      EXPECT_EQ(canvas().GetLayer(layer), layers[i]);
      EXPECT_EQ(canvas().HasObjectOption(layer, 20), i == 0) << "only the overlay lets presses through";
      EXPECT_TRUE(canvas().IsVisible(layer));
      EXPECT_EQ(canvas().GetLeft(layer), 0);
      EXPECT_EQ(canvas().GetTop(layer), 0);
      const ObjectPicture* picture = PictureOf(layer);
      // Fatal, since the next lines dereference the picture.
      ASSERT_NE(picture, nullptr);
      EXPECT_FALSE(picture->bytes.empty());
      EXPECT_EQ(picture->transparent, RGB_MAGENTA);
    }

    // Then only young mice, each spinning on the corner of its own floor cell.
    const int mice = canvas().ObjectCount() - 3;
    EXPECT_GE(mice, 10);
    EXPECT_LE(mice, 14);
    std::set<Cell> cells;
    for (int i = 3; i < canvas().ObjectCount(); ++i) {
      const ObjectId mouse = canvas().ObjectAt(i);
      EXPECT_EQ(canvas().GetKind(mouse), KIND_YOUNG);
      const int left = canvas().GetLeft(mouse);
      const int top = canvas().GetTop(mouse);
      // The remainder is checked before dividing, because integer division would hide a mouse
      // standing off its cell's corner.
      ASSERT_EQ(left % 20, 0);
      ASSERT_EQ(top % 20, 0);
      // Turns pixels into a 1-based cell of 20 pixels: left 40, top 20 is column 3, row 2.
      const Cell cell{left / 20 + 1, top / 20 + 1};
      EXPECT_EQ(map(cell.first, cell.second), CELL_FLOOR) << cell.first << "," << cell.second;
      EXPECT_TRUE(cells.insert(cell).second) << "two mice on one cell";
      EXPECT_TRUE(canvas().IsRotating(mouse));
      EXPECT_FALSE(canvas().IsMoving(mouse));
      EXPECT_EQ(canvas().GetObjectText(mouse), "正常:" + std::to_string(level * 1000));
    }
  }
}

TEST_F(TitleAndSetupTest, TheLitterDrawsItsSizeThenEachMousesCellBeforeItsSpin) {
  // The litter draws from the whole list of floor cells, so its size is the upper bound of the
  // first cell draw.
  const int free_cells = static_cast<int>(FloorCells(Load(1)).size());
  sys().ClearDraws();
  EnterScreen(1);
  const int mice = CountKind(KIND_YOUNG);
  std::vector<Draw> expected = {{10, 14}};
  for (int i = 0; i < mice; ++i) {
    // A chosen cell leaves the list, so the range shrinks by one per mouse: with 140 free cells
    // the draws are 1 to 140, then 1 to 139. The spin draw follows at once, before the next
    // mouse's cell.
    expected.emplace_back(1, free_cells - i);
    expected.emplace_back(1500, 2500);
  }
  // The terrain draws its textures first; the litter's draws close the set-up.
  const std::vector<Draw>& draws = sys().Draws();
  ASSERT_GE(draws.size(), expected.size());
  // How many draws the terrain makes isn't fixed here, so the litter's draws are taken as the tail
  // of the record.
  const std::vector<Draw> litter(draws.end() - static_cast<std::ptrdiff_t>(expected.size()), draws.end());
  EXPECT_EQ(litter, expected);
  // The range 10 to 14 occurs once in the whole set-up, which lets other tests use it as the mark
  // where the litter begins.
  EXPECT_EQ(std::count(draws.begin(), draws.end(), Draw{10, 14}), 1);
}

TEST_F(TitleAndSetupTest, TheDrawnIndexPicksFromTheFreeCellsInReadingOrder) {
  const std::vector<Cell> floor = FloorCells(Load(1));
  ASSERT_GE(floor.size(), 140u);
  const int n = static_cast<int>(floor.size());
  // Ten mice: the first floor cell, the one after it, the last, then from the front again. The
  // answers are given from the litter size on, after the terrain's own draws.
  {
    SystemSpy spy(sys(), canvas());
    // The answers are queued when the size draw arrives, so that terrain draws made earlier can't
    // use them up.
    spy.on_random = [&](int lo, int hi) {
      if (lo != 10 || hi != 14) return;
      spy.Answer(10, 14, {10});
      // Picks are 1-based positions in the shrinking list. After floor[0] and floor[1] go, n - 2
      // cells remain and pick n - 2 is floor[n - 1]. Pick 2 of the rest is floor[3], and pick 1
      // then gives floor[2]. This needs removal to keep the order: moving the last cell into the
      // hole would make the second pick floor[n - 1].
      const int picks[10] = {1, 1, n - 2, 2, 1, 1, 1, 1, 1, 1};
      for (int i = 0; i < 10; ++i) spy.Answer(1, n - i, {picks[i]});
      // Spin times in milliseconds, in the order the mice are made. The first and third are the
      // two ends of the range.
      spy.Answer(1500, 2500, {1500, 1501, 2500, 1600, 1700, 1800, 1900, 2000, 2100, 2200});
    };
    EnterScreen(1);
    // No answer left over means that each queued range was really asked for, including every
    // shrinking cell range.
    EXPECT_EQ(spy.AnswersLeft(), 0u);
  }
  ASSERT_EQ(CountKind(KIND_YOUNG), 10);
  const std::vector<Cell> expected = {floor[0], floor[1], floor[n - 1], floor[3], floor[2],
                                      floor[4], floor[5], floor[6],     floor[7], floor[8]};
  ASSERT_EQ(floor[0], (Cell{2, 2}));
  ASSERT_EQ(floor[1], (Cell{3, 2})) << "reading order goes along the row first";
  // Pairing mice[i] with expected[i] depends on this list being in creation order.
  const std::vector<ObjectId> mice = ObjectsOfKind(KIND_YOUNG);
  ASSERT_EQ(mice.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(canvas().GetLeft(mice[i]), (expected[i].first - 1) * 20) << i;
    EXPECT_EQ(canvas().GetTop(mice[i]), (expected[i].second - 1) * 20) << i;
  }

  // Each spins for its own drawn time, then sets off.
  Run(1499);
  for (const ObjectId mouse : mice) EXPECT_TRUE(canvas().IsRotating(mouse));
  Run(1);
  EXPECT_FALSE(canvas().IsRotating(mice[0]));
  EXPECT_TRUE(canvas().IsMoving(mice[0]));
  EXPECT_TRUE(canvas().IsRotating(mice[1]));
  Run(1);
  EXPECT_FALSE(canvas().IsRotating(mice[1]));
  // 1501 ms have passed, so these 998 ms stop at 2499, one short of the third mouse's 2500.
  Run(2500 - 1501 - 1);
  EXPECT_TRUE(canvas().IsRotating(mice[2]));
  Run(1);
  EXPECT_FALSE(canvas().IsRotating(mice[2]));
}

TEST_F(TitleAndSetupTest, EachThemeIsDrawnForItsTenLevels) {
  // The first and last level of each theme's block of ten, so a boundary shifted by one shows up.
  const struct {
    int level;
    int theme;
  } cases[] = {{1, THEME_GRASS},  {10, THEME_GRASS}, {11, THEME_DESERT}, {20, THEME_DESERT},
               {21, THEME_SNOW},  {30, THEME_SNOW},  {31, THEME_LAVA},   {40, THEME_LAVA}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    // The terrain's textures are drawn at random: the same seed draws them again.
    const std::uint32_t seed = 4000u + static_cast<std::uint32_t>(c.level);
    // Seeded directly before the level is built. The comparison works because the terrain takes
    // its random draws ahead of the litter.
    sys().SetSeed(seed);
    EnterScreen(c.level);
    ASSERT_EQ(CountKind(KIND_TERRAIN), 3);
    const Bytes overlay = PictureBytes(canvas().ObjectAt(0));
    const Bytes walls = PictureBytes(canvas().ObjectAt(1));
    const Bytes ground = PictureBytes(canvas().ObjectAt(2));
    for (int theme = THEME_GRASS; theme <= THEME_LAVA; ++theme) {
      Bitmap g, w, o;
      // Seeded again for each theme; otherwise the second rendering would continue the random
      // sequence and differ even for the right theme.
      sys().SetSeed(seed);
      // The bitmaps come in the order ground, walls, overlay, the reverse of the order in which
      // the layer objects are made.
      ASSERT_TRUE(RenderTerrain(current_map, g, w, o, theme));
      const bool same = BitmapToBytes(o) == overlay && BitmapToBytes(w) == walls && BitmapToBytes(g) == ground;
      // Checks both ways: the right theme must match in all three layers, and each of the other
      // themes must differ in at least one.
      EXPECT_EQ(same, theme == c.theme) << "theme " << theme;
      ReleaseBitmap(g);
      ReleaseBitmap(w);
      ReleaseBitmap(o);
    }
  }
}

TEST_F(TitleAndSetupTest, TheBusySpellBracketsTheTerrainAndTheLitter) {
  // The starting values here are ones the expectations reject, so a hook that doesn't run fails
  // the test instead of passing unnoticed.
  bool map_in_place = false;
  Bytes pointer_at_begin;
  int objects_at_begin = -1;
  std::vector<bool> layers_ready_at_litter;
  SystemSpy spy(sys(), canvas());
  spy.on_begin_busy = [&] {
    map_in_place = current_map == Load(1);
    pointer_at_begin = ReadProperty(PROP_POINTER);
    objects_at_begin = canvas().ObjectCount();
  };
  spy.on_random = [&](int lo, int hi) {
    // The size draw marks the moment between terrain and litter, when the canvas should hold the
    // layers and no mice yet.
    if (lo != 10 || hi != 14) return;
    for (int i = 0; i < canvas().ObjectCount(); ++i) {
      const ObjectId obj = canvas().ObjectAt(i);
      layers_ready_at_litter.push_back(canvas().GetKind(obj) == KIND_TERRAIN && canvas().IsVisible(obj) &&
                                       PictureOf(obj) != nullptr);
    }
  };
  EnterScreen(1);

  std::vector<std::string> order;
  for (const SystemSpy::Call& call : spy.Calls()) {
    if (call.what == "begin" || call.what == "end" || call.what == "random") order.push_back(call.what);
  }
  ASSERT_GE(order.size(), 3u);
  // With begin first, end last and one of each, no random draw of the set-up falls outside the
  // busy spell.
  EXPECT_EQ(order.front(), "begin");
  EXPECT_EQ(order.back(), "end");
  EXPECT_EQ(std::count(order.begin(), order.end(), "begin"), 1);
  EXPECT_EQ(std::count(order.begin(), order.end(), "end"), 1);
  EXPECT_TRUE(map_in_place) << "the map is in place before the terrain is drawn";
  EXPECT_EQ(pointer_at_begin, CUR_BOMB);
  // Zero objects at this point means the title screen's buttons are removed before the busy spell
  // begins.
  EXPECT_EQ(objects_at_begin, 0);
  // Comparing the whole vector checks the number of objects as well as their state: a fourth
  // object would fail it too.
  EXPECT_EQ(layers_ready_at_litter, std::vector<bool>(3, true)) << "three finished layers before the litter";

  const int busy_calls = sys().BusyCalls();
  EnterScreen(0);
  EXPECT_EQ(sys().BusyCalls(), busy_calls) << "the title screen is no level";
}

TEST_F(TitleAndSetupTest, EveryScreenStartsOpenWithNoKillsAndNothingOfTheLastOne) {
  // The sequence covers title to title, title to level, level to title and level to level, across
  // the theme boundaries.
  for (const int level : {0, 0, 1, 0, 10, 11, 20, 21, 30, 31, 40, 0}) {
    SCOPED_TRACE(level);
    std::vector<ObjectId> before;
    for (int i = 0; i < canvas().ObjectCount(); ++i) before.push_back(canvas().ObjectAt(i));
    // Dirties the kill count and the tag before each change, so the checks below prove a reset and
    // not a value that was already right.
    kill_count = 9;
    WriteProperty(PROP_TAG, TAG_CLOSED);
    EnterScreen(level);
    EXPECT_EQ(current_level, level);
    EXPECT_EQ(ReadProperty(PROP_TAG), "");
    EXPECT_EQ(kill_count, 0);
    // Works by id, so it also depends on a new screen's objects not taking over the ids of the old
    // ones.
    for (const ObjectId old : before) EXPECT_FALSE(canvas().ObjectExists(old));
    if (level == 0) {
      ASSERT_EQ(canvas().ObjectCount(), 4) << "four buttons, not eight";
      // The buttons are made in the order of their kinds, grass first.
      for (int i = 0; i < 4; ++i) EXPECT_EQ(canvas().GetKind(canvas().ObjectAt(i)), KIND_BUTTON_GRASS + i);
      EXPECT_EQ(ReadProperty(PROP_POINTER), PTR_DEFAULT);
    }
  }
}

}  // namespace
