#pragma once
// The SDL2 backend: the driver of the real window (Linux and Windows). It opens the window, turns
// SDL's events into the loop's inputs, draws the canvas and the overlay with the SDL renderer,
// plays sound through SDL2_mixer, shows the pointer it is given, the modal message box and full
// screen. Every rule of play (the clock, pause, help, status line, keys, the pointer's choice, the
// mix, what to draw and when) is the core's: the front end (platform/loop/front_end.h) owns the loop
// and drives this backend. The game never sees this header; no SDL type appears here.
//
//   SdlBackend backend;
//   FrontEnd front_end(backend);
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
#include "platform/loop/front_backend.h"
#include "platform/loop/pointer_scale.h"
#include "platform/system/window_host.h"

class SdlBackend final : public FrontBackend {
 public:
  SdlBackend();
  /// Closes what is still open and takes SDL down.
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  /// Takes the software renderer even where an accelerated one exists; before the window opens.
  void UseSoftwareRenderer(bool software) { software_only_ = software; }
  /// Draws with batched triangles even on the software renderer (tests of the GPU path).
  void ForceBatching();
  /// Reads wall time, ms, from `clock` instead of SDL's ticks: tests move time by hand. Before
  /// the window opens.
  void UseWallClock(std::function<std::uint64_t()> clock) { wall_clock_ = std::move(clock); }

  // --- what SDL shows, for tests, tools and benchmarks --------------------------------------------
  /// The SDL id of the window (SDL_GetWindowFromID), 0 before it is made.
  std::uint32_t WindowId() const;
  bool AudioOpen() const;
  /// Whether the window covers the whole screen.
  bool FullScreen() const;
  /// Whether the mixer was told to silence every sound (M).
  bool SoundMuted() const;
  /// The SDL render driver in use, and whether it presents with vsync.
  std::string RendererName() const;
  bool HasVsync() const;
  /// Compositions of the still bottom layers so far; they happen only when those layers change.
  int BackdropBuilds() const;
  /// The size and hot spot of the pointer picture last asked of the window system, pixels (all 0
  /// for a standard pointer).
  PointerSize PointerShown() const;

  // FrontBackend
  /// Opens the window at the layout's place with the layout's outer size (client = outer - the
  /// borders the window manager reports). Ends the process, saying why in a message box, when no
  /// window can be opened.
  void OpenWindow(const WindowLayout& layout, FrontLoop& loop) override;
  bool WindowOpen() const override;
  /// Closes the window and the audio device.
  void CloseWindow() override;
  SystemTraits Traits() const override { return SystemTraits{}; }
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
  void ShowPointer(const PointerChoice& pointer) override;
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

  std::unique_ptr<Sdl> sdl_;
  FrontLoop* loop_ = nullptr;  ///< the loop the window's inputs go to, once it is open; not owned
  WindowLayout layout_;
  bool software_only_ = false;
  std::function<std::uint64_t()> wall_clock_;  ///< null: SDL's ticks
  int windowed_w_ = 0, windowed_h_ = 0;  ///< the window's size before full screen
};
