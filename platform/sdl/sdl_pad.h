#pragma once
// SDL's game controllers as the front end hears them: opened when plugged in, closed when pulled
// out, their buttons and left stick turned into the loop's PAD events. What a button does is the
// loop's matter (platform/loop/pad_input.h).

#include <SDL.h>

#include <vector>

#include "platform/loop/front_event.h"
#include "platform/loop/pad_input.h"

class SdlPads {
 public:
  SdlPads() = default;
  ~SdlPads() { Close(); }
  SdlPads(const SdlPads&) = delete;
  SdlPads& operator=(const SdlPads&) = delete;

  /// Starts SDL's controller system (the controllers already plugged in come as added events).
  void Start();
  /// Closes every controller and stops the system.
  void Close();
  /// Takes `event` if it is a controller's: opens or closes a controller, or appends the PAD
  /// events it makes to `out`. False for any other event.
  bool Translate(const SDL_Event& event, std::vector<FrontEvent>& out);
  /// How many controllers are open.
  int Open() const { return static_cast<int>(pads_.size()); }

 private:
  struct Pad {
    SDL_JoystickID id;
    SDL_GameController* controller;
    PadStick stick;
  };
  Pad* Find(SDL_JoystickID id);

  bool started_ = false;
  std::vector<Pad> pads_;
};

/// The loop's button for an SDL controller button; false for one the game has no use for.
bool PadButtonFromSdl(Uint8 sdl_button, PadButton& button);
