#pragma once
// The browser backend: the game in a web page. The field is a <canvas> letterboxed into the page
// at any size and pixel density; the page's events become the loop's inputs, the loop sleeps
// (Asyncify) until the next canvas timer or an input, sound is Web Audio, the two modal messages an
// in-page dialog the game's handler waits on. Every rule of play (the clock, pause, help, status
// line, input routing, the mix, what to draw and when) is the shared loop's,
// platform/ui/front_loop.h. F (or the page's button) switches full screen: F11 is the browser's.
// A tap on a touch screen is a press. The game never sees this header.
//
//   WebFrontEnd front_end;
//   front_end.Install();
//   RunProgram();  // Host().CreateMainWindow(...), Host().RunMessageLoop(): never returns

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/canvas/sprite_canvas.h"
#include "platform/system/virtual_keys.h"
#include "platform/system/window_host.h"
#include "platform/ui/front_backend.h"
#include "platform/ui/front_loop.h"
#include "platform/ui/game_figures.h"
#include "platform/ui/page_buttons.h"
#include "platform/web/web_overlay.h"
#include "platform/web/web_renderer.h"

/// The key that switches full screen in the page (F): F11 is the browser's own.
inline constexpr int WEB_KEY_FULL_SCREEN = VKEY_F;
/// Its name, as the help gives it.
inline constexpr const char* WEB_KEY_FULL_SCREEN_NAME = "F";

class WebFrontEnd final : public WindowHost, public FrontBackend {
 public:
  WebFrontEnd();
  ~WebFrontEnd() override;
  WebFrontEnd(const WebFrontEnd&) = delete;
  WebFrontEnd& operator=(const WebFrontEnd&) = delete;

  /// Installs this front end as the window host, and its canvas and loop as the platform.
  void Install();
  /// Where the status line and the help read the game's figures (FrontLoop::SetFiguresSource).
  void SetFiguresSource(const GameFiguresSource* source) { loop_.SetFiguresSource(source); }

  // WindowHost
  /// Takes the page's field, listens to its inputs, starts the loop.
  void CreateMainWindow(const WindowLayout& layout, CanvasEvents* events,
                        const std::function<void()>& on_created) override;
  /// Runs as long as the page is open.
  void RunMessageLoop() override;

  /// An input from the page's listeners: queued for the loop, which wakes.
  void Post(const FrontEvent& event);
  /// Whether the help shows: every key only closes it then (F too).
  bool HelpOpen() const { return loop_.Play().HelpOpen(); }
  /// Whether a message is open: its dialog has the keys then.
  bool MessageOpen() const { return loop_.MessageOpen(); }
  /// For the page's test and figures: whether a level is in play, paused, muted, a message open,
  /// the help open, the canvas running; the heights of the status strip and the help panel as
  /// last drawn (device pixels, 0 when not shown); the frames drawn and the turns of the loop so
  /// far, and the template name of every object in creation order, as JSON. Template names hold
  /// no quotes.
  std::string Describe() const;

  // FrontBackend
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
  void ShowPointer(const Bytes& pointer, double scale, PointerOverride override) override;
  /// F11 is the browser's; the page's key and button switch full screen in their own handlers.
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

  FrontLoop loop_{*this};
  WindowLayout layout_;
  WebRenderer renderer_;
  WebOverlayPainter overlay_;
  std::vector<int> buttons_placed_;  ///< the buttons' rectangles as last placed
  bool touch_ = false;               ///< the page's pointer is a finger: large buttons
};
