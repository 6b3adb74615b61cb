// The player's comforts in the SDL front end: pause, mute and full screen. First the play state
// and the clock mapper as plain classes, then the real game on the real front end under SDL's
// dummy drivers, with a wall clock the test moves by hand and synthetic keys, clicks and window
// events.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "level/game_state.h"
#include "level/level_map.h"
#include "platform/assets/assets.h"
#include "platform/ui/play_state.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/system/platform.h"
#include "platform/ui/front_end.h"
#include "shell/game.h"
#include "shell/game_view.h"
#include "shell/shell.h"
#include "tests/sdl_events.h"

namespace {

// --- the play state, without SDL ----------------------------------------------------------------

TEST(PlayState, PausesOnlyALevelAndWakesOnPOrAClick) {
  // Inputs, one letter each: L a level is in play, T the title screen, P the P key, F the focus
  // lost (or the window minimised), C a left click, M the M key. `passed` lists, per click,
  // whether it reached the canvas.
  struct Case {
    const char* inputs;
    bool paused;
    const char* passed;
    bool muted;
  };
  const Case cases[] = {
      {"TPFC", false, "y", false},   // the title screen never pauses; its clicks count
      {"LP", true, "", false},
      {"LPC", false, "n", false},    // the click that wakes the game drops nothing
      {"LPCC", false, "ny", false},  // the next one does
      {"LPP", false, "", false},
      {"LF", true, "", false},
      {"LFF", true, "", false},      // a second focus loss does not resume
      {"LPF", true, "", false},
      {"LFP", false, "", false},     // coming back is the player's own P
      {"LFC", false, "n", false},
      {"LPT", false, "", false},     // Escape to the title screen ends the pause
      {"LPTP", false, "", false},
      {"LPTL", false, "", false},    // and the next level starts running
      {"TFL", false, "", false},     // a focus lost on the title screen is not kept for later
      {"LMPM", true, "", false},     // mute and pause are independent
      {"LPM", true, "", true},
      {"TM", false, "", true},
  };
  for (const Case& c : cases) {
    PlayState play;
    std::string passed;
    for (const char* in = c.inputs; *in != '\0'; ++in) {
      switch (*in) {
        case 'L': play.SetLevelInPlay(true); break;
        case 'T': play.SetLevelInPlay(false); break;
        case 'P': play.TogglePause(); break;
        case 'F': play.LoseFocus(); break;
        case 'C': passed += play.TakePress() ? 'y' : 'n'; break;
        case 'M': play.ToggleMute(); break;
        default: FAIL() << *in;
      }
    }
    EXPECT_EQ(play.Paused(), c.paused) << c.inputs;
    EXPECT_EQ(play.CanvasRuns(), !c.paused) << c.inputs;
    EXPECT_EQ(passed, c.passed) << c.inputs;
    EXPECT_EQ(play.Muted(), c.muted) << c.inputs;
  }
}

TEST(PlayState, KeepsPMF11F1AndHAndPassesEveryOtherKey) {
  EXPECT_EQ(RouteKey(80), KeyRoute::PAUSE);
  EXPECT_EQ(RouteKey(77), KeyRoute::MUTE);
  EXPECT_EQ(RouteKey(122), KeyRoute::FULL_SCREEN);
  EXPECT_EQ(RouteKey(112), KeyRoute::HELP);
  EXPECT_EQ(RouteKey(72), KeyRoute::STATUS);
  for (const int key : {27, 13, 32, 65, 79, 81, 113, 121, 123, 0}) EXPECT_EQ(RouteKey(key), KeyRoute::CANVAS) << key;
}

TEST(PlayState, TellsALevelByItsCursorFilePointer) {
  EXPECT_FALSE(IsLevelPointer(PTR_DEFAULT));
  EXPECT_FALSE(IsLevelPointer(PTR_HOVER));
  EXPECT_FALSE(IsLevelPointer(Bytes{}));
  ASSERT_GT(CUR_BOMB.size(), 1u);
  EXPECT_TRUE(IsLevelPointer(CUR_BOMB));
}

TEST(CanvasClockMapper, LeavesOutPausedAndMessageTimeAndCapsASingleStep) {
  CanvasClockMapper clock(250);
  clock.Start(1000, 40);
  EXPECT_EQ(clock.Tick(1100, true), 140);
  EXPECT_EQ(clock.Tick(1300, false), 140) << "paused: the canvas stands";
  EXPECT_EQ(clock.Tick(9000, false), 140);
  EXPECT_EQ(clock.Tick(9050, true), 190) << "resumed: only the time since the last tick counts";
  clock.LeaveOut(20000);  // a message box stood open until then
  EXPECT_EQ(clock.Tick(20010, true), 200);
  EXPECT_EQ(clock.Tick(60000, true), 450) << "after a long sleep the game goes on, it does not jump";
  EXPECT_EQ(clock.Tick(59000, true), 450) << "a wall clock that goes back moves nothing";
  EXPECT_EQ(clock.Tick(60010, true), 460);
  clock.CatchUp(1000);
  EXPECT_EQ(clock.CanvasMs(), 1000);
  clock.CatchUp(10);
  EXPECT_EQ(clock.Tick(60020, true), 1010);
}

// --- mute in the mixer ----------------------------------------------------------------------------

TEST(SdlAudioMute, SilencesEveryChannelButLetsSoundsPlayAndStopAsBefore) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  const auto wav = AssetBytes("sounds/victory.wav");
  ASSERT_FALSE(wav.empty());
  SdlAudio audio;
  ASSERT_TRUE(audio.Open()) << "the dummy driver always opens";
  audio.SetMuted(true);
  audio.PlayGameSound(wav);
  audio.PlayEffect(wav);
  EXPECT_EQ(Mix_Playing(0), 1) << "the game's sound plays on, silently";
  EXPECT_EQ(Mix_Playing(-1), 2) << "and so does the template sound";
  for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) EXPECT_EQ(Mix_Volume(channel, -1), 0) << channel;
  audio.StopGameSound();
  EXPECT_EQ(Mix_Playing(0), 0) << "a stop still stops";

  // Muted stays muted when the device opens again.
  audio.Close();
  ASSERT_TRUE(audio.Open());
  EXPECT_EQ(Mix_Volume(3, -1), 0);
  audio.SetMuted(false);
  for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_CHANNEL_VOLUME) << channel << ": every sound mixes with headroom for the limiter";
  }
}

// --- the real game on the real front end ----------------------------------------------------------

/// Passes every canvas event on to the game and counts them.
class CountingEvents final : public CanvasEvents {
 public:
  void OnMoveEnded(ObjectId obj) override { ++count; GameEvents().OnMoveEnded(obj); }
  void OnRotationEnded(ObjectId obj) override { ++count; GameEvents().OnRotationEnded(obj); }
  void OnCollision(ObjectId a, int b, int c, ObjectId d) override { ++count; GameEvents().OnCollision(a, b, c, d); }
  void OnCanvasLeftDown(int x, int y, int u) override { ++count; GameEvents().OnCanvasLeftDown(x, y, u); }
  void OnObjectDestroying(ObjectId obj) override { ++count; GameEvents().OnObjectDestroying(obj); }
  void OnPointerMoved(int x, int y, int u) override { ++count; GameEvents().OnPointerMoved(x, y, u); }
  void OnObjectLeftDown(ObjectId obj) override { ++count; GameEvents().OnObjectLeftDown(obj); }
  void OnWatchedKey(int key, int u) override { ++count; GameEvents().OnWatchedKey(key, u); }
  int count = 0;
};

/// Time the test moves the wall clock by in one turn of the loop, ms.
constexpr std::uint64_t PAUSE_TEST_STEP_MS = 50;
/// The wall clock when a game opens, ms.
constexpr std::uint64_t PAUSE_TEST_START_MS = 100000;

class SdlPauseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    Reopen();
  }

  void TearDown() override {
    fe_.reset();
    backend_.reset();
    current_level = 0;
    current_map = LevelMap();
    kill_count = 0;
  }

  /// Closes the game if it is open and starts it afresh on a new front end, with the same wall
  /// clock reading and seed as every other start, on the title screen.
  void Reopen() {
    fe_.reset();
    backend_.reset();  // one window at a time: a backend takes SDL down with it
    wall_ms_ = PAUSE_TEST_START_MS;
    backend_ = std::make_unique<SdlBackend>();
    fe_ = std::make_unique<FrontEnd>(*backend_);
    backend_->UseWallClock([this] { return wall_ms_; });
    fe_->SetSeed(20240613u);
    fe_->SetFiguresSource(&figures_);
    fe_->Install();
    OpenMainWindow();
    fe_->canvas().SetEvents(&events_);
    Flush();
  }

  FrontEnd& fe() { return *fe_; }
  SdlBackend& backend() { return *backend_; }

  /// Handles what is queued without moving the wall clock.
  void Flush() { ASSERT_TRUE(fe_->loop().Turn(0)); }

  /// Lets `ms` of wall time pass, turn by turn.
  void Run(std::uint64_t ms) {
    for (std::uint64_t t = 0; t < ms; t += PAUSE_TEST_STEP_MS) {
      wall_ms_ += PAUSE_TEST_STEP_MS;
      ASSERT_TRUE(fe_->loop().Turn(0));
    }
  }

  void PushKey(SDL_Keycode key) { ::PushKey(backend_->WindowId(), key); }
  /// A left click at window point (x, y); the window shows the canvas 1:1.
  void PushClick(int x, int y) { ::PushClick(backend_->WindowId(), x, y); }
  void PushMotion(int x, int y) { ::PushMotion(backend_->WindowId(), x, y); }
  void PushWindowEvent(SDL_WindowEventID what) { ::PushWindowEvent(backend_->WindowId(), what); }

  /// Starts level 1 the way the player does: a click on the grass button.
  void EnterGrass() {
    PushClick(580, 100);
    Flush();
    ASSERT_EQ(current_level, 1);
  }

  /// The n-th floor cell of the current map in reading order, as a window point inside it.
  static void FloorPoint(int n, int& x, int& y) {
    for (int row = 1; row <= current_map.Rows(); ++row) {
      for (int column = 1; column <= current_map.Columns(); ++column) {
        if (current_map(column, row) != CELL_FLOOR || n-- > 0) continue;
        CellToPixel(column, row, x, y);
        x += 3;
        y += 3;
        return;
      }
    }
    FAIL() << "no such floor cell";
  }

  /// Everything the player could see of the game, as text.
  std::string Snapshot() {
    SpriteCanvas& canvas = fe_->canvas();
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

  int CountKind(int kind) {
    int n = 0;
    for (int i = 0; i < fe().canvas().ObjectCount(); ++i) n += fe().canvas().GetKind(fe().canvas().ObjectAt(i)) == kind;
    return n;
  }

  /// The pixel at (x, y) of the frame last drawn, 0xRRGGBB.
  std::uint32_t FramePixel(int x, int y) {
    SDL_Renderer* r = SDL_GetRenderer(SDL_GetWindowFromID(backend_->WindowId()));
    if (r == nullptr) return 0xFFFFFFFFu;
    std::uint32_t pixel = 0;
    const SDL_Rect at{x, y, 1, 1};
    if (SDL_RenderReadPixels(r, &at, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0) return 0xFFFFFFFFu;
    return pixel & 0xFFFFFFu;
  }

  std::uint64_t wall_ms_ = PAUSE_TEST_START_MS;
  std::unique_ptr<SdlBackend> backend_;
  std::unique_ptr<FrontEnd> fe_;  // goes before the backend it drives
  CountingEvents events_;
  GameViewSource figures_;
};

TEST_F(SdlPauseTest, APausedLevelStandsStillHearsNothingAndShowsTheNoticeOnce) {
  EnterGrass();
  Run(1500);
  const int objects = fe().canvas().ObjectCount();
  PushKey(SDLK_p);
  Flush();
  ASSERT_TRUE(fe().loop().Comforts().Paused());
  const std::string before = Snapshot();
  const std::uint64_t revision = fe().canvas().Revision();
  const int events = events_.count;
  const int frames = fe().loop().FramesDrawn();

  // Ten seconds of a paused level with the player moving the pointer: not one canvas event.
  for (int i = 0; i < 40; ++i) {
    PushMotion(100 + i * 7, 300 + i);
    Run(250);
  }
  EXPECT_TRUE(fe().loop().Comforts().Paused());
  EXPECT_EQ(Snapshot(), before) << "nothing walks, turns, ripens or is born";
  EXPECT_EQ(events_.count, events) << "no canvas event while paused";
  EXPECT_EQ(fe().canvas().Revision(), revision);
  EXPECT_EQ(fe().canvas().ObjectCount(), objects) << "the notice is not a canvas object";
  EXPECT_LE(fe().loop().FramesDrawn(), frames + 1) << "the notice is drawn once, then the loop sleeps";

  // The notice is there: the panel's face in the middle (clear of its words), the corners dimmed.
  fe().loop().RenderFrame();
  EXPECT_EQ(FramePixel(180, 320), 0x1A2232u);
  const std::uint32_t dimmed = FramePixel(5, 635);
  PushKey(SDLK_p);
  Flush();
  fe().loop().RenderFrame();
  const std::uint32_t lit = FramePixel(5, 635);
  for (const int shift : {0, 8, 16}) {
    EXPECT_LT((dimmed >> shift) & 0xFF, std::max(1u, (lit >> shift) & 0xFF)) << std::hex << dimmed << " " << lit;
  }
}

TEST_F(SdlPauseTest, AResumedGameIsTheGameThatNeverPaused) {
  // The same seed and the same inputs in two games: one stands paused for a minute in the middle
  // (by P, resumed by P), the other plays straight through. They must agree to the pixel.
  EnterGrass();
  Run(2000);
  PushKey(SDLK_p);
  Flush();
  const std::string at_pause = Snapshot();
  Run(60000);
  PushKey(SDLK_p);
  Flush();
  EXPECT_FALSE(fe().loop().Comforts().Paused());
  EXPECT_EQ(Snapshot(), at_pause) << "resumed where it stopped";
  Run(4000);
  const std::string paused_game = Snapshot();

  Reopen();
  EnterGrass();
  Run(6000);
  EXPECT_EQ(paused_game, Snapshot());
}

TEST_F(SdlPauseTest, AClickWakesAPausedLevelAndDropsNoBomb) {
  EnterGrass();
  Run(500);
  int x = 0, y = 0;
  FloorPoint(0, x, y);
  PushKey(SDLK_p);
  Flush();
  PushClick(x, y);
  Flush();
  EXPECT_FALSE(fe().loop().Comforts().Paused());
  EXPECT_EQ(CountKind(KIND_BOMB), 0) << "the waking click drops nothing";
  PushClick(x, y);
  Flush();
  EXPECT_EQ(CountKind(KIND_BOMB), 1) << "the next click on the same cell does";
}

TEST_F(SdlPauseTest, FocusLostOrMinimisedPausesALevelButNotTheTitleScreen) {
  for (const SDL_WindowEventID cause : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
    // The title screen runs on: its clock moves, nothing pauses.
    const std::int64_t title_time = fe().canvas().NowMs();
    PushWindowEvent(cause);
    Flush();
    PushKey(SDLK_p);
    Flush();
    Run(500);
    EXPECT_FALSE(fe().loop().Comforts().Paused()) << cause;
    EXPECT_GE(fe().canvas().NowMs(), title_time + 500) << cause;

    EnterGrass();
    Run(300);
    PushWindowEvent(cause);
    Flush();
    EXPECT_TRUE(fe().loop().Comforts().Paused()) << cause;
    const std::int64_t paused_at = fe().canvas().NowMs();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    Run(1000);
    EXPECT_TRUE(fe().loop().Comforts().Paused()) << "coming back does not resume by itself";
    EXPECT_EQ(fe().canvas().NowMs(), paused_at);

    // Escape still leaves a paused level, and the pause goes with it.
    PushKey(SDLK_ESCAPE);
    Flush();
    EXPECT_EQ(current_level, 0);
    EXPECT_FALSE(fe().loop().Comforts().Paused());
    EXPECT_EQ(fe().canvas().Pointer(), PTR_DEFAULT);
  }
}

TEST_F(SdlPauseTest, MuteChangesNothingInTheGame) {
  // Two games with the same seed and inputs, bombs included; one muted from the start.
  auto play = [this](bool mute) {
    if (mute) {
      PushKey(SDLK_m);
      Flush();
    }
    EnterGrass();
    Run(1500);
    for (int n : {0, 40, 80, 120, 160}) {
      int x = 0, y = 0;
      FloorPoint(n, x, y);
      PushClick(x, y);
      Run(400);
    }
    Run(6000);
    EXPECT_EQ(fe().loop().Comforts().Muted(), mute);
    EXPECT_EQ(backend().SoundMuted(), mute);
    EXPECT_FALSE(fe().loop().Comforts().Paused()) << "M is not P";
    EXPECT_EQ(current_level, 1);
    return Snapshot();
  };
  const std::string muted = play(true);
  Reopen();
  EXPECT_EQ(play(false), muted);
}

TEST_F(SdlPauseTest, TheComfortKeysNeverReachTheCanvas) {
  fe().canvas().WatchKey(500, 80);
  fe().canvas().WatchKey(500, 77);
  fe().canvas().WatchKey(500, 122);
  EnterGrass();
  const int events = events_.count;
  for (const SDL_Keycode key : {SDLK_p, SDLK_p, SDLK_m, SDLK_m}) {
    PushKey(key);
    Flush();
  }
  EXPECT_EQ(events_.count, events);
  EXPECT_EQ(current_level, 1);
}

TEST_F(SdlPauseTest, F11SwitchesToFullScreenAndBackToTheWindowAsItWas) {
  SDL_Window* window = SDL_GetWindowFromID(backend_->WindowId());
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 700, 660);
  Flush();
  PushKey(SDLK_F11);
  Flush();
  EXPECT_TRUE(backend().FullScreen());
  EXPECT_FALSE(fe().loop().Comforts().Paused());
  PushKey(SDLK_F11);
  Flush();
  EXPECT_FALSE(backend().FullScreen());
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 700);
  EXPECT_EQ(h, 660);
  EXPECT_EQ(current_level, 0) << "the title screen is still there";
}

TEST_F(SdlPauseTest, HelpStopsTheGameAndOnlyClosesOnAKeyOrAClick) {
  EnterGrass();
  Run(500);
  int x = 0, y = 0;
  FloorPoint(0, x, y);
  const int events = events_.count;

  // F1 over a running level: the canvas stands; a key (not Escape: it also leaves the level, see
  // test_front_loop) and a click on the floor only close it.
  for (const bool by_click : {false, true}) {
    PushKey(SDLK_F1);
    Flush();
    ASSERT_TRUE(fe().loop().Comforts().HelpOpen());
    const std::int64_t stood = fe().canvas().NowMs();
    Run(2000);
    EXPECT_EQ(fe().canvas().NowMs(), stood) << "the help stops the level";
    fe().loop().RenderFrame();
    EXPECT_GT(fe().loop().Snapshot().help_panel.h, 0);
    if (by_click) {
      PushClick(x, y);
    } else {
      PushKey(SDLK_SPACE);
    }
    Flush();
    EXPECT_FALSE(fe().loop().Comforts().HelpOpen());
    EXPECT_EQ(current_level, 1) << "the key closed the help and left the level alone";
    EXPECT_EQ(CountKind(KIND_BOMB), 0) << "the closing click dropped nothing";
    EXPECT_EQ(events_.count, events) << "the canvas heard nothing";
    Run(500);
    EXPECT_GT(fe().canvas().NowMs(), stood) << "the level runs again";
  }

  // Paused before: still paused after the help.
  PushKey(SDLK_p);
  PushKey(SDLK_F1);
  PushKey(SDLK_m);  // any key closes the help, and does nothing else
  Flush();
  EXPECT_FALSE(fe().loop().Comforts().HelpOpen());
  EXPECT_TRUE(fe().loop().Comforts().Paused());
  EXPECT_FALSE(fe().loop().Comforts().Muted());
}

TEST_F(SdlPauseTest, TheStatusLineShowsTheHintThenTheFiguresOverTheTopRowAndHTogglesIt) {
  EnterGrass();
  fe().loop().RenderFrame();
  EXPECT_TRUE(fe().loop().HintShown()) << "the run's first level opens with the hint";
  const UiRect strip = fe().loop().Snapshot().status_strip;
  EXPECT_EQ(strip.y, 0);
  EXPECT_EQ(strip.w, 640);
  EXPECT_EQ(strip.h, 20) << "exactly the top row of cells";
  Run(6500);
  fe().loop().RenderFrame();
  EXPECT_FALSE(fe().loop().HintShown()) << "six seconds later the figures stand there";
  EXPECT_EQ(fe().loop().Snapshot().status_strip.h, 20);
  PushKey(SDLK_h);
  Flush();
  fe().loop().RenderFrame();
  EXPECT_EQ(fe().loop().Snapshot().status_strip.h, 0) << "H hides it";
  PushKey(SDLK_h);
  Flush();
  fe().loop().RenderFrame();
  EXPECT_EQ(fe().loop().Snapshot().status_strip.h, 20);

  // A press low in row 1 still drops its bomb on row 2, as without the status line.
  for (int column = 1; column <= current_map.Columns(); ++column) {
    if (current_map(column, 2) != CELL_FLOOR) continue;
    int left = 0, top = 0;
    CellToPixel(column, 1, left, top);
    PushClick(left + 2, top + 15);
    Flush();
    ASSERT_EQ(CountKind(KIND_BOMB), 1);
    for (int i = 0; i < fe().canvas().ObjectCount(); ++i) {
      const ObjectId obj = fe().canvas().ObjectAt(i);
      if (fe().canvas().GetKind(obj) == KIND_BOMB) {
        EXPECT_EQ(fe().canvas().GetTop(obj), 20);
      }
    }
    break;
  }
}

TEST_F(SdlPauseTest, InASmallWindowTheStatusLineInItsRealFontLeavesTheSecondRowAlone) {
  // Under about 480 pixels the line at its least text size was taller than the top row and hid
  // part of the second. Row 2 must look the same with the line (hint, then figures) and without.
  for (const int size : {320, 400, 480}) {
    SCOPED_TRACE(size);
    Reopen();
    SDL_SetWindowSize(SDL_GetWindowFromID(backend_->WindowId()), size, size);
    Flush();
    PushClick(580 * size / 640, 100 * size / 640);  // the grass button
    Flush();
    ASSERT_EQ(current_level, 1);
    const int row_two = 20 * size / 640, row_three = 40 * size / 640;
    const auto row_two_pixels = [&] {
      fe().loop().RenderFrame();
      std::vector<std::uint32_t> pixels;
      for (int y = row_two; y < row_three; ++y) {
        for (int x = 0; x < size; x += 2) pixels.push_back(FramePixel(x, y));
      }
      return pixels;
    };
    for (const bool hint : {true, false}) {
      if (!hint) Run(6500);  // the figures stand there now
      const std::vector<std::uint32_t> with_line = row_two_pixels();
      EXPECT_EQ(fe().loop().HintShown(), hint);
      EXPECT_GT(fe().loop().Snapshot().status_strip.h, 0);
      EXPECT_LE(fe().loop().Snapshot().status_strip.h, row_two);
      PushKey(SDLK_h);  // hidden, at the same canvas time: no mouse moved
      Flush();
      EXPECT_EQ(row_two_pixels(), with_line) << (hint ? "the hint" : "the figures") << " reached row 2";
      EXPECT_EQ(fe().loop().Snapshot().status_strip.h, 0);
      PushKey(SDLK_h);
      Flush();
    }
  }
}

TEST_F(SdlPauseTest, ALevelStartSoundsOnceAndEscapeSilencesEveryChannel) {
  ASSERT_TRUE(backend().AudioOpen()) << "the dummy driver always opens";
  EnterGrass();
  EXPECT_EQ(Mix_Playing(-1), 1) << "ten to fourteen young mice, one sound";
  int x = 0, y = 0;
  FloorPoint(0, x, y);
  PushClick(x, y);
  Flush();
  EXPECT_EQ(Mix_Playing(-1), 2) << "the bomb's own sound mixes in";
  PushKey(SDLK_ESCAPE);
  Flush();
  EXPECT_EQ(current_level, 0);
  EXPECT_EQ(Mix_Playing(-1), 0) << "a screen change leaves silence, template sounds too";
}

TEST_F(SdlPauseTest, TheBombPointerIsAsLargeAsACellOnTheScreen) {
  EnterGrass();
  Flush();
  PointerSize shown = backend().PointerShown();
  EXPECT_EQ(shown.w, 20);
  EXPECT_EQ(shown.hot_x, 0);
  SDL_SetWindowSize(SDL_GetWindowFromID(backend_->WindowId()), 1080, 1080);
  Flush();
  shown = backend().PointerShown();
  EXPECT_EQ(shown.w, 34);
  EXPECT_EQ(shown.h, 34);
  EXPECT_EQ(shown.hot_x, 0);
  EXPECT_EQ(shown.hot_y, 0);
  PushKey(SDLK_ESCAPE);
  Flush();
  EXPECT_EQ(backend().PointerShown().w, 0) << "the title screen's standard pointer";
}

}  // namespace
