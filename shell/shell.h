#pragma once
// The game shell: start-up and the main window, the Escape key, the screens, the title screen's
// input and the building of a level.

#include "platform/canvas/sprite_canvas.h"
#include "platform/system/window_host.h"

/// The process entry: opens the main window on the installed WindowHost, runs its message loop,
/// and ends the process when the window is closed. Never returns.
[[noreturn]] void RunProgram();
/// Steps 1 to 3 of RunProgram: the empty map, the exit hook, the main window (whose creation runs
/// OnWindowCreated). Tools and tests use it to start the game on a headless host.
void OpenMainWindow();

/// The main window 窗口 as laid out: title, place, outer size and the eleven templates.
WindowLayout MainWindowLayout();
/// The handlers the main window binds to the canvas's eight events.
CanvasEvents& GameEvents();

/// Handler of the main window's creation: makes the client area 640 by 640, seeds the random
/// generator, gives the templates their kinds, watches Escape and shows the title screen.
void OnWindowCreated();
/// Handler of the watched key: Escape during a level returns to the title screen.
void OnWatchedKey(int key, int unused);

/// Whether (x, y) lies in the template's rectangle, both far edges included.
bool PointInTemplate(int x, int y, TemplateId tmpl);
/// Title screen: the hand pointer over the theme buttons, the default pointer elsewhere.
void OnPointerMoved(int x, int y, int unused);
/// Title screen: a press on a theme button starts the first level of its theme.
void OnObjectLeftDown(ObjectId obj);

