#pragma once
// The driver of one system, as the front end (FrontEnd, FrontLoop) calls it: a window, a clock,
// its events, a surface to draw the canvas and the overlay on, an audio device, a pointer, a modal
// message and full screen. One abstract interface, one implementation per system (SdlBackend,
// WebBackend, HeadlessBackend), which does nothing but talk to its system: every rule lives in
// the loop, and the front end owns the loop.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/canvas/sprite_canvas.h"
#include "platform/loop/pointer_choice.h"
#include "platform/overlay/letterbox.h"
#include "platform/overlay/overlay_painter.h"
#include "platform/system/window_host.h"
#include "platform/text/language.h"

class FrontLoop;

/// What a system is like, as far as the loop's rules care.
struct SystemTraits {
  bool keeps_f11 = false;  ///< the system keeps F11 for itself (a browser): full screen is F there
  bool touch = false;      ///< the player taps (a touch screen): the texts name no click and no F1
  /// The window may be as small as a phone's screen (a page): the overlay's texts stay
  /// OVERLAY_READABLE_PX window units at least, using the room around the field.
  bool small_screen = false;
  /// The window can be shown full screen (not on an iPhone's browser, which keeps a page framed):
  /// where it cannot, the page has no full-screen button and the help names none.
  bool full_screen = true;
};

class FrontBackend {
 public:
  virtual ~FrontBackend() = default;

  // --- the window -----------------------------------------------------------------------------------
  /// Opens the window (or takes the page's field) for `layout`. Inputs the system delivers from
  /// now on outside WaitForEvents and PollEvents (a page's listeners, the window manager's first
  /// frame) go to `loop`, which outlives the window.
  virtual void OpenWindow(const WindowLayout& layout, FrontLoop& loop) = 0;
  /// Whether the window stands open for a player to use: false before it opens, after it closed,
  /// and where nobody plays (the headless driver: its caller turns the loop by hand).
  virtual bool WindowOpen() const = 0;
  /// The loop has ended: closes the window and what lives on it (the audio device).
  virtual void CloseWindow() = 0;
  /// What the system is like; asked once the window is open.
  virtual SystemTraits Traits() const = 0;
  /// The loop starts in steps (the window open, the first screen built, its first frame drawn)
  /// and calls this between two: a system that runs nothing of its own while the program runs (a
  /// browser, whose page's frames, inputs and loading wait meanwhile) may let that work run here,
  /// so the start holds it up for no long stretch. Inputs that come meanwhile wait in the loop's
  /// queue as any. Nothing by default.
  virtual void BetweenSteps() {}

  // --- time and events ----------------------------------------------------------------------------
  /// The system's clock, ms; only differences matter, and it never goes back.
  virtual std::uint64_t WallMs() const = 0;
  /// A seed for the game's random numbers from the system's clock or entropy.
  virtual std::uint32_t EntropySeed() = 0;
  /// Sleeps until the system has an input or `ms` have passed (-1: until an input), and hands
  /// `loop` every input it holds (FrontLoop::Post).
  virtual void WaitForEvents(int ms, FrontLoop& loop) = 0;
  /// Hands `loop` every input the system holds now, without sleeping.
  virtual void PollEvents(FrontLoop& loop) = 0;

  // --- drawing --------------------------------------------------------------------------------------
  /// Where the canvas stands in the window now.
  virtual CanvasView View() const = 0;
  /// Draws the canvas's items into the frame being made, at `view`.
  virtual void DrawCanvas(const SpriteCanvas& canvas, const CanvasView& view) = 0;
  /// Starts the overlay over the frame being made (a retained overlay is cleared) and gives the
  /// painter the loop draws it with (DrawOverlay).
  virtual OverlayPainter& BeginOverlay() = 0;
  /// Whether the overlay stays on the screen between frames (a layer of its own): the loop then
  /// draws it again only when its scene or the view changed.
  virtual bool OverlayRetained() const = 0;
  /// Shows the frame made.
  virtual void Present() = 0;

  // --- sound ----------------------------------------------------------------------------------------
  /// Plays `wav` on the game's channel, replacing what plays there.
  virtual void PlayGameSound(std::span<const std::uint8_t> wav) = 0;
  /// Plays `wav` beside the others (a template's sound).
  virtual void PlayEffect(std::span<const std::uint8_t> wav) = 0;
  /// Silences every sound at once.
  virtual void StopSounds() = 0;
  /// Every sound silent, or audible again; sounds still start and stop as they would.
  virtual void SetMuted(bool muted) = 0;

  // --- the pointer, the window, the message -----------------------------------------------------
  /// Pointer-picture pixels per canvas pixel at `view`, in the units the system sizes pointers in.
  virtual double PointerScale(const CanvasView& view) const = 0;
  /// Shows `pointer` (ChoosePointer's choice) over the field.
  virtual void ShowPointer(const PointerChoice& pointer) = 0;
  /// The window covers the whole screen, or goes back to how it was.
  virtual void ToggleFullScreen() = 0;
  /// Shows a modal message over the field and returns when the player has closed it (at once
  /// where nobody could answer). It may draw the field behind it with FrontLoop::Compose.
  virtual void RunMessage(const std::string& text, int icon, const std::string& title, FrontLoop& loop) = 0;
  /// The player's preferred languages, most preferred first ("zh-CN", "en_US", ...), as the
  /// system gives them; the loop chooses its language from them at the start.
  virtual std::vector<std::string> PreferredLanguages() = 0;
  /// The loop now speaks `language`: what the backend says itself (a page's buttons, the message
  /// box's button) follows.
  virtual void ShowLanguage(Language language) = 0;
  /// The window's client area and outer size, pixels; the game may set the outer size.
  virtual int ClientWidth() = 0;
  virtual int ClientHeight() = 0;
  virtual int OuterWidth() = 0;
  virtual int OuterHeight() = 0;
  virtual void SetOuterWidth(int width) = 0;
  virtual void SetOuterHeight(int height) = 0;
};
