#pragma once
// The window system: the main window with its canvas and templates, and its message loop.
// The front end (platform/loop/front_end.h) hosts it on a system's backend; HeadlessHost runs the
// same game without a screen or a loop, for game tests and tools.

#include <functional>
#include <string>
#include <vector>

#include "platform/canvas/sprite_canvas.h"

/// The main window as the game lays it out.
struct WindowLayout {
  std::string title;
  int left = 0, top = 0;                  ///< screen position of the outer frame, pixels
  int outer_width = 0, outer_height = 0;  ///< outer size, borders and caption included
  int canvas_width = 640, canvas_height = 640;
  std::vector<TemplateDesc> templates;    ///< the template controls, added to the canvas in order
};

class WindowHost {
 public:
  virtual ~WindowHost() = default;
  /// Creates and shows the main window: makes its canvas, adds the templates, binds `events`,
  /// installs the canvas and the services (InstallPlatform), then runs `on_created` once.
  virtual void CreateMainWindow(const WindowLayout& layout, CanvasEvents* events,
                                const std::function<void()>& on_created) = 0;
  /// Runs the window's message loop until the window is closed.
  virtual void RunMessageLoop() = 0;
};

/// The host RunProgram uses; installed by the process entry (or a test) first. Not owned.
void InstallWindowHost(WindowHost* host);
WindowHost& Host();
