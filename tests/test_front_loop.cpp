// The loop every front end runs, on the headless backend: the real game, a wall clock the test
// moves, inputs queued as a system would deliver them. What is decided here is decided for the
// desktop and the page alike.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "level/game_state.h"
#include "level/level_map.h"
#include "mice/spawning.h"
#include "platform/headless/headless_backend.h"
#include "platform/loop/front_end.h"
#include "platform/loop/pad_input.h"
#include "platform/system/platform.h"
#include "platform/system/virtual_keys.h"
#include "platform/text/ui_texts.h"
#include "shell/game_view.h"
#include "shell/shell.h"
#include "tests/counting_events.h"
#include "words/kinds.h"
#include "words/sounds.h"

namespace {

/// Wall time one turn of the loop takes in these tests, ms.
constexpr std::uint64_t LOOP_TEST_STEP_MS = 16;
/// The grass button's middle on the title screen, window pixels (the window shows the canvas 1:1).
constexpr int LOOP_TEST_GRASS_X = 580, LOOP_TEST_GRASS_Y = 100;

class FrontLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fe_.loop().SetSeed(20240613u);
    fe_.loop().SetFiguresSource(&figures_);
    fe_.Install();
    OpenMainWindow();
    Turn();
  }

  void TearDown() override {
    current_level = 0;
    current_map = LevelMap();
    kill_count = 0;
  }

  /// One turn of the loop after `ms` of wall time.
  void Turn(std::uint64_t ms = 0) {
    backend_.AdvanceWallMs(ms);
    ASSERT_TRUE(fe_.loop().Turn(0));
  }
  /// Lets `ms` of wall time pass, turn by turn.
  void Run(std::uint64_t ms) {
    for (std::uint64_t t = 0; t < ms; t += LOOP_TEST_STEP_MS) Turn(LOOP_TEST_STEP_MS);
  }

  void Press(int x, int y, bool left = true) { backend_.Queue({FrontEvent::Kind::PRESS, x, y, 0, false, left}); }
  void Key(int key) { backend_.Queue({FrontEvent::Kind::KEY, 0, 0, key, false}); }
  void KeyUp(int key) { backend_.Queue({FrontEvent::Kind::KEY_UP, 0, 0, key, false}); }
  void Move(int x, int y) { backend_.Queue({FrontEvent::Kind::MOVE, x, y}); }
  void Pad(PadButton button, bool down = true) {
    FrontEvent event{FrontEvent::Kind::PAD};
    event.pad = button;
    event.down = down;
    backend_.Queue(event);
  }
  /// The frame the overlay draws now, or an empty one.
  FocusTarget FocusShown() {
    fe_.loop().RenderFrame();
    return fe_.loop().SceneShown().focus;
  }
  /// The cursor's cell as the overlay framed it (the window shows the canvas 1:1).
  static FocusTarget CellFrame(int column, int row) { return {(column - 1) * 20, (row - 1) * 20, 20, 20}; }
  /// The first cell of `value` on the level in play, scanning in reading order.
  static bool FindCell(CellValue value, int& column, int& row) {
    for (row = 1; row <= current_map.Rows(); ++row) {
      for (column = 1; column <= current_map.Columns(); ++column) {
        if (current_map(column, row) == value) return true;
      }
    }
    return false;
  }

  void EnterGrass() {
    Press(LOOP_TEST_GRASS_X, LOOP_TEST_GRASS_Y);
    Turn();
    ASSERT_EQ(current_level, 1);
  }

  /// Leaves on the level only the three terrain layers' stand-ins and one death mark that goes
  /// `ms` from now: the level is won then.
  void OneDeathMarkLeft(std::int64_t ms) {
    SpriteCanvas& canvas = fe_.canvas();
    canvas.DestroyAllObjects();
    for (int layer : {3, 1, 0}) canvas.SetLayer(canvas.CreateObject(动画物体_环境图, 0, 0, true), layer);
    canvas.DestroyAfter(canvas.CreateObject(动画物体_死亡标, 100, 100, true), static_cast<std::int32_t>(ms));
  }

  /// The n-th floor cell of `map` in reading order, as a window point a little inside it.
  static bool FloorPoint(const LevelMap& map, int n, int& x, int& y) {
    for (int row = 1; row <= map.Rows(); ++row) {
      for (int column = 1; column <= map.Columns(); ++column) {
        if (map(column, row) != CELL_FLOOR || n-- > 0) continue;
        CellToPixel(column, row, x, y);
        x += 3;
        y += 3;
        return true;
      }
    }
    return false;
  }

  /// Everything the player could see of the game, as text.
  std::string Snapshot() {
    SpriteCanvas& canvas = fe_.canvas();
    std::ostringstream out;
    out << "t=" << canvas.NowMs() << " level=" << current_level << " kills=" << kill_count
        << " tag=" << canvas.Tag() << " objects=" << canvas.ObjectCount() << "\n";
    for (int i = 0; i < canvas.ObjectCount(); ++i) {
      const ObjectId obj = canvas.ObjectAt(i);
      out << canvas.GetKind(obj) << " " << canvas.GetLeft(obj) << "," << canvas.GetTop(obj) << " a"
          << canvas.GetAngle(obj) << " f" << canvas.GetFrame(obj) << " " << canvas.GetObjectText(obj)
          << (canvas.IsMoving(obj) ? " walking" : "") << (canvas.IsRotating(obj) ? " turning" : "") << "\n";
    }
    return out.str();
  }

  int GameSoundsOf(std::span<const std::uint8_t> wav) const {
    int n = 0;
    for (const HeadlessBackend::Sound& s : backend_.Sounds()) {
      n += s.kind == HeadlessBackend::Sound::Kind::GAME && s.data == wav.data() && s.size == wav.size();
    }
    return n;
  }

  HeadlessBackend backend_;
  FrontEnd fe_{backend_};
  GameViewSource figures_;
};

// A press that comes in the same turn as the end of a level was made on that level: the level is
// closed and the press goes nowhere, neither to the screen that follows nor to the closed level,
// whose refusal would cut the end sound short. It may have waited for the turn, or come while the
// turn ran (the loop finds it only by polling the system before the message opens); it may be a
// click, Space or a controller's A.
TEST_F(FrontLoopTest, APressInTheTurnALevelEndsBelongsToTheClosedLevel) {
  // A floor cell of level 2, where a press would drop a bomb if it reached that level.
  LevelMap level_two;
  ASSERT_TRUE(LoadLevelMap(2, level_two));
  int floor_x = 0, floor_y = 0;
  ASSERT_TRUE(FloorPoint(level_two, 0, floor_x, floor_y));
  struct Case {
    int level;                ///< the level being won
    int next;                 ///< the screen after it
    int x, y;                 ///< the press, window pixels
  };
  const Case cases[] = {
      // The tenth level of a theme leads to the title screen, where this press would start grass.
      {10, 0, LOOP_TEST_GRASS_X, LOOP_TEST_GRASS_Y},
      // Another level leads to the next; the press would drop a bomb there.
      {1, 2, floor_x, floor_y},
  };
  FrontEvent space{FrontEvent::Kind::KEY, 0, 0, VKEY_SPACE, false};
  FrontEvent pad_a{FrontEvent::Kind::PAD};
  pad_a.pad = PadButton::A;
  for (const bool during_turn : {false, true}) {
    for (const Case& c : cases) {
      for (const FrontEvent& press : {FrontEvent{FrontEvent::Kind::PRESS, c.x, c.y, 0, false, true}, space, pad_a}) {
      SCOPED_TRACE(std::string(during_turn ? "arrives during the turn" : "waits for the turn") + ", level " +
                   std::to_string(c.level) + ", input " + std::to_string(static_cast<int>(press.kind)));
      EnterGrass();
      // The keys' and the controller's press stand in for a click on the cursor's cell.
      Key(VKEY_RIGHT);
      Turn();
      current_level = c.level;
      OneDeathMarkLeft(100);
      backend_.ClearRecords();
      int last_sound_is_victory = -1;
      backend_.SetMessageHook([&](const HeadlessBackend::Message&) {
        const std::vector<HeadlessBackend::Sound>& sounds = backend_.Sounds();
        last_sound_is_victory = !sounds.empty() && sounds.back().data == SND_VICTORY.data();
      });
      if (during_turn) {
        backend_.QueueDuringTurn(press);
      } else {
        backend_.Queue(press);
      }
      Turn(200);  // the death mark goes, the level is won, and the press comes in the same turn
      ASSERT_EQ(backend_.Messages().size(), 1u);
      EXPECT_EQ(last_sound_is_victory, 1) << "the end sound plays whole: the press did not buzz over it";
      EXPECT_EQ(GameSoundsOf(SND_REFUSE), 0);
      EXPECT_EQ(current_level, c.next);
      Run(100);
      EXPECT_EQ(current_level, c.next) << "nothing started from the title screen";
      EXPECT_EQ(CountObjectsOfKind(KIND_BOMB), 0) << "no bomb on the next screen";
      backend_.SetMessageHook(nullptr);
      // Back to the title screen for the next case.
      Key(27);
      Turn();
      ASSERT_EQ(current_level, 0);
      }
    }
  }
}

TEST_F(FrontLoopTest, EscapeClosesTheHelpAndStillLeavesTheLevel) {
  EnterGrass();
  Key(112);  // F1
  Turn();
  ASSERT_TRUE(fe_.loop().Comforts().HelpOpen());
  Key(27);
  Turn();
  EXPECT_FALSE(fe_.loop().Comforts().HelpOpen());
  EXPECT_EQ(current_level, 0) << "Escape went on to the game";
  // On the title screen Escape closes the help and does nothing more.
  Key(112);
  Turn();
  Key(27);
  Turn();
  EXPECT_FALSE(fe_.loop().Comforts().HelpOpen());
  EXPECT_EQ(current_level, 0);
  // Any other key only closes the help.
  EnterGrass();
  Key(112);
  Turn();
  Key(80);  // P
  Turn();
  EXPECT_FALSE(fe_.loop().Comforts().HelpOpen());
  EXPECT_FALSE(fe_.loop().Comforts().Paused());
  EXPECT_EQ(current_level, 1);
}

TEST_F(FrontLoopTest, TimeInAMessageIsLeftOutOfTheCanvasClock) {
  EnterGrass();
  OneDeathMarkLeft(100);
  // The player reads the victory message for a minute.
  backend_.SetMessageHook([this](const HeadlessBackend::Message&) { backend_.AdvanceWallMs(60000); });
  Turn(200);
  ASSERT_EQ(backend_.Messages().size(), 1u);
  const std::int64_t after_message = fe_.canvas().NowMs();
  Turn(LOOP_TEST_STEP_MS);
  EXPECT_EQ(fe_.canvas().NowMs(), after_message + static_cast<std::int64_t>(LOOP_TEST_STEP_MS))
      << "the canvas goes on from where the message opened";
}

TEST_F(FrontLoopTest, AFocusLostPausesALevelAndItsTimeIsLeftOut) {
  EnterGrass();
  backend_.Queue({FrontEvent::Kind::FOCUS_LOST});
  Turn();
  ASSERT_TRUE(fe_.loop().Comforts().Paused());
  EXPECT_EQ(fe_.loop().PointerOverrideShown(), PointerOverride::ARROW) << "a stopped level shows the arrow";
  const std::int64_t paused_at = fe_.canvas().NowMs();
  Run(5000);
  EXPECT_EQ(fe_.canvas().NowMs(), paused_at);
  ASSERT_TRUE(fe_.loop().Turn(-1));  // the headless system answers at once
  EXPECT_EQ(backend_.Waits().back(), -1) << "a paused level sleeps until the player comes back";
  // The click that wakes the game drops no bomb, though it falls on open floor.
  int x = 0, y = 0;
  ASSERT_TRUE(FloorPoint(current_map, 0, x, y));
  Press(x, y);
  Turn();
  EXPECT_FALSE(fe_.loop().Comforts().Paused());
  EXPECT_EQ(CountObjectsOfKind(KIND_BOMB), 0);
  EXPECT_EQ(fe_.loop().PointerOverrideShown(), PointerOverride::NONE);
  Turn(LOOP_TEST_STEP_MS);
  EXPECT_EQ(fe_.canvas().NowMs(), paused_at + static_cast<std::int64_t>(LOOP_TEST_STEP_MS));
  Press(x, y);
  Turn();
  EXPECT_EQ(CountObjectsOfKind(KIND_BOMB), 1) << "the next click on the same cell drops its bomb";
}

TEST_F(FrontLoopTest, MuteShowsTheBadgeAndTheSpeakerComesBackForASecond) {
  Key(77);  // M
  Turn(LOOP_TEST_STEP_MS);
  EXPECT_TRUE(backend_.Muted());
  EXPECT_EQ(fe_.loop().SceneShown().badge, SoundBadge::MUTED);
  Key(77);
  Turn(LOOP_TEST_STEP_MS);
  EXPECT_FALSE(backend_.Muted());
  EXPECT_EQ(fe_.loop().SceneShown().badge, SoundBadge::SOUND_ON);
  Run(FRONT_SOUND_BADGE_MS + 2 * LOOP_TEST_STEP_MS);
  EXPECT_EQ(fe_.loop().SceneShown().badge, SoundBadge::NONE) << "the speaker's moment ends by itself";
}

TEST_F(FrontLoopTest, TheWaitPointerShowsWhileALevelIsBuiltAndTheArrowOverAMessage) {
  PointerOverride during_message = PointerOverride::NONE;
  backend_.SetMessageHook([&](const HeadlessBackend::Message&) { during_message = fe_.loop().PointerOverrideShown(); });
  BeginBusy();
  EXPECT_EQ(fe_.loop().PointerOverrideShown(), PointerOverride::WAIT);
  BeginBusy();
  EndBusy();
  EXPECT_EQ(fe_.loop().PointerOverrideShown(), PointerOverride::WAIT) << "nested: still busy";
  EndBusy();
  EXPECT_EQ(fe_.loop().PointerOverrideShown(), PointerOverride::NONE);
  ShowMessage("老鼠成灾了！", 48, "Quobble");
  EXPECT_EQ(during_message, PointerOverride::ARROW);
  EXPECT_EQ(fe_.loop().PointerOverrideShown(), PointerOverride::NONE);
}

TEST_F(FrontLoopTest, TheLanguageIsThePlayersAndLSwitchesItForTheRun) {
  EXPECT_EQ(fe_.loop().CurrentLanguage(), Language::ENGLISH) << "no preference: English";
  EnterGrass();
  Run(7000);  // past the first level's hint
  ASSERT_FALSE(fe_.loop().SceneShown().items.empty());
  const std::string english = fe_.loop().SceneShown().items.front().text;
  Key(76);  // L
  Run(LOOP_TEST_STEP_MS);
  EXPECT_EQ(fe_.loop().CurrentLanguage(), Language::CHINESE);
  EXPECT_EQ(backend_.LanguageShown(), Language::CHINESE) << "the backend's own words follow";
  EXPECT_EQ(fe_.loop().SceneShown().language, Language::CHINESE);
  EXPECT_NE(fe_.loop().SceneShown().items.front().text, english);
  EXPECT_EQ(current_level, 1) << "L is the front end's: the game never hears it";
  Key(76);
  Run(LOOP_TEST_STEP_MS);
  EXPECT_EQ(fe_.loop().SceneShown().items.front().text, english);
}

TEST(FrontLoopStart, ChoosesTheLanguageFromTheSystemsPreferences) {
  const std::pair<std::vector<std::string>, Language> cases[] = {
      {{"zh-CN"}, Language::CHINESE}, {{"zh_TW", "en"}, Language::CHINESE}, {{"fr", "zh-HK"}, Language::CHINESE},
      {{"en-GB", "zh-CN"}, Language::ENGLISH}, {{}, Language::ENGLISH}, {{"de"}, Language::ENGLISH}};
  for (const auto& [preferred, language] : cases) {
    HeadlessBackend backend;
    FrontEnd fe(backend);
    backend.SetPreferredLanguages(preferred);
    fe.Install();
    WindowLayout layout;
    fe.CreateMainWindow(layout, nullptr, [] {});
    EXPECT_EQ(fe.loop().CurrentLanguage(), language) << (preferred.empty() ? "none" : preferred.front());
    EXPECT_EQ(backend.LanguageShown(), language);
  }
}

TEST(FrontLoopStart, AnInputThatComesBetweenTheStartsStepsIsTakenAtTheFirstTurn) {
  // A page's listeners hand their inputs to the loop as they come, pauses of the start included.
  HeadlessBackend backend;
  FrontEnd fe(backend);
  fe.Install();
  bool posted = false;
  backend.SetBetweenStepsHook([&] {
    if (!posted) fe.loop().Post({FrontEvent::Kind::KEY, 0, 0, VKEY_M, false});
    posted = true;
  });
  fe.CreateMainWindow(WindowLayout{}, nullptr, [] {});
  ASSERT_TRUE(posted);
  EXPECT_FALSE(backend.Muted());
  ASSERT_TRUE(fe.loop().Turn(0));
  EXPECT_TRUE(backend.Muted()) << "M, pressed while the page started, mutes it";
}

TEST_F(FrontLoopTest, TheTitleScreensHelpLabelOpensTheHelp) {
  Turn(LOOP_TEST_STEP_MS);
  const UiRect label = fe_.loop().OverlayShown().help_label;
  ASSERT_GT(label.w, 0);
  Press(label.x + label.w / 2, label.y + label.h / 2);
  Turn(LOOP_TEST_STEP_MS);
  EXPECT_TRUE(fe_.loop().Comforts().HelpOpen());
  EXPECT_EQ(current_level, 0);
}

TEST_F(FrontLoopTest, LOnAnIdleTitleScreenDrawsItInTheOtherLanguage) {
  Run(500);  // the title screen stands still: the loop draws nothing more
  const int frames = fe_.loop().FramesDrawn();
  Run(200);
  ASSERT_EQ(fe_.loop().FramesDrawn(), frames) << "the title screen is idle";
  ASSERT_EQ(fe_.loop().SceneShown().language, Language::ENGLISH);
  Key(76);  // L
  Run(2 * LOOP_TEST_STEP_MS);
  EXPECT_EQ(fe_.loop().CurrentLanguage(), Language::CHINESE);
  EXPECT_GT(fe_.loop().FramesDrawn(), frames) << "the switch is drawn";
  EXPECT_EQ(fe_.loop().SceneShown().language, Language::CHINESE) << "the screen shows the language the loop speaks";
}

TEST_F(FrontLoopTest, TheTitleScreensHelpLabelOpensTheHelpOnAHighDensityWindow) {
  // Presses come in window coordinates; the label is laid out in output pixels.
  for (const double density : {2.0, 1.5}) {
    SCOPED_TRACE(density);
    backend_.SetDensity(density);
    fe_.loop().Resized();
    Run(LOOP_TEST_STEP_MS);
    const UiRect label = fe_.loop().OverlayShown().help_label;
    ASSERT_GT(label.w, 0);
    ASSERT_EQ(fe_.loop().Comforts().HelpOpen(), false);
    // The label's middle in output pixels, read as a window point, lies off the label.
    Press(label.x + label.w / 2, label.y + label.h / 2);
    Run(LOOP_TEST_STEP_MS);
    EXPECT_FALSE(fe_.loop().Comforts().HelpOpen()) << "a press off the label opened the help";
    EXPECT_EQ(current_level, 0);
    Press(static_cast<int>((label.x + label.w / 2) / density), static_cast<int>((label.y + label.h / 2) / density));
    Run(LOOP_TEST_STEP_MS);
    EXPECT_TRUE(fe_.loop().Comforts().HelpOpen()) << "the press on the label";
    EXPECT_EQ(current_level, 0);
    Key(32);  // any key closes the help
    Run(LOOP_TEST_STEP_MS);
    ASSERT_FALSE(fe_.loop().Comforts().HelpOpen());
  }
}

TEST_F(FrontLoopTest, TheFrontEndsKeysNeverReachTheGame) {
  // The canvas watches every key the front end keeps; a counter stands between it and the game.
  CountingEvents events;
  fe_.canvas().SetEvents(&events);
  const int keys[] = {76, 122, 80, 77, 72, 112};  // L, F11, P, M, H, F1
  for (const int key : keys) fe_.canvas().WatchKey(500, key);
  for (const bool in_level : {false, true}) {
    if (in_level) EnterGrass();
    for (const int key : keys) {
      SCOPED_TRACE(std::to_string(key) + (in_level ? " in a level" : " on the title screen"));
      for (int twice = 0; twice < 2; ++twice) {  // the second press puts back what the first changed
        Key(key);
        Run(LOOP_TEST_STEP_MS);
      }
      EXPECT_EQ(events.keys, 0);
    }
  }
  EXPECT_EQ(backend_.FullScreenToggles(), 4) << "F11 went to the backend";
  // Escape is the game's: it closes the help first, then reaches the game all the same.
  ASSERT_EQ(current_level, 1);
  Key(112);  // F1
  Run(LOOP_TEST_STEP_MS);
  ASSERT_TRUE(fe_.loop().Comforts().HelpOpen());
  Key(27);
  Run(LOOP_TEST_STEP_MS);
  EXPECT_FALSE(fe_.loop().Comforts().HelpOpen());
  EXPECT_EQ(events.keys, 1);
  EXPECT_EQ(current_level, 0) << "Escape left the level";
  fe_.canvas().SetEvents(&GameEvents());
}

// --- pause, help, mute and the status line --------------------------------------------------------

TEST_F(FrontLoopTest, APausedLevelStandsStillHearsNothingAndShowsTheNoticeOnce) {
  CountingEvents events;
  fe_.canvas().SetEvents(&events);
  EnterGrass();
  Run(1500);
  const int objects = fe_.canvas().ObjectCount();
  Key(80);  // P
  Turn(LOOP_TEST_STEP_MS);
  ASSERT_TRUE(fe_.loop().Comforts().Paused());
  EXPECT_TRUE(fe_.loop().SceneShown().pause_shown) << "the notice shows";
  const std::string before = Snapshot();
  const std::uint64_t revision = fe_.canvas().Revision();
  const int heard = events.count;
  const int frames = fe_.loop().FramesDrawn();
  const std::size_t sounds = backend_.Sounds().size();

  // Ten seconds of a paused level with the player moving the pointer: not one canvas event.
  for (int i = 0; i < 40; ++i) {
    backend_.Queue({FrontEvent::Kind::MOVE, 100 + i * 7, 300 + i});
    Run(250);
  }
  EXPECT_TRUE(fe_.loop().Comforts().Paused());
  EXPECT_EQ(Snapshot(), before) << "nothing walks, turns, ripens or is born";
  EXPECT_EQ(events.count, heard) << "no canvas event while paused";
  EXPECT_EQ(fe_.canvas().Revision(), revision);
  EXPECT_EQ(fe_.canvas().ObjectCount(), objects) << "the notice is not a canvas object";
  EXPECT_EQ(backend_.Sounds().size(), sounds) << "no sound while paused";
  EXPECT_LE(fe_.loop().FramesDrawn(), frames + 1) << "the notice is drawn once, then the loop sleeps";
  fe_.canvas().SetEvents(&GameEvents());
}

TEST_F(FrontLoopTest, APauseWakesOnAClickThatDropsNothingAndTheNextClickDrops) {
  EnterGrass();
  Run(500);
  int x = 0, y = 0;
  ASSERT_TRUE(FloorPoint(current_map, 0, x, y));
  Key(80);
  Turn();
  ASSERT_TRUE(fe_.loop().Comforts().Paused());
  Press(x, y);
  Turn();
  EXPECT_FALSE(fe_.loop().Comforts().Paused());
  EXPECT_EQ(CountObjectsOfKind(KIND_BOMB), 0) << "the waking click drops nothing";
  Press(x, y);
  Turn();
  EXPECT_EQ(CountObjectsOfKind(KIND_BOMB), 1) << "the next click on the same cell does";
}

TEST_F(FrontLoopTest, HelpStopsTheLevelAndOnlyClosesOnAKeyOrAClick) {
  CountingEvents events;
  fe_.canvas().SetEvents(&events);
  EnterGrass();
  Run(500);
  int x = 0, y = 0;
  ASSERT_TRUE(FloorPoint(current_map, 0, x, y));
  // F1 over a running level: the canvas stands; a key (not Escape: it also leaves the level) and a
  // click on the floor only close it.
  for (const bool by_click : {false, true}) {
    SCOPED_TRACE(by_click ? "a click" : "a key");
    Key(112);
    Turn(LOOP_TEST_STEP_MS);
    ASSERT_TRUE(fe_.loop().Comforts().HelpOpen());
    const int heard = events.count;
    const std::int64_t stood = fe_.canvas().NowMs();
    Run(2000);
    EXPECT_EQ(fe_.canvas().NowMs(), stood) << "the help stops the level";
    EXPECT_GT(fe_.loop().OverlayShown().help_panel.h, 0);
    if (by_click) {
      Press(x, y);
    } else {
      Key(32);
    }
    Turn();
    EXPECT_FALSE(fe_.loop().Comforts().HelpOpen());
    EXPECT_EQ(current_level, 1) << "closing the help left the level alone";
    EXPECT_EQ(CountObjectsOfKind(KIND_BOMB), 0) << "the closing click dropped nothing";
    EXPECT_EQ(events.count, heard) << "the canvas heard nothing";
    Run(500);
    EXPECT_GT(fe_.canvas().NowMs(), stood) << "the level runs again";
  }
  // Paused before: still paused after the help; the key that closes it does nothing else.
  Key(80);
  Key(112);
  Key(77);
  Turn();
  EXPECT_FALSE(fe_.loop().Comforts().HelpOpen());
  EXPECT_TRUE(fe_.loop().Comforts().Paused());
  EXPECT_FALSE(fe_.loop().Comforts().Muted());
  fe_.canvas().SetEvents(&GameEvents());
}

TEST_F(FrontLoopTest, TheStatusLineShowsTheHintThenTheFiguresOverTheTopRowAndHTogglesIt) {
  EnterGrass();
  Turn(LOOP_TEST_STEP_MS);
  EXPECT_TRUE(fe_.loop().HintShown()) << "the run's first level opens with the hint";
  const UiRect strip = fe_.loop().OverlayShown().strip;
  EXPECT_EQ(strip.y, 0);
  EXPECT_EQ(strip.w, 640);
  EXPECT_EQ(strip.h, 20) << "exactly the top row of cells";
  Run(6500);
  EXPECT_FALSE(fe_.loop().HintShown()) << "six seconds later the figures stand there";
  EXPECT_FALSE(fe_.loop().SceneShown().items.empty());
  EXPECT_EQ(fe_.loop().OverlayShown().strip.h, 20);
  Key(72);  // H
  Turn(LOOP_TEST_STEP_MS);
  EXPECT_EQ(fe_.loop().OverlayShown().strip.h, 0) << "H hides it";
  Key(72);
  Turn(LOOP_TEST_STEP_MS);
  EXPECT_EQ(fe_.loop().OverlayShown().strip.h, 20);

  // A press low in row 1 still drops its bomb on row 2, as without the status line.
  int column = 1;
  while (column <= current_map.Columns() && current_map(column, 2) != CELL_FLOOR) ++column;
  ASSERT_LE(column, current_map.Columns());
  int left = 0, top = 0;
  CellToPixel(column, 1, left, top);
  Press(left + 2, top + 15);
  Turn();
  ASSERT_EQ(CountObjectsOfKind(KIND_BOMB), 1);
  for (int i = 0; i < fe_.canvas().ObjectCount(); ++i) {
    const ObjectId obj = fe_.canvas().ObjectAt(i);
    if (fe_.canvas().GetKind(obj) == KIND_BOMB) {
      EXPECT_EQ(fe_.canvas().GetTop(obj), 20);
    }
  }
}

/// Plays a game on a front end of its own, from the title screen with a fixed seed, and returns
/// how it stands at the end: `play` drives it through its loop; `prepare`, if given, sets the
/// backend up before the window opens.
std::string PlayAGame(const std::function<void(HeadlessBackend&, FrontEnd&, const std::function<void(std::uint64_t)>&)>& play,
                      const std::function<void(HeadlessBackend&, FrontEnd&)>& prepare = {}) {
  current_level = 0;
  current_map = LevelMap();
  kill_count = 0;
  GameViewSource figures;
  HeadlessBackend backend;
  FrontEnd fe(backend);
  fe.loop().SetSeed(20240613u);
  fe.loop().SetFiguresSource(&figures);
  if (prepare) prepare(backend, fe);
  fe.Install();
  OpenMainWindow();
  const auto run = [&fe, &backend](std::uint64_t ms) {
    for (std::uint64_t t = 0; t < ms; t += LOOP_TEST_STEP_MS) {
      backend.AdvanceWallMs(LOOP_TEST_STEP_MS);
      fe.loop().Turn(0);
    }
  };
  run(LOOP_TEST_STEP_MS);
  backend.Queue({FrontEvent::Kind::PRESS, LOOP_TEST_GRASS_X, LOOP_TEST_GRASS_Y, 0, false, true});
  run(LOOP_TEST_STEP_MS);
  play(backend, fe, run);
  SpriteCanvas& canvas = fe.canvas();
  std::ostringstream out;
  out << "t=" << canvas.NowMs() << " level=" << current_level << " kills=" << kill_count << "\n";
  for (int i = 0; i < canvas.ObjectCount(); ++i) {
    const ObjectId obj = canvas.ObjectAt(i);
    out << canvas.GetKind(obj) << " " << canvas.GetLeft(obj) << "," << canvas.GetTop(obj) << " a" << canvas.GetAngle(obj)
        << " f" << canvas.GetFrame(obj) << (canvas.IsMoving(obj) ? " walking" : "") << "\n";
  }
  current_level = 0;
  current_map = LevelMap();
  kill_count = 0;
  return out.str();
}

TEST(FrontLoopGames, AResumedGameIsTheGameThatNeverPaused) {
  // The same seed and the same inputs in two games: one stands paused for a minute in the middle
  // (by P, resumed by P), the other plays straight through.
  std::string at_pause, resumed;
  const std::string paused_game = PlayAGame([&](HeadlessBackend& backend, FrontEnd& fe, const auto& run) {
    run(2000);
    backend.Queue({FrontEvent::Kind::KEY, 0, 0, 80, false});
    run(LOOP_TEST_STEP_MS);
    at_pause = std::to_string(fe.canvas().NowMs()) + " " + std::to_string(fe.canvas().Revision());
    run(60000);
    resumed = std::to_string(fe.canvas().NowMs()) + " " + std::to_string(fe.canvas().Revision());
    backend.Queue({FrontEvent::Kind::KEY, 0, 0, 80, false});
    run(4000);
  });
  EXPECT_EQ(resumed, at_pause) << "resumed where it stopped";
  // The turn that takes P still moves the clock, the one that takes the second P does not.
  const std::string straight = PlayAGame([](HeadlessBackend&, FrontEnd&, const auto& run) { run(6000); });
  EXPECT_EQ(paused_game, straight);
}

TEST(FrontLoopGames, AStartInStepsStartsTheGameOfAStartInOne) {
  // A system that runs its own work at each pause between the start's steps (a slow phone's
  // browser drawing its frames and loading the page: 700 ms a pause) starts the same game, and
  // none of that time is play time. The first frame comes after the last pause, from a whole loop.
  std::vector<int> frames_at_pauses;
  const auto play = [](HeadlessBackend&, FrontEnd&, const auto& run) { run(3000); };
  const std::string stepped = PlayAGame(play, [&frames_at_pauses](HeadlessBackend& backend, FrontEnd& fe) {
    backend.SetBetweenStepsHook([&frames_at_pauses, &backend, &fe] {
      frames_at_pauses.push_back(fe.loop().FramesDrawn());
      backend.AdvanceWallMs(700);
    });
  });
  ASSERT_GE(frames_at_pauses.size(), 2u) << "the start pauses between its steps";
  EXPECT_EQ(frames_at_pauses.back(), 0);
  EXPECT_EQ(stepped, PlayAGame(play));
}

TEST(FrontLoopGames, MuteChangesNothingInTheGame) {
  // Two games with the same seed and inputs, bombs included; one muted from the start.
  const auto game = [](bool mute) {
    return PlayAGame([mute](HeadlessBackend& backend, FrontEnd& fe, const auto& run) {
      if (mute) backend.Queue({FrontEvent::Kind::KEY, 0, 0, 77, false});
      run(1500);
      for (const int n : {0, 40, 80, 120, 160}) {
        int seen = 0;
        for (int row = 1; row <= current_map.Rows() && seen <= n; ++row) {
          for (int column = 1; column <= current_map.Columns() && seen <= n; ++column) {
            if (current_map(column, row) != CELL_FLOOR || seen++ < n) continue;
            int x = 0, y = 0;
            CellToPixel(column, row, x, y);
            backend.Queue({FrontEvent::Kind::PRESS, x + 3, y + 3, 0, false, true});
          }
        }
        run(400);
      }
      run(6000);
      EXPECT_EQ(fe.loop().Comforts().Muted(), mute);
      EXPECT_EQ(backend.Muted(), mute) << "the backend was told";
      EXPECT_FALSE(fe.loop().Comforts().Paused()) << "M is not P";
      EXPECT_EQ(current_level, 1);
    });
  };
  EXPECT_EQ(game(true), game(false));
}

TEST_F(FrontLoopTest, TheSnapshotTellsWhatThePlayerSees) {
  FrontSnapshot shot = fe_.loop().Snapshot();
  EXPECT_FALSE(shot.level_in_play);
  EXPECT_TRUE(shot.canvas_runs);
  EXPECT_EQ(shot.status_strip.h, 0) << "the title screen has no status line";
  EXPECT_EQ(shot.objects.size(), static_cast<std::size_t>(fe_.canvas().ObjectCount()));
  EnterGrass();
  Turn(LOOP_TEST_STEP_MS);
  shot = fe_.loop().Snapshot();
  EXPECT_TRUE(shot.level_in_play);
  EXPECT_GT(shot.status_strip.h, 0);
  EXPECT_EQ(std::count(shot.objects.begin(), shot.objects.end(), "动画物体_公老鼠"), CountObjectsOfKind(KIND_MALE));
  Key(VKEY_P);
  Key(VKEY_M);
  Turn(LOOP_TEST_STEP_MS);
  shot = fe_.loop().Snapshot();
  EXPECT_TRUE(shot.paused);
  EXPECT_FALSE(shot.canvas_runs);
  EXPECT_TRUE(shot.muted);
  EXPECT_FALSE(shot.help_open);
  EXPECT_EQ(shot.help_panel.h, 0);
  Key(VKEY_F1);
  Key(VKEY_L);  // only closes the help again
  Key(VKEY_F1);
  Turn(LOOP_TEST_STEP_MS);
  shot = fe_.loop().Snapshot();
  EXPECT_TRUE(shot.help_open);
  EXPECT_GT(shot.help_panel.h, 0);
  EXPECT_TRUE(shot.paused) << "the help leaves the pause as it was";
  EXPECT_EQ(shot.language, Language::ENGLISH);
  EXPECT_EQ(shot.frames, fe_.loop().FramesDrawn());
  EXPECT_EQ(shot.turns, fe_.loop().Turns());
}

TEST(FrontLoopStart, WhereTheSystemKeepsF11FullScreenIsFAndTheHelpNamesF) {
  HeadlessBackend backend;
  backend.SetTraits(SystemTraits{true, false});
  FrontEnd fe(backend);
  fe.Install();
  fe.CreateMainWindow(WindowLayout{}, nullptr, [] {});
  auto key = [&](int k) {
    backend.Queue({FrontEvent::Kind::KEY, 0, 0, k, false});
    ASSERT_TRUE(fe.loop().Turn(0));
    backend.AdvanceWallMs(LOOP_TEST_STEP_MS);  // the next frame shows what the key did
    ASSERT_TRUE(fe.loop().Turn(0));
  };
  key(VKEY_F);
  EXPECT_EQ(backend.FullScreenToggles(), 1);
  key(VKEY_F11);
  EXPECT_EQ(backend.FullScreenToggles(), 1);
  EXPECT_EQ(fe.loop().RouteKeyNow(VKEY_F11), KeyRoute::CANVAS) << "F11 is the system's: the front end does not keep it";
  EXPECT_TRUE(fe.loop().KeepsKey(VKEY_F));
  EXPECT_FALSE(fe.loop().KeepsKey(VKEY_F11));
  key(VKEY_F1);
  ASSERT_TRUE(fe.loop().SceneShown().help_open);
  const std::vector<HelpLine>& help = fe.loop().SceneShown().help_lines;
  EXPECT_TRUE(std::any_of(help.begin(), help.end(), [](const HelpLine& l) { return l.left == "F"; }));
  EXPECT_EQ(fe.loop().RouteKeyNow(VKEY_F), KeyRoute::CLOSE_HELP);
  key(VKEY_F);
  EXPECT_FALSE(fe.loop().Comforts().HelpOpen());
  EXPECT_EQ(backend.FullScreenToggles(), 1) << "while the help shows, F only closes it";
}

// --- without a mouse: the keys, the cell cursor, the title highlight, a controller ------------------

TEST_F(FrontLoopTest, TheCursorStartsUnderThePointerOrInTheMiddleMovesACellAtATimeAndStaysInside) {
  struct Case {
    const char* what;
    bool move;        ///< the pointer moved over the field first, to (x, y), window pixels
    int x, y;
    int column, row;  ///< the cell the first key shows
  };
  const Case cases[] = {
      {"no pointer over the field", false, 0, 0, 16, 16},
      // The bomb falls under the middle of the pointer's picture: 10 pixels right and down.
      {"pointer inside cell (3, 5)", true, 41, 81, 3, 5},
      {"pointer 10 pixels into cell (3, 5)", true, 50, 90, 4, 6},
      {"pointer in the last column", true, 635, 635, 32, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnterGrass();
    if (c.move) Move(c.x, c.y);
    Turn();
    EXPECT_EQ(FocusShown(), FocusTarget{}) << "no frame before a key";
    Key(VKEY_DOWN);  // the first key only shows the cursor
    Turn(16);
    EXPECT_EQ(FocusShown(), CellFrame(c.column, c.row));
    Key(VKEY_DOWN);
    Key('D');
    Turn(16);
    EXPECT_EQ(FocusShown(), CellFrame(std::min(c.column + 1, 32), std::min(c.row + 1, 32)));
    Key(27);
    Turn();
  }
  // Forty steps each way end on the field's edges; walls are cells like the others.
  EnterGrass();
  Key(VKEY_LEFT);
  for (int i = 0; i < 40; ++i) Key(i % 2 == 0 ? VKEY_LEFT : 'A');
  for (int i = 0; i < 40; ++i) Key(i % 2 == 0 ? VKEY_UP : 'W');
  Turn(16);
  EXPECT_EQ(FocusShown(), CellFrame(1, 1));
  for (int i = 0; i < 40; ++i) Key(VKEY_RIGHT);
  for (int i = 0; i < 40; ++i) Key('S');
  Turn(16);
  EXPECT_EQ(FocusShown(), CellFrame(32, 32));
  // The mouse moving hides it; the next key brings it back where the pointer is.
  Move(101, 101);
  Turn(16);
  EXPECT_EQ(FocusShown(), FocusTarget{});
  Key(VKEY_UP);
  Turn(16);
  EXPECT_EQ(FocusShown(), CellFrame(6, 6));
  // So does a press.
  Press(600, 600, false);
  Turn(16);
  EXPECT_EQ(FocusShown(), FocusTarget{});
}

TEST_F(FrontLoopTest, TheCursorFrameFollowsTheWindowsSize) {
  EnterGrass();
  backend_.SetWindowSize(1280, 1280);
  fe_.loop().Resized();
  Key(VKEY_UP);
  Turn(16);
  const FocusTarget frame = FocusShown();
  EXPECT_EQ(frame, (FocusTarget{15 * 40, 15 * 40, 40, 40})) << "the middle cell at twice the size";
}

TEST_F(FrontLoopTest, AHeldDirectionRepeatsAfterAQuarterSecondEightTimesASecondUntilItGoesUp) {
  // The idle title screen sleeps until an input comes, but not past a held key's next repeat.
  Run(100);
  ASSERT_TRUE(fe_.loop().Turn(-1));  // the headless system answers at once
  ASSERT_EQ(backend_.Waits().back(), -1);
  Key(VKEY_TAB);
  Turn();
  Run(64);
  ASSERT_TRUE(fe_.loop().Turn(-1));
  EXPECT_EQ(backend_.Waits().back(), static_cast<int>(NAV_REPEAT_DELAY_MS) - 64) << "the loop wakes for the repeat";
  KeyUp(VKEY_TAB);
  Turn();
  Run(100);
  ASSERT_TRUE(fe_.loop().Turn(-1));
  EXPECT_EQ(backend_.Waits().back(), -1) << "let go, it sleeps again";

  EnterGrass();
  Key(VKEY_RIGHT);
  Turn();
  KeyUp(VKEY_RIGHT);
  Turn();
  ASSERT_EQ(fe_.loop().Cursor().Column(), 16);
  FrontEvent system_repeat{FrontEvent::Kind::KEY, 0, 0, VKEY_RIGHT, true};
  Key(VKEY_RIGHT);  // 17 at once
  Turn();
  EXPECT_EQ(fe_.loop().Cursor().Column(), 17);
  backend_.Queue(system_repeat);  // the system's repeats are not the loop's
  Turn(240);
  EXPECT_EQ(fe_.loop().Cursor().Column(), 17);
  Turn(10);  // 250 ms: 18
  EXPECT_EQ(fe_.loop().Cursor().Column(), 18);
  Turn(124);
  EXPECT_EQ(fe_.loop().Cursor().Column(), 18);
  Turn(1);  // 375 ms: 19
  EXPECT_EQ(fe_.loop().Cursor().Column(), 19);
  Run(125 * 4);  // 875 ms: 23
  EXPECT_EQ(fe_.loop().Cursor().Column(), 23);
  KeyUp('D');  // another key's up changes nothing
  Turn(125);
  EXPECT_EQ(fe_.loop().Cursor().Column(), 24);
  KeyUp(VKEY_RIGHT);
  Turn(1000);
  EXPECT_EQ(fe_.loop().Cursor().Column(), 24);
  // A controller's d-pad repeats the same way; its up stops it.
  Pad(PadButton::DOWN);
  Turn();
  Turn(250);
  EXPECT_EQ(fe_.loop().Cursor().Row(), 18);
  Pad(PadButton::DOWN, false);
  Turn(1000);
  EXPECT_EQ(fe_.loop().Cursor().Row(), 18);
  // Space does not repeat: a held Space drops one bomb.
  Key(VKEY_SPACE);
  Turn(1000);
  EXPECT_LE(CountObjectsOfKind(KIND_BOMB) + GameSoundsOf(SND_REFUSE), 1);
}

// Space, Return and A are a left press on the cursor's cell, through the very path a click takes:
// the same bomb in the same place, the same refusal, the same silence.
TEST_F(FrontLoopTest, ACursorDropIsTheClickOnItsCell) {
  struct Outcome {
    int bombs = 0;
    int left = -1, top = -1;  ///< the newest bomb's place
    int refusals = 0;
    bool operator==(const Outcome&) const = default;
  };
  enum class Where { FLOOR, WALL, COVER, FLOOR_WITH_FIVE_BOMBS };
  struct Case {
    const char* what;
    Where where;
  };
  const Case cases[] = {
      {"open floor", Where::FLOOR},
      {"a wall", Where::WALL},
      {"a tunnel cover", Where::COVER},
      {"open floor with five bombs burning", Where::FLOOR_WITH_FIVE_BOMBS},
  };
  enum class Via { CLICK, SPACE, RETURN, PAD_A };
  for (const Case& c : cases) {
    std::vector<Outcome> outcomes;
    for (const Via via : {Via::CLICK, Via::SPACE, Via::RETURN, Via::PAD_A}) {
      SCOPED_TRACE(std::string(c.what) + ", via " + std::to_string(static_cast<int>(via)));
      EnterGrass();
      int column = 0, row = 0;
      const CellValue value = c.where == Where::WALL ? CELL_WALL : c.where == Where::COVER ? CELL_TUNNEL : CELL_FLOOR;
      ASSERT_TRUE(FindCell(value, column, row));
      int left = 0, top = 0;
      CellToPixel(column, row, left, top);
      if (c.where == Where::FLOOR_WITH_FIVE_BOMBS) {
        for (int i = 0; i < 5; ++i) Press(left + 3, top + 3);
        Turn();
        ASSERT_EQ(CountObjectsOfKind(KIND_BOMB), 5);
      }
      // The pointer over the cell, then the first key shows the cursor there.
      Move(left + 3, top + 3);
      Key(VKEY_UP);
      Turn();
      ASSERT_EQ(FocusShown(), CellFrame(column, row));
      backend_.ClearRecords();
      switch (via) {
        case Via::CLICK: Press(fe_.loop().Cursor().PressX(), fe_.loop().Cursor().PressY()); break;
        case Via::SPACE: Key(VKEY_SPACE); break;
        case Via::RETURN: Key(VKEY_RETURN); break;
        case Via::PAD_A: Pad(PadButton::A); break;
      }
      Turn();
      Outcome outcome;
      outcome.bombs = CountObjectsOfKind(KIND_BOMB);
      for (int i = 0; i < fe_.canvas().ObjectCount(); ++i) {
        const ObjectId obj = fe_.canvas().ObjectAt(i);
        if (fe_.canvas().GetKind(obj) != KIND_BOMB) continue;
        outcome.left = fe_.canvas().GetLeft(obj);
        outcome.top = fe_.canvas().GetTop(obj);
      }
      outcome.refusals = GameSoundsOf(SND_REFUSE);
      outcomes.push_back(outcome);
      // What the game does with a press on that cell.
      switch (c.where) {
        case Where::FLOOR: EXPECT_EQ(outcome, (Outcome{1, left, top, 0})); break;
        case Where::WALL:
        case Where::COVER: EXPECT_EQ(outcome, (Outcome{0, -1, -1, 0})); break;
        case Where::FLOOR_WITH_FIVE_BOMBS: EXPECT_EQ(outcome, (Outcome{5, left, top, 1})); break;
      }
      Key(27);
      Turn();
    }
    for (const Outcome& o : outcomes) EXPECT_EQ(o, outcomes.front()) << c.what;
  }
}

TEST_F(FrontLoopTest, TheTitleHighlightVisitsTheButtonsAndTheHelpLabelAndChoosesAsAPress) {
  // The theme buttons' rectangles as the canvas has them, in the order the highlight visits them.
  std::vector<FocusTarget> buttons;
  for (const int kind : {KIND_BUTTON_GRASS, KIND_BUTTON_DESERT, KIND_BUTTON_SNOW, KIND_BUTTON_LAVA}) {
    for (int i = 0; i < fe_.canvas().ObjectCount(); ++i) {
      const ObjectId obj = fe_.canvas().ObjectAt(i);
      if (fe_.canvas().GetKind(obj) != kind) continue;
      buttons.push_back({fe_.canvas().GetLeft(obj), fe_.canvas().GetTop(obj), fe_.canvas().GetWidth(obj),
                         fe_.canvas().GetHeight(obj)});
    }
  }
  ASSERT_EQ(buttons.size(), 4u);
  EXPECT_EQ(std::vector<int>(std::begin(TITLE_BUTTON_KINDS), std::end(TITLE_BUTTON_KINDS)),
            (std::vector<int>{KIND_BUTTON_GRASS, KIND_BUTTON_DESERT, KIND_BUTTON_SNOW, KIND_BUTTON_LAVA}));
  const UiRect label = fe_.loop().OverlayShown().help_label;
  ASSERT_GT(label.w, 0);
  const FocusTarget help{label.x, label.y, label.w, label.h};

  EXPECT_EQ(FocusShown(), FocusTarget{});
  Key(VKEY_TAB);  // the first key shows grass
  Turn(16);
  EXPECT_EQ(FocusShown(), buttons[0]);
  const std::vector<FocusTarget> round = {buttons[1], buttons[2], buttons[3], help, buttons[0]};
  for (const FocusTarget& next : round) {
    Key(VKEY_TAB);
    Turn(16);
    EXPECT_EQ(FocusShown(), next);
  }
  Key(VKEY_UP);  // back around the start
  Turn(16);
  EXPECT_EQ(FocusShown(), help);
  Pad(PadButton::DOWN);
  Pad(PadButton::DOWN, false);
  Turn(16);
  EXPECT_EQ(FocusShown(), buttons[0]);
  Move(10, 10);
  Turn(16);
  EXPECT_EQ(FocusShown(), FocusTarget{}) << "the mouse moving hides the highlight";

  // Choosing does what a press on the item does: start its theme's first level, or open the help.
  struct Choice {
    int steps;  ///< Tabs after the first
    int chooser;
    int level;
    bool help;
  };
  const Choice choices[] = {
      {0, VKEY_RETURN, 1, false}, {1, VKEY_SPACE, 11, false}, {2, VKEY_RETURN, 21, false},
      {3, VKEY_SPACE, 31, false}, {4, VKEY_RETURN, 0, true},
  };
  for (const Choice& c : choices) {
    SCOPED_TRACE(c.steps);
    Press(10, 600, false);  // the highlight goes; the next Tab shows it on grass again
    Turn();
    for (int i = 0; i <= c.steps; ++i) Key(VKEY_TAB);
    Key(c.chooser);
    Turn(16);
    EXPECT_EQ(current_level, c.level);
    EXPECT_EQ(fe_.loop().Comforts().HelpOpen(), c.help);
    if (c.level != 0) {
      // A player on the keys finds the cursor waiting in the middle of the field.
      EXPECT_EQ(FocusShown(), CellFrame(16, 16));
      Key(27);
    } else {
      Key(VKEY_ESCAPE);
    }
    Turn(16);
    ASSERT_EQ(current_level, 0);
    ASSERT_FALSE(fe_.loop().Comforts().HelpOpen());
  }
}

// Where the system has controls of its own beside the field (the page's buttons), Tab walks the
// title screen's highlight to its last item and then leaves the field; Shift+Tab walks it back
// and leaves before the first item. In a level Tab moves nothing and leaves at once; over the
// help it only closes the help. The system moves its focus itself and says so (KEYS_LEFT): the
// highlight and the cursor hide, or two things would look focused.
TEST_F(FrontLoopTest, TabWalksTheHighlightThenLeavesTheFieldAndShiftTabWalksBack) {
  const auto tab = [this](bool shift) {
    FrontEvent event{FrontEvent::Kind::KEY, 0, 0, VKEY_TAB, false};
    event.shift = shift;
    backend_.Queue(event);
    backend_.Queue({FrontEvent::Kind::KEY_UP, 0, 0, VKEY_TAB});
    Turn(16);
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    int highlight;       ///< the item it stands on after, -1 hidden
    bool leaves, leaves_back;  ///< TabLeavesField(false), (true) after
  };
  const std::vector<Step> steps = {
      {"the title screen opens", [] {}, -1, false, false},
      {"the first Tab shows grass", [&] { tab(false); }, 0, false, true},
      {"Tab: desert", [&] { tab(false); }, 1, false, false},
      {"Tab: snow", [&] { tab(false); }, 2, false, false},
      {"Tab: lava", [&] { tab(false); }, 3, false, false},
      {"Tab: the help label, the last item", [&] { tab(false); }, 4, true, false},
      {"Shift+Tab: lava", [&] { tab(true); }, 3, false, false},
      {"the keyboard left for the buttons", [&] { backend_.Queue({FrontEvent::Kind::KEYS_LEFT}); Turn(16); }, -1,
       false, false},
      {"a first Shift+Tab shows grass too", [&] { tab(true); }, 0, false, true},
      {"F1 opens the help: Tab only closes it", [&] { Key(VKEY_F1); Turn(16); }, 0, false, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(fe_.loop().Snapshot().highlight, step.highlight);
    EXPECT_EQ(fe_.loop().TabLeavesField(false), step.leaves);
    EXPECT_EQ(fe_.loop().TabLeavesField(true), step.leaves_back);
  }
  EXPECT_NE(FocusShown(), FocusTarget{}) << "the highlight stands under the help";
  tab(false);
  ASSERT_FALSE(fe_.loop().Comforts().HelpOpen()) << "a Tab closes the help";
  EXPECT_EQ(fe_.loop().Snapshot().highlight, 0) << "and moves nothing";

  // In a level Tab moves nothing: it leaves either way, and the cursor hides when it has.
  Key(VKEY_RETURN);
  Turn(16);
  ASSERT_EQ(current_level, 1);
  EXPECT_TRUE(fe_.loop().Snapshot().cursor_shown);
  EXPECT_TRUE(fe_.loop().TabLeavesField(false));
  EXPECT_TRUE(fe_.loop().TabLeavesField(true));
  backend_.Queue({FrontEvent::Kind::KEYS_LEFT});
  Turn(16);
  EXPECT_FALSE(fe_.loop().Snapshot().cursor_shown);
  EXPECT_EQ(FocusShown(), FocusTarget{});
  Key(VKEY_RIGHT);  // the next key brings it back
  Turn(16);
  EXPECT_TRUE(fe_.loop().Snapshot().cursor_shown);
}

TEST(PadInput, AOrBOrStartAnswersAMessageBoxAndNothingElseDoes) {
  // The SDL box asks PadAnswersMessage; the page's dialog reads the same rule as bits of its
  // controller's state, bit n for button n.
  int bits = 0;
  for (const PadButton button : {PadButton::UP, PadButton::DOWN, PadButton::LEFT, PadButton::RIGHT, PadButton::A,
                                 PadButton::B, PadButton::X, PadButton::Y, PadButton::START, PadButton::BACK}) {
    const bool answers = button == PadButton::A || button == PadButton::B || button == PadButton::START;
    EXPECT_EQ(PadAnswersMessage(button), answers) << static_cast<int>(button);
    if (answers) bits |= 1 << static_cast<int>(button);
  }
  EXPECT_EQ(PadMessageAnswerBits(), bits);
}

TEST_F(FrontLoopTest, EveryControllerButtonStandsInForAKeyOrAPress) {
  struct Case {
    PadButton button;
    std::function<void()> before;  ///< sets the scene (in a level, the cursor on a floor cell)
    std::function<void()> expect;
  };
  // The cursor stands on the first floor cell of the level away from the field's edges.
  int floor_column = 0, floor_row = 0;
  const auto cursor_at = [this, &floor_column, &floor_row](int dx, int dy) {
    return [this, &floor_column, &floor_row, dx, dy] {
      EXPECT_EQ(FocusShown(), CellFrame(floor_column + dx, floor_row + dy));
    };
  };
  const auto nothing = [] {};
  const Case cases[] = {
      {PadButton::UP, nothing, cursor_at(0, -1)},
      {PadButton::DOWN, nothing, cursor_at(0, 1)},
      {PadButton::LEFT, nothing, cursor_at(-1, 0)},
      {PadButton::RIGHT, nothing, cursor_at(1, 0)},
      {PadButton::A, nothing,
       [this] {
         EXPECT_EQ(CountObjectsOfKind(KIND_BOMB), 1);
         EXPECT_EQ(GameSoundsOf(SND_REFUSE), 0);
       }},
      {PadButton::B, [this] { Key(VKEY_F1); },
       [this] {
         EXPECT_FALSE(fe_.loop().Comforts().HelpOpen());
         EXPECT_EQ(current_level, 1) << "B only closes the help";
       }},
      {PadButton::X, nothing,
       [this] {
         EXPECT_EQ(current_level, 1);
         EXPECT_FALSE(fe_.loop().Comforts().Paused());
         EXPECT_EQ(CountObjectsOfKind(KIND_BOMB), 0);
       }},
      {PadButton::Y, nothing, [this] { EXPECT_TRUE(fe_.loop().Comforts().HelpOpen()); }},
      {PadButton::START, nothing, [this] { EXPECT_TRUE(fe_.loop().Comforts().Paused()); }},
      {PadButton::BACK, nothing, [] { EXPECT_EQ(current_level, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.button));
    EnterGrass();
    for (floor_row = 2; floor_row < 32; ++floor_row) {
      for (floor_column = 2; floor_column < 32 && current_map(floor_column, floor_row) != CELL_FLOOR; ++floor_column) {
      }
      if (floor_column < 32) break;
    }
    ASSERT_EQ(current_map(floor_column, floor_row), CELL_FLOOR);
    Move((floor_column - 1) * 20 + 3, (floor_row - 1) * 20 + 3);
    Pad(PadButton::RIGHT);  // shows the cursor on that cell
    Pad(PadButton::RIGHT, false);
    Turn();
    ASSERT_EQ(FocusShown(), CellFrame(floor_column, floor_row));
    c.before();
    Turn();
    backend_.ClearRecords();
    Pad(c.button);
    Pad(c.button, false);
    Turn(16);
    c.expect();
    Key(VKEY_ESCAPE);
    Turn();
    if (fe_.loop().Comforts().HelpOpen()) {
      Key(VKEY_ESCAPE);
      Turn();
    }
    ASSERT_EQ(current_level, 0);
  }
}

TEST_F(FrontLoopTest, APausedLevelWakesOnAOrStartOrSpaceAndNothingDrops) {
  for (const PadButton button : {PadButton::A, PadButton::START}) {
    for (const bool key : {false, true}) {
      if (key && button == PadButton::START) continue;
      SCOPED_TRACE(static_cast<int>(button) * 2 + key);
      EnterGrass();
      int column = 0, row = 0;
      ASSERT_TRUE(FindCell(CELL_FLOOR, column, row));
      int left = 0, top = 0;
      CellToPixel(column, row, left, top);
      Move(left + 3, top + 3);
      Key(VKEY_UP);  // the cursor on a floor cell
      Key(VKEY_P);
      Turn();
      ASSERT_TRUE(fe_.loop().Comforts().Paused());
      backend_.ClearRecords();
      if (key) {
        Key(VKEY_SPACE);
      } else {
        Pad(button);
      }
      Turn();
      EXPECT_FALSE(fe_.loop().Comforts().Paused());
      EXPECT_EQ(CountObjectsOfKind(KIND_BOMB), 0) << "the waking press drops nothing";
      EXPECT_EQ(GameSoundsOf(SND_REFUSE), 0);
      Pad(PadButton::A);
      Turn();
      EXPECT_EQ(CountObjectsOfKind(KIND_BOMB), 1) << "the next one does";
      Key(27);
      Turn();
    }
  }
}

TEST_F(FrontLoopTest, TheFirstLevelsHintNamesTheKeyOrButtonTheLastInputUsed) {
  Key(VKEY_TAB);
  Key(VKEY_RETURN);  // grass, from the keys
  Turn(16);
  ASSERT_EQ(current_level, 1);
  struct Case {
    std::function<void()> input;
    const char* names;
  };
  const Case cases[] = {
      {[] {}, "Space drops"},
      {[this] { Move(300, 300); }, "after the click"},
      {[this] { Pad(PadButton::LEFT); }, "A drops"},
      {[this] { Key('W'); }, "Space drops"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names);
    c.input();
    Turn(16);
    ASSERT_TRUE(fe_.loop().HintShown());
    EXPECT_NE(fe_.loop().SceneShown().hint.find(c.names), std::string::npos) << fe_.loop().SceneShown().hint;
  }
}

}  // namespace

// The title prompt names the theme under the pointer or the highlight, and a move from one button
// to another draws it again on an idle title screen.
TEST_F(FrontLoopTest, TheTitlePromptNamesTheThemeUnderThePointerOrTheHighlight) {
  Turn(16);
  EXPECT_TRUE(fe_.loop().SceneShown().title_prompt);
  EXPECT_EQ(fe_.loop().SceneShown().title_theme, -1) << "nothing pointed at yet";
  struct Case {
    int x, y, theme;
  };
  // The buttons stand 40 by 40 at x 560, from y 80 every 70 pixels; between them, nothing.
  const Case cases[] = {{580, 100, 0}, {565, 170, 1}, {599, 249, 2}, {580, 310, 3}, {580, 140, -1}, {100, 400, -1}};
  for (const Case& c : cases) {
    const int presents = backend_.Presents();
    Move(c.x, c.y);
    Turn(16);
    EXPECT_EQ(fe_.loop().SceneShown().title_theme, c.theme) << c.x << "," << c.y;
    if (c.theme != -1) {
      EXPECT_GT(backend_.Presents(), presents) << "drawn again for theme " << c.theme;
    }
  }
  Move(580, 170);
  Turn(16);
  Key(VKEY_DOWN);  // the highlight shows on grass, whatever the pointer was over
  Turn(16);
  EXPECT_EQ(fe_.loop().SceneShown().title_theme, 0);
  Key(VKEY_DOWN);
  Turn(16);
  EXPECT_EQ(fe_.loop().SceneShown().title_theme, 1);
  for (int i = 0; i < 3; ++i) Key(VKEY_DOWN);  // on to the help label: no theme
  Turn(16);
  EXPECT_EQ(fe_.loop().SceneShown().title_theme, -1);
  EnterGrass();
  Turn(16);
  EXPECT_FALSE(fe_.loop().SceneShown().title_prompt) << "a level shows no prompt";
}

// The pause notice says how to go on with what the player used last: P or a click, or the
// controller's Start or A; a tap on a touch screen is the phone tests' matter.
TEST_F(FrontLoopTest, ThePauseNoticeNamesTheControllersButtonsAfterTheController) {
  struct Case {
    bool pad;  ///< paused with Start, else with P
    UiText hint;
  };
  for (const Case& c : {Case{false, UiText::PAUSE_HINT}, Case{true, UiText::PAUSE_HINT_PAD}}) {
    EnterGrass();
    Run(500);
    if (c.pad) {
      Pad(PadButton::START);
      Pad(PadButton::START, false);
    } else {
      Key(VKEY_P);
    }
    Turn(16);
    ASSERT_TRUE(fe_.loop().Comforts().Paused());
    fe_.loop().RenderFrame();
    const std::string hint = UiString(c.hint, Language::ENGLISH);
    const auto& texts = backend_.TextsDrawn();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const PlacedText& t) { return t.text == hint; }))
        << "\"" << hint << "\" after " << (c.pad ? "Start" : "P");
    Key(VKEY_ESCAPE);
    Turn(16);
  }
}
