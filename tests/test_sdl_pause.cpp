// The player's comforts where they are SDL's own: the mixer's mute, SDL's window events and keys,
// full screen, the notice and the status line drawn by SDL in the real font, the mixer's channels
// and the pointer at the window's scale. The rules behind them (pause, help, mute, focus) are the
// loop's and are tested on the headless backend (test_front_loop, test_ui).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "level/game_state.h"
#include "level/level_map.h"
#include "mice/spawning.h"
#include "platform/assets/assets.h"
#include "platform/loop/front_end.h"
#include "platform/loop/play_state.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/system/platform.h"
#include "shell/game_view.h"
#include "shell/shell.h"
#include "tests/counting_events.h"
#include "tests/sdl_events.h"
#include "words/kinds.h"
#include "words/pointers.h"

namespace {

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

// A controller plugged in while the game runs is heard at once: its d-pad moves the title
// highlight and the cell cursor, its A chooses and drops, its stick stands in for the d-pad; pulled
// out, the game goes on with the mouse and the keys.
TEST_F(SdlPauseTest, AControllerPluggedInWhileTheGameRunsStartsAThemeAndDropsABomb) {
  // The dummy driver's window never has the focus, and SDL drops a controller's events for a game
  // in the background.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* const pad = SDL_JoystickOpen(index);  // the test's hand on the controller
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  Flush();
  // The game opened the controller as it came: SDL finds it open by its instance.
  const SDL_JoystickID instance = SDL_JoystickInstanceID(pad);
  EXPECT_NE(SDL_GameControllerFromInstanceID(instance), nullptr) << "the game never opened the controller";
  const auto press = [&](SDL_GameControllerButton button) {
    SDL_JoystickSetVirtualButton(pad, button, SDL_PRESSED);
    Flush();
    SDL_JoystickSetVirtualButton(pad, button, SDL_RELEASED);
    Flush();
  };
  press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // the highlight on grass
  EXPECT_TRUE(fe().loop().Highlight().Shown());
  press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_EQ(current_level, 1) << "A chose grass";
  ASSERT_TRUE(fe().loop().Cursor().Shown()) << "the cursor waits in the middle of the field";

  // The stick leans right: one cell on, and back in the middle nothing more.
  const int column = fe().loop().Cursor().Column();
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  Flush();
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
  Flush();
  EXPECT_EQ(fe().loop().Cursor().Column(), column + 1);

  // The pointer over a floor cell, the d-pad brings the cursor there, A drops the bomb.
  int x = 0, y = 0;
  FloorPoint(0, x, y);
  PushMotion(x, y);
  Flush();
  press(SDL_CONTROLLER_BUTTON_DPAD_UP);
  press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(CountObjectsOfKind(KIND_BOMB), 1);

  // Pulled out: nothing breaks, the keys go on.
  SDL_JoystickClose(pad);
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
  Run(300);
  EXPECT_EQ(SDL_GameControllerFromInstanceID(instance), nullptr) << "the game kept the unplugged controller open";
  PushKey(SDLK_ESCAPE);
  Flush();
  EXPECT_EQ(current_level, 0);
}

TEST_F(SdlPauseTest, ThePauseNoticeShowsItsPanelOverADimmedField) {
  EnterGrass();
  Run(1500);
  PushKey(SDLK_p);
  Flush();
  ASSERT_TRUE(fe().loop().Comforts().Paused());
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
