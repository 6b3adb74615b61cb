#pragma once
// The run-time services the game calls besides the canvas: random numbers, the clock, sound,
// modal messages, the busy bracket and the window. One abstract interface: the front end's loop
// implements it over any backend (platform/loop/front_loop.h: the desktop, the page, the headless
// backend), and HeadlessSystem (platform/headless) runs the game alone for tests and tools.

#include <cstdint>
#include <span>
#include <string>

/// The icons of ShowMessage.
inline constexpr int MESSAGE_ICON_WARNING = 48;
inline constexpr int MESSAGE_ICON_INFORMATION = 64;

class System {
 public:
  virtual ~System() = default;

  /// Seeds the random generator from the clock.
  virtual void SeedRandom() = 0;
  /// An integer from lo to hi, both ends included (lo <= hi).
  virtual int RandomInt(int lo, int hi) = 0;
  /// Milliseconds on the canvas clock; only differences matter.
  virtual std::int32_t UptimeMs() = 0;

  /// Plays a RIFF WAVE held in memory once and returns at once; replaces the sound that plays.
  virtual void PlaySound(std::span<const std::uint8_t> wav, bool flag) = 0;
  /// Silences what PlaySound started.
  virtual void StopSound() = 0;
  /// A modal message box with an OK button and `icon` (MESSAGE_ICON_WARNING or _INFORMATION);
  /// returns when the player has closed it.
  virtual void ShowMessage(const std::string& text, int icon, const std::string& title) = 0;
  /// Around the building of a level; shows the wait pointer.
  virtual void BeginBusy() = 0;
  virtual void EndBusy() = 0;

  /// The window's client area and outer size, in pixels.
  virtual int ClientWidth() = 0;
  virtual int ClientHeight() = 0;
  virtual int OuterWidth() = 0;
  virtual int OuterHeight() = 0;
  virtual void SetOuterWidth(int width) = 0;
  virtual void SetOuterHeight(int height) = 0;
};
