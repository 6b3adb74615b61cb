// The loop every front end runs, on the headless backend: the real game, a wall clock the test
// moves, inputs queued as a system would deliver them. What is decided here is decided for the
// desktop and the page alike.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "level/game_state.h"
#include "level/level_map.h"
#include "mice/spawning.h"
#include "platform/headless/headless_backend.h"
#include "platform/system/platform.h"
#include "platform/system/virtual_keys.h"
#include "platform/ui/front_end.h"
#include "shell/game.h"
#include "shell/game_view.h"
#include "shell/shell.h"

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

// A press that comes in the same turn as the end of a level was made on that level: it finds the
// level closed and is refused with the refusal sound, and never reaches the screen that follows.
TEST_F(FrontLoopTest, APressInTheTurnALevelEndsBelongsToTheClosedLevel) {
  struct Case {
    int level;                ///< the level being won
    int next;                 ///< the screen after it
    int x, y;                 ///< the press, window pixels
  };
  const Case cases[] = {
      // The tenth level of a theme leads to the title screen, where this press would start grass.
      {10, 0, LOOP_TEST_GRASS_X, LOOP_TEST_GRASS_Y},
      // Another level leads to the next; the press would drop a bomb there.
      {1, 2, 65, 65},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    EnterGrass();
    current_level = c.level;
    OneDeathMarkLeft(100);
    backend_.ClearRecords();
    bool refused_before_message = false;
    backend_.SetMessageHook([&](const HeadlessBackend::Message&) { refused_before_message = GameSoundsOf(SND_REFUSE) == 1; });
    Press(c.x, c.y);
    Turn(200);  // the death mark goes, the level is won, and the press waits in the same turn
    ASSERT_EQ(backend_.Messages().size(), 1u);
    EXPECT_TRUE(refused_before_message) << "the press found the level closed";
    EXPECT_EQ(current_level, c.next);
    EXPECT_EQ(CountObjectsOfKind(KIND_BOMB), 0) << "no bomb on the next screen";
    Run(100);
    EXPECT_EQ(current_level, c.next) << "nothing started from the title screen";
    backend_.SetMessageHook(nullptr);
    // Back to the title screen for the next case.
    Key(27);
    Turn();
    ASSERT_EQ(current_level, 0);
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
  // The click that wakes the game drops no bomb.
  Press(65, 65);
  Turn();
  EXPECT_FALSE(fe_.loop().Comforts().Paused());
  EXPECT_EQ(CountObjectsOfKind(KIND_BOMB), 0);
  EXPECT_EQ(fe_.loop().PointerOverrideShown(), PointerOverride::NONE);
  Turn(LOOP_TEST_STEP_MS);
  EXPECT_EQ(fe_.canvas().NowMs(), paused_at + static_cast<std::int64_t>(LOOP_TEST_STEP_MS));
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

TEST_F(FrontLoopTest, TheTitleScreensHelpLabelOpensTheHelp) {
  Turn(LOOP_TEST_STEP_MS);
  const UiRect label = fe_.loop().OverlayShown().help_label;
  ASSERT_GT(label.w, 0);
  Press(label.x + label.w / 2, label.y + label.h / 2);
  Turn(LOOP_TEST_STEP_MS);
  EXPECT_TRUE(fe_.loop().Comforts().HelpOpen());
  EXPECT_EQ(current_level, 0);
}

TEST_F(FrontLoopTest, TheFullScreenKeyGoesToTheBackendAndNeverToTheGame) {
  Key(122);  // F11
  Turn();
  EXPECT_EQ(backend_.FullScreenToggles(), 1);
  EXPECT_EQ(current_level, 0);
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

}  // namespace
