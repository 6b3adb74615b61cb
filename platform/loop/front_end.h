#pragma once
// The front end every process runs, the same on the desktop, in the page and in tests: it is the
// window host the game's start-up calls, owns the loop (FrontLoop) and drives a system's backend
// (FrontBackend), which only talks to its system.
//
//   SdlBackend backend;
//   FrontEnd front_end(backend);
//   front_end.SetFiguresSource(&figures);
//   front_end.Install();
//   RunProgram();  // Host().CreateMainWindow(...), Host().RunMessageLoop()

#include <cstdint>
#include <functional>

#include "platform/loop/front_backend.h"
#include "platform/loop/front_loop.h"
#include "platform/overlay/game_figures.h"
#include "platform/system/window_host.h"

class FrontEnd final : public WindowHost {
 public:
  /// A front end over `backend` (not owned; outlives the front end).
  explicit FrontEnd(FrontBackend& backend) : backend_(backend), loop_(backend) {}
  /// Uninstalls the platform and the window host.
  ~FrontEnd() override;
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  /// Installs this front end as the window host, and its canvas and loop as the platform.
  void Install();
  /// Where the status line and the help read the game's figures (FrontLoop::SetFiguresSource).
  void SetFiguresSource(const GameFiguresSource* source) { loop_.SetFiguresSource(source); }
  /// SeedRandom uses `seed` instead of the system's entropy from now on (tests replay a game).
  void SetSeed(std::uint32_t seed) { loop_.SetSeed(seed); }

  // WindowHost
  /// Has the backend open its window for the layout, then starts the loop on it.
  void CreateMainWindow(const WindowLayout& layout, CanvasEvents* events,
                        const std::function<void()>& on_created) override;
  /// Turns the loop while the window stands open, then has the backend close it. Returns at once
  /// where nobody plays (the headless driver); the page's loop never ends.
  void RunMessageLoop() override;

  // --- for tests, tools and benchmarks ----------------------------------------------------------
  FrontLoop& loop() { return loop_; }
  const FrontLoop& loop() const { return loop_; }
  SpriteCanvas& canvas() { return loop_.canvas(); }

 private:
  FrontBackend& backend_;
  FrontLoop loop_;
};
