#pragma once
// The SDL2 front end: the real window with its canvas, the loop that moves the canvas clock with
// wall time, draws and sleeps, the mouse and keys, sound, pointers and the modal message box, and
// the player's comforts that the game knows nothing of: P pauses a level (so does the window
// losing the focus), M mutes every sound, F11 switches to full screen and back, F1 shows the help,
// H the status line over the top row of cells (the game's figures come through GameFiguresSource).
// The game never sees this header; it reaches the front end through System, WindowHost and the
// canvas. No SDL type appears here.
//
//   SdlFrontEnd front_end;
//   front_end.Install();
//   RunProgram();  // Host().CreateMainWindow(...), Host().RunMessageLoop(), end

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "platform/canvas/sprite_canvas.h"
#include "platform/system/system.h"
#include "platform/system/window_host.h"
#include "platform/ui/first_level_hint.h"
#include "platform/ui/game_figures.h"
#include "platform/ui/letterbox.h"
#include "platform/ui/front_input.h"
#include "platform/ui/play_state.h"
#include "platform/ui/pointer_scale.h"
#include "platform/ui/sound_mix.h"

class SdlFrontEnd final : public System, public WindowHost, public CanvasSoundSink {
 public:
  SdlFrontEnd();
  ~SdlFrontEnd() override;
  SdlFrontEnd(const SdlFrontEnd&) = delete;
  SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;

  /// Installs this front end as the window host, and its canvas and services as the platform.
  void Install();
  /// Takes the software renderer even where an accelerated one exists; before CreateMainWindow.
  void UseSoftwareRenderer(bool software) { software_only_ = software; }
  /// Draws with batched triangles even on the software renderer (tests of the GPU path).
  void ForceBatching();
  /// Where the status line and the help read the game's figures; null (the default) shows no
  /// figures, no "F1 Help" on the title screen and the help with its standard timings. Not owned;
  /// outlives the loop.
  void SetFiguresSource(const GameFiguresSource* source) { figures_source_ = source; }

  // WindowHost
  /// Opens the window at the layout's place with the layout's outer size (client = outer - the
  /// borders the window manager reports), then makes the canvas ready and runs `on_created`.
  /// Ends the process when no window can be opened.
  void CreateMainWindow(const WindowLayout& layout, CanvasEvents* events,
                        const std::function<void()>& on_created) override;
  /// Runs until the window is closed; closes the window and the audio device on the way out.
  void RunMessageLoop() override;

  // System
  void SeedRandom() override;
  int RandomInt(int lo, int hi) override;
  /// The canvas clock, ms; time spent in a message box is left out.
  std::int32_t UptimeMs() override;
  void PlaySound(std::span<const std::uint8_t> wav, bool flag) override;
  void StopSound() override;
  void ShowMessage(const std::string& text, int icon, const std::string& title) override;
  void BeginBusy() override;
  void EndBusy() override;
  int ClientWidth() override;
  int ClientHeight() override;
  int OuterWidth() override;
  int OuterHeight() override;
  void SetOuterWidth(int width) override;
  void SetOuterHeight(int height) override;

  // CanvasSoundSink
  void PlayTemplateSound(TemplateId tmpl) override;

  // --- for tests, tools and benchmarks ----------------------------------------------------------
  SpriteCanvas& canvas() { return *canvas_; }
  /// One turn of the loop: sleeps until an event, the next canvas timer or the next frame (at most
  /// `max_wait_ms`; -1 no limit), moves the clock to now, handles the events, draws if anything
  /// changed. False once the window was closed.
  bool PumpOnce(int max_wait_ms);
  /// Draws and presents a frame now, changed or not.
  void RenderFrame();
  /// Frames presented so far (message boxes included).
  int FramesDrawn() const { return frames_drawn_; }
  /// Messages shown so far.
  int MessagesShown() const { return messages_shown_; }
  /// The SDL id of the window (SDL_GetWindowFromID), 0 before it is made.
  std::uint32_t WindowId() const;
  bool QuitRequested() const { return quit_; }
  bool AudioOpen() const;
  /// Reads wall time, ms, from `clock` instead of SDL's ticks: tests move time by hand. Before
  /// CreateMainWindow.
  void UseWallClock(std::function<std::uint64_t()> clock) { wall_clock_ = std::move(clock); }
  /// SeedRandom uses `seed` instead of the clock from now on (tests replay a game).
  void SetSeed(std::uint32_t seed) { fixed_seed_ = seed; has_fixed_seed_ = true; }
  /// Pause and mute as the player left them.
  const PlayState& Play() const { return play_; }
  /// Whether the window covers the whole screen (F11).
  bool FullScreen() const;
  /// Whether the mixer was told to silence every sound (M).
  bool SoundMuted() const;
  /// The SDL render driver in use, and whether it presents with vsync.
  std::string RendererName() const;
  bool HasVsync() const;
  /// Compositions of the still bottom layers so far; they happen only when those layers change.
  int BackdropBuilds() const;
  /// Whether the first-level hint stood in the status line in the frame last drawn.
  bool HintShown() const { return hint_shown_; }
  /// A rectangle of the window as last drawn, output pixels; all 0 when it was not drawn.
  struct DrawnRect {
    int x = 0, y = 0, w = 0, h = 0;
  };
  /// The status strip and the help panel as last drawn.
  DrawnRect StatusStripShown() const;
  DrawnRect HelpPanelShown() const;
  /// The size and hot spot of the pointer picture last asked of the window system, pixels (all 0
  /// for a standard pointer).
  PointerSize PointerShown() const { return pointer_shown_; }

 private:
  struct Sdl;  // everything that holds SDL state

  /// Wall time, ms.
  std::uint64_t WallMs() const;
  void AdvanceClock();
  /// Every SDL event goes through here: the one place where input becomes canvas calls.
  void HandleEvent(const void* sdl_event);
  /// A key went down: P, M, F11, F1 and H are the front end's, the others the canvas's; while
  /// the help shows, every key only closes it.
  void HandleKey(int key, bool repeat);
  /// The game's figures now (the defaults without a source).
  GameFigures Figures() const;
  /// Tells the play state whether a level is in play, and shows what a change of pause means:
  /// the notice, the arrow pointer, a clock that goes on from now.
  void SyncPlayState();
  void ToggleMute();
  void ToggleFullScreen();
  /// Draws what the front end shows over the canvas: the pause notice, the sound badge.
  void DrawComforts(const CanvasView& view);
  void DrawIfDue();
  int WaitMs() const;
  bool NeedsDraw() const;
  void ApplyPointer();
  void RunMessageDialog();
  void FitOuterSize(int outer_w, int outer_h);
  void Borders(int& horizontal, int& vertical) const;
  /// The game or start-up changed the window's size: draw again until it has settled.
  void Resized();
  void ShutDown();

  std::unique_ptr<SpriteCanvas> canvas_;
  std::unique_ptr<Sdl> sdl_;
  WindowLayout layout_;
  bool software_only_ = false;
  bool quit_ = false;
  bool dirty_ = true;
  std::uint64_t drawn_revision_ = 0;
  std::uint64_t applied_pointer_ = ~std::uint64_t{0};
  double applied_pointer_scale_ = 0;
  PointerSize pointer_shown_;
  std::function<std::uint64_t()> wall_clock_;  ///< null: SDL's ticks
  CanvasClockMapper clock_;
  PlayState play_;
  FrontInput input_{play_, *canvas_};  ///< presses, moves and keys on their way to the game
  const GameFiguresSource* figures_source_ = nullptr;
  FirstLevelHint hint_;
  bool hint_shown_ = false;
  SoundMixGate mix_;
  bool has_fixed_seed_ = false;
  std::uint32_t fixed_seed_ = 0;
  std::uint64_t last_present_ = 0;  ///< wall clock at the start of the last frame, ms
  std::uint64_t settle_until_ = 0;  ///< wall clock until which frames keep coming, ms
  std::uint64_t sound_badge_until_ = 0;  ///< wall clock until which the unmuted speaker shows, ms
  int windowed_w_ = 0, windowed_h_ = 0;  ///< the window's size before full screen
  int frames_drawn_ = 0;
  int messages_shown_ = 0;
};
