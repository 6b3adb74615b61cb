/*
 * Connects the game's window calls to the backend and the loop, and uninstalls both platform and
 * host on destruction.
 */
#include "platform/loop/front_end.h"

#include "platform/system/platform.h"

FrontEnd::~FrontEnd() {
  InstallPlatform(nullptr, nullptr);
  InstallWindowHost(nullptr);
}

void FrontEnd::Install() {
  InstallWindowHost(this);
  loop_.Install();
}

void FrontEnd::CreateMainWindow(const WindowLayout& layout, CanvasEvents* events,
                                const std::function<void()>& on_created) {
  // The window opens first because Start asks for the backend's traits.
  backend_.OpenWindow(layout, loop_);
  loop_.Start(layout, events, on_created);
}

void FrontEnd::RunMessageLoop() {
  if (!backend_.WindowOpen()) return;
  while (backend_.WindowOpen() && loop_.Turn()) {
  }
  loop_.Quit();
  backend_.CloseWindow();
}
