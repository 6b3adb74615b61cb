#pragma once
// What a front end's system gives the loop every front end runs (FrontLoop): a clock, its events,
// a surface to draw the canvas and the overlay on, an audio device, a pointer, a modal message and
// full screen. One abstract interface, one implementation per system (platform/sdl, platform/web,
// platform/headless), which does nothing but talk to its system: every rule lives in the loop.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/canvas/sprite_canvas.h"
#include "platform/ui/language.h"
#include "platform/ui/letterbox.h"
#include "platform/ui/overlay_painter.h"

class FrontLoop;

/// What the pointer shows over the standard or cursor-file pointer the canvas asks for.
enum class PointerOverride {
  NONE,   ///< the canvas's pointer property
  ARROW,  ///< the plain arrow: a stopped level (the bomb would promise a bomb) or a message
  WAIT,   ///< the wait pointer: a level is being built
};

class FrontBackend {
 public:
  virtual ~FrontBackend() = default;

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
  /// Shows the canvas's pointer property `pointer` at `scale`, or what `override` puts over it.
  virtual void ShowPointer(const Bytes& pointer, double scale, PointerOverride override) = 0;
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
