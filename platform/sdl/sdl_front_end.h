#pragma once
// The SDL2 backend: the real window and what talks to it. It opens the window, turns SDL's events
// into the loop's inputs, draws the canvas and the overlay with the SDL renderer, plays sound
// through SDL2_mixer, shows the pointer, the modal message box and full screen (F11). Every rule
// of play (the clock, pause, help, status line, input routing, the mix, what to draw and when)
// is the shared loop's, platform/ui/front_loop.h. The game never sees this header; no SDL type
// appears here.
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
#include <vector>

#include "platform/canvas/sprite_canvas.h"
#include "platform/system/window_host.h"
#include "platform/ui/front_backend.h"
#include "platform/ui/front_loop.h"
#include "platform/ui/game_figures.h"
#include "platform/ui/play_state.h"
#include "platform/ui/pointer_scale.h"

class SdlFrontEnd final : public WindowHost, public FrontBackend {
 public:
  SdlFrontEnd();
  ~SdlFrontEnd() override;
  SdlFrontEnd(const SdlFrontEnd&) = delete;
  SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;

  /// Installs this front end as the window host, and its canvas and loop as the platform.
  void Install();
  /// Takes the software renderer even where an accelerated one exists; before CreateMainWindow.
  void UseSoftwareRenderer(bool software) { software_only_ = software; }
  /// Draws with batched triangles even on the software renderer (tests of the GPU path).
  void ForceBatching();
  /// Where the status line and the help read the game's figures (FrontLoop::SetFiguresSource).
  void SetFiguresSource(const GameFiguresSource* source) { loop_.SetFiguresSource(source); }

  // WindowHost
  /// Opens the window at the layout's place with the layout's outer size (client = outer - the
  /// borders the window manager reports), then starts the loop. Ends the process, saying why in
  /// a message box, when no window can be opened.
  void CreateMainWindow(const WindowLayout& layout, CanvasEvents* events,
                        const std::function<void()>& on_created) override;
  /// Runs the loop until the window is closed; closes the window and the audio device on the way out.
  void RunMessageLoop() override;

  // --- for tests, tools and benchmarks ----------------------------------------------------------
  FrontLoop& loop() { return loop_; }
  SpriteCanvas& canvas() { return loop_.canvas(); }
  /// One turn of the loop (FrontLoop::Turn). False once the window was closed.
  bool PumpOnce(int max_wait_ms) { return loop_.Turn(max_wait_ms); }
  /// Draws and presents a frame now, changed or not.
  void RenderFrame() { loop_.RenderFrame(); }
  /// Frames presented so far (message boxes included).
  int FramesDrawn() const { return loop_.FramesDrawn() + dialog_frames_; }
  /// Messages shown so far.
  int MessagesShown() const { return loop_.MessagesShown(); }
  /// The SDL id of the window (SDL_GetWindowFromID), 0 before it is made.
  std::uint32_t WindowId() const;
  bool QuitRequested() const { return loop_.QuitRequested(); }
  bool AudioOpen() const;
  /// Reads wall time, ms, from `clock` instead of SDL's ticks: tests move time by hand. Before
  /// CreateMainWindow.
  void UseWallClock(std::function<std::uint64_t()> clock) { wall_clock_ = std::move(clock); }
  /// SeedRandom uses `seed` instead of the clock from now on (tests replay a game).
  void SetSeed(std::uint32_t seed) { loop_.SetSeed(seed); }
  /// Pause and mute as the player left them.
  const PlayState& Play() const { return loop_.Play(); }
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
  bool HintShown() const { return loop_.HintShown(); }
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

  // FrontBackend
  std::uint64_t WallMs() const override;
  std::uint32_t EntropySeed() override;
  void WaitForEvents(int ms, FrontLoop& loop) override;
  void PollEvents(FrontLoop& loop) override;
  CanvasView View() const override;
  void DrawCanvas(const SpriteCanvas& canvas, const CanvasView& view) override;
  OverlayPainter& BeginOverlay() override;
  bool OverlayRetained() const override { return false; }
  void Present() override;
  void PlayGameSound(std::span<const std::uint8_t> wav) override;
  void PlayEffect(std::span<const std::uint8_t> wav) override;
  void StopSounds() override;
  void SetMuted(bool muted) override;
  double PointerScale(const CanvasView& view) const override;
  void ShowPointer(const Bytes& pointer, double scale, PointerOverride override) override;
  void ToggleFullScreen() override;
  void RunMessage(const std::string& text, int icon, const std::string& title, FrontLoop& loop) override;
  std::vector<std::string> PreferredLanguages() override;
  void ShowLanguage(Language language) override;
  int ClientWidth() override;
  int ClientHeight() override;
  int OuterWidth() override;
  int OuterHeight() override;
  void SetOuterWidth(int width) override;
  void SetOuterHeight(int height) override;

 private:
  struct Sdl;  // everything that holds SDL state

  /// Turns one SDL event into the loop's input; SDL's own housekeeping is done here.
  void Translate(const void* sdl_event, FrontLoop& loop);
  void RunMessageDialog(FrontLoop& loop);
  void FitOuterSize(int outer_w, int outer_h);
  void Borders(int& horizontal, int& vertical) const;
  void ShutDown();

  std::unique_ptr<Sdl> sdl_;
  FrontLoop loop_{*this};
  WindowLayout layout_;
  bool software_only_ = false;
  std::function<std::uint64_t()> wall_clock_;  ///< null: SDL's ticks
  PointerSize pointer_shown_;
  int windowed_w_ = 0, windowed_h_ = 0;  ///< the window's size before full screen
  int dialog_frames_ = 0;                ///< frames the message dialog presented
};
