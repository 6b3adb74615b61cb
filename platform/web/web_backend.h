#pragma once
// The browser backend: the driver of the game in a web page. The field is a <canvas> letterboxed
// into the page at any size and pixel density; the page's events become the loop's inputs, the
// loop sleeps (Asyncify) in qb_wait until the next canvas timer or an input, sound is Web Audio,
// the two modal messages an in-page dialog the game's handler waits on. Every rule of play (the
// clock, pause, help, status line, keys, the pointer's choice, the mix, what to draw and when) is
// the core's: the front end (platform/loop/front_end.h) owns the loop and drives this backend. The
// browser keeps F11 for itself, so the core's key table puts full screen on F; full screen is
// asked for inside the key's own handler, as browsers require. A tap on a touch screen is a press.
// The game never sees this header.
//
//   WebBackend backend;
//   FrontEnd front_end(backend);
//   front_end.Install();
//   RunProgram();  // Host().CreateMainWindow(...), Host().RunMessageLoop(): never returns

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/canvas/sprite_canvas.h"
#include "platform/loop/front_backend.h"
#include "platform/loop/front_event.h"
#include "platform/loop/front_loop.h"
#include "platform/loop/page_button_list.h"
#include "platform/web/page_buttons.h"
#include "platform/web/web_overlay.h"
#include "platform/web/web_renderer.h"

class WebBackend final : public FrontBackend {
 public:
  WebBackend() = default;
  ~WebBackend() override;
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  /// An input from the page's listeners: queued for the loop, which wakes. Nothing before the
  /// field is taken.
  void Post(const FrontEvent& event);
  /// The loop the page's inputs go to; null before the field is taken.
  FrontLoop* Loop() const { return loop_; }

  // FrontBackend
  /// Takes the page's field, its background and fonts, and listens to its inputs; lets the
  /// browser run twice meanwhile.
  void OpenWindow(const WindowLayout& layout, FrontLoop& loop) override;
  /// The page stays open as long as it shows: the loop never ends.
  bool WindowOpen() const override { return true; }
  void CloseWindow() override {}
  /// The browser keeps F11; the page's pointer may be a finger; the page may be a phone's screen;
  /// it may have no full screen (an iPhone).
  SystemTraits Traits() const override { return SystemTraits{true, touch_, true, full_screen_}; }
  /// The browser runs its own tasks (a frame, an input, the page's loading) before the start goes on.
  void BetweenSteps() override;
  std::uint64_t WallMs() const override;
  std::uint32_t EntropySeed() override;
  void WaitForEvents(int ms, FrontLoop& loop) override;
  void PollEvents(FrontLoop& loop) override;
  CanvasView View() const override;
  /// Draws the field and places the page's buttons beside it.
  void DrawCanvas(const SpriteCanvas& canvas, const CanvasView& view) override;
  OverlayPainter& BeginOverlay() override;
  /// The overlay is a canvas of its own over the field: drawn again only when it changes.
  bool OverlayRetained() const override { return true; }
  void Present() override { overlay_.End(); }
  void PlayGameSound(std::span<const std::uint8_t> wav) override;
  void PlayEffect(std::span<const std::uint8_t> wav) override;
  void StopSounds() override;
  void SetMuted(bool muted) override;
  double PointerScale(const CanvasView& view) const override;
  void ShowPointer(const PointerChoice& pointer) override;
  /// The page's key and button switch full screen in their own handlers: the browser allows it
  /// nowhere else.
  void ToggleFullScreen() override {}
  void RunMessage(const std::string& text, int icon, const std::string& title, FrontLoop& loop) override;
  std::vector<std::string> PreferredLanguages() override;
  /// The page's `lang`, its buttons' names and tips and the dialog's button follow.
  void ShowLanguage(Language language) override;
  /// The page sizes the field, not the game: the window is the field, without borders.
  int ClientWidth() override { return layout_.canvas_width; }
  int ClientHeight() override { return layout_.canvas_height; }
  int OuterWidth() override { return layout_.canvas_width; }
  int OuterHeight() override { return layout_.canvas_height; }
  void SetOuterWidth(int) override {}
  void SetOuterHeight(int) override {}

 private:
  /// The page's buttons and the area left for the field, CSS pixels; `device_per_css` the density.
  PageButtonsLayout Page(double& device_per_css) const;

  FrontLoop* loop_ = nullptr;  ///< the loop the page's inputs go to; not owned
  WindowLayout layout_;
  WebRenderer renderer_;
  WebOverlayPainter overlay_;
  std::vector<const PageButton*> buttons_;  ///< the page's buttons, in its order (WebMakeButtons)
  std::vector<int> buttons_placed_;  ///< the buttons' rectangles as last placed
  std::vector<bool> buttons_on_;     ///< whether each button stands pressed, as last shown
  PadPoller pads_;                   ///< the first controller, as last read
  bool touch_ = false;               ///< the page's pointer is a finger: large buttons
  bool full_screen_ = true;          ///< the page can go full screen (document.fullscreenEnabled)
};
