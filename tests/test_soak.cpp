// A short soak of the whole game (the long one is scripts/soak), and the soak's checks themselves:
// each broken rule, made by hand on a real level, is reported.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "level/game_state.h"
#include "mice/spawning.h"
#include "platform/headless/headless_platform.h"
#include "shell/shell.h"
#include "tools/replay/replay.h"
#include "tools/soak/soak.h"
#include "words/kinds.h"
#include "words/screens.h"
#include "words/states.h"

namespace {

// Plays the whole game with simulated input from fixed seeds and requires a report without
// violations, then proves the checks can fail by breaking the rules by hand. The fixture starts a
// recorded level 1 and puts its own event checker in front of the game's handlers. State rules are
// examined on demand through Broken(), while event rules pile up in checked_ as events arrive, so
// the parameterized test joins both lists before it searches for the expected wording. Level
// number and map are globals, which is why each fixture resets them at the end.
TEST(Soak, TenSimulatedMinutesOfMonkeyBreakNoRule) {
  SoakOptions options;
  options.seed = 7;
  options.sim_ms = 10 * 60 * 1000;
  const SoakReport report = RunSoak(options);
  for (const std::string& v : report.violations) ADD_FAILURE() << v;
  EXPECT_GE(report.sim_ms, options.sim_ms);
  EXPECT_GT(report.inputs, 100);
  EXPECT_GT(report.events, 1000);
  EXPECT_GT(report.looks_by_level[0], 0) << "the title screen was seen";
  EXPECT_GE(report.LevelsVisited(), 2);
  EXPECT_GT(report.wins + report.losses, 0) << "a level came to an end";
  std::printf("%s\n", SoakSummary(report).c_str());
}

TEST(Soak, OneLevelStaysInThatLevel) {
  SoakOptions options;
  options.seed = 3;
  options.sim_ms = 3 * 60 * 1000;
  options.only_level = 31;
  const SoakReport report = RunSoak(options);
  // front() on an empty vector would be undefined, but gtest evaluates the streamed message only
  // when the expectation fails, and then there is at least one entry.
  EXPECT_TRUE(report.violations.empty()) << report.violations.front();
  EXPECT_GT(report.looks_by_level[31], 0);
  // A win leads to level 32 and a loss to the title screen until the monkey goes back: no other.
  for (int level = 1; level <= 40; ++level) {
    // Index 0 is the title screen, which a loss may show, so the loop begins at 1 and leaves it
    // unchecked.
    if (level == 31 || level == 32) continue;
    EXPECT_EQ(report.looks_by_level[static_cast<std::size_t>(level)], 0) << level;
  }
}

/// A real level 1 with the checking handlers in front of the game's. Public: the table of
/// breakages below works on it.
class SoakCheck : public ::testing::Test {
 public:
  void SetUp() override {
    StartRecordedGame(host_, 1, 1);
    // Goes in after the start, so the events of the played level pass through checked_ before they
    // reach the game.
    canvas().SetEvents(&checked_);
    // A fatal failure in SetUp makes gtest skip the test body, so no breakage is tried on a level
    // that did not load.
    ASSERT_EQ(current_level, 1);
  }
  // Breakages leave values such as level 41 or a stray map in globals that outlive the fixture;
  // without the reset they would leak into the next test.
  void TearDown() override { ResetGameGlobals(); }

  SpriteCanvas& canvas() { return host_.canvas(); }

  std::vector<std::string> Broken(bool in_message = false) {
    std::vector<std::string> out;
    CheckGameInvariants(canvas(), in_message, out);
    return out;
  }

  /// A floor cell's top-left pixel, the n-th in reading order.
  void FloorCell(int n, int& x, int& y) {
    // Cells count from 1. The && lowers n only on floor cells: with n = 2 two floor cells are
    // passed over and the third is returned. With too few floor cells x and y keep what the caller
    // put there.
    for (int row = 1; row <= current_map.Rows(); ++row) {
      for (int column = 1; column <= current_map.Columns(); ++column) {
        if (current_map(column, row) == CELL_FLOOR && n-- == 0) {
          CellToPixel(column, row, x, y);
          return;
        }
      }
    }
  }

  ObjectId YoungAt(int x, int y) {
    const ObjectId m = canvas().CreateObject(动画物体_小老鼠, x, y, true);
    // A new object's text is empty, which would itself be reported as a bad state tag; a valid tag
    // keeps the breakage to the one rule meant.
    canvas().SetObjectText(m, STATE_NORMAL + ":0");
    return m;
  }

  HeadlessHost host_;
  // Must stay below host_: members are built in order of declaration, and this one takes the
  // host's canvas.
  CheckedGameEvents checked_{host_.canvas()};
};

TEST_F(SoakCheck, AFreshLevelAndTitleBreakNothing) {
  EXPECT_TRUE(Broken().empty()) << Broken().front();
  host_.Run(20000);
  EXPECT_TRUE(Broken().empty()) << Broken().front();
  EnterScreen(0);
  EXPECT_TRUE(Broken().empty()) << Broken().front();
  EXPECT_TRUE(checked_.Violations().empty());
  EXPECT_GT(checked_.EventsSeen(), 10) << "the game's events went through the check";
}

// The name becomes part of the gtest test name, so it may hold only letters and digits here. The
// report part is matched as a substring, which leaves the numbers and ids in a report free to
// vary.
struct Breakage {
  const char* name;
  std::function<void(SoakCheck&)> make;
  const char* report_part;
};

class SoakCatches : public SoakCheck, public ::testing::WithParamInterface<Breakage> {};

TEST_P(SoakCatches, TheBrokenRule) {
  GetParam().make(*this);
  std::vector<std::string> found = Broken();
  found.insert(found.end(), checked_.Violations().begin(), checked_.Violations().end());
  bool named = false;
  // One breakage may upset several rules, so further reports are allowed as long as one names the
  // expected rule.
  for (const std::string& f : found) named = named || f.find(GetParam().report_part) != std::string::npos;
  EXPECT_TRUE(named) << "nothing reported \"" << GetParam().report_part << "\"; " << found.size() << " reports";
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SoakCatches,
    ::testing::Values(
        Breakage{"EventForAGoneObject", [](SoakCheck& t) { t.checked_.OnMoveEnded(987654321); }, "gone"},
        Breakage{"FiftyOneMiceInAnOpenLevel",
                 [](SoakCheck& t) {
                   // Starts at the young already there and ends with POPULATION_LIMIT + 1 of them.
                   // n also picks the floor cell, so no two of the added mice share one. Creating
                   // them directly goes round SpawnYoungMouse, which would end the level instead.
                   for (int n = CountObjectsOfKind(KIND_YOUNG); n <= POPULATION_LIMIT; ++n) {
                     int x = 0, y = 0;
                     t.FloorCell(n, x, y);
                     t.YoungAt(x, y);
                   }
                 },
                 "mice alive while the level is open"},
        Breakage{"UnknownKind",
                 [](SoakCheck& t) {
                   t.canvas().MutableTemplate(动画物体_死亡标)->kind = 42;
                   t.canvas().CreateObject(动画物体_死亡标, 40, 40, true);
                 },
                 "unknown kind"},
        Breakage{"TagClosedInPlay", [](SoakCheck& t) { t.canvas().SetTag(TAG_CLOSED); }, "while in play"},
        Breakage{"MouseOnAWall", [](SoakCheck& t) { t.YoungAt(0, 0); }, "off the walkable cells"},
        Breakage{"MouseWithoutATag",
                 [](SoakCheck& t) {
                   // A floor cell keeps the position rule satisfied; only the text that was never
                   // set is wrong.
                   int x = 0, y = 0;
                   t.FloorCell(0, x, y);
                   t.canvas().CreateObject(动画物体_公老鼠, x, y, true);
                 },
                 "bad state tag"},
        Breakage{"SixBombs",
                 [](SoakCheck& t) {
                   for (int n = 0; n < 6; ++n) t.canvas().CreateObject(动画物体_炸弹, 20, 20, true);
                 },
                 "bombs alive"},
        Breakage{"LostTerrainLayer",
                 [](SoakCheck& t) {
                   for (int i = 0; i < t.canvas().ObjectCount(); ++i) {
                     const ObjectId o = t.canvas().ObjectAt(i);
                     if (t.canvas().GetKind(o) == KIND_TERRAIN) {
                       // Removing an object changes the count and the indexes the loop runs on, so
                       // it returns at once; one missing layer is enough.
                       t.canvas().DestroyObject(o);
                       return;
                     }
                   }
                 },
                 "terrain layers"},
        Breakage{"FifthObjectOnTheTitle",
                 [](SoakCheck& t) {
                   // The title screen holds four objects of its own, so the spark makes the five
                   // named in the report.
                   EnterScreen(0);
                   t.canvas().CreateObject(动画物体_火花, 0, 0, true);
                 },
                 "the title screen shows 5 objects"},
        Breakage{"MapLeftOnTheTitle",
                 [](SoakCheck&) {
                   // Entering the title screen empties current_map, so the stray map has to be put
                   // in afterwards.
                   EnterScreen(0);
                   current_map = LevelMap(32, 32);
                 },
                 "current_map is not empty"},
        Breakage{"LevelOutOfRange", [](SoakCheck&) { current_level = 41; }, "outside 0 to 40"}),
    [](const ::testing::TestParamInfo<Breakage>& info) { return std::string(info.param.name); });

}  // namespace
