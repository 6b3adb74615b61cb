/*
 * Holds the program-wide canvas, system and window host as unowned pointers; each must be
 * installed before its accessor, which dereferences it, is called.
 */
#include "platform/system/platform.h"

namespace {
SpriteCanvas* g_canvas = nullptr;
System* g_system = nullptr;
}  // namespace

void InstallPlatform(SpriteCanvas* canvas, System* system) {
  g_canvas = canvas;
  g_system = system;
}

SpriteCanvas& Canvas() { return *g_canvas; }
System& Sys() { return *g_system; }

#include "platform/system/window_host.h"

namespace {
WindowHost* g_host = nullptr;
}  // namespace

void InstallWindowHost(WindowHost* host) { g_host = host; }
WindowHost& Host() { return *g_host; }
