#pragma once
// How the game reaches the platform: the canvas and the system services, installed before the
// window is created by the front end (platform/loop/front_end.h) or, for game tests and tools, by
// HeadlessHost. The free functions carry the names the game uses.

#include <cstdint>
#include <span>
#include <string>

#include "platform/canvas/sprite_canvas.h"
#include "platform/system/system.h"

/// Installs the canvas and services the game calls; both outlive every call of the game. Not owned.
void InstallPlatform(SpriteCanvas* canvas, System* system);
/// The installed canvas (the control 动画框1) and services.
SpriteCanvas& Canvas();
System& Sys();

inline void SeedRandom() { Sys().SeedRandom(); }
inline int RandomInt(int lo, int hi) { return Sys().RandomInt(lo, hi); }
inline std::int32_t UptimeMs() { return Sys().UptimeMs(); }
inline void PlaySound(std::span<const std::uint8_t> wav, bool flag = false) { Sys().PlaySound(wav, flag); }
inline void StopSound() { Sys().StopSound(); }
inline void ShowMessage(const std::string& text, int icon, const std::string& title) {
  Sys().ShowMessage(text, icon, title);
}
inline void BeginBusy() { Sys().BeginBusy(); }
inline void EndBusy() { Sys().EndBusy(); }
inline int ClientWidth() { return Sys().ClientWidth(); }
inline int ClientHeight() { return Sys().ClientHeight(); }
