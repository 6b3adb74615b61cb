/*
 * Opens and closes game controllers as SDL reports them and turns their input into front-end
 * events. Start must come first, or no controller events arrive from here. Translate then takes
 * each SDL event, keeps pads_ in step with the devices and appends the events made from buttons
 * and the left stick. Each controller has its own stick state, so two controllers do not disturb
 * each other's directions.
 */
#include "platform/sdl/sdl_pad.h"

bool PadButtonFromSdl(Uint8 sdl_button, PadButton& button) {
  switch (sdl_button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: button = PadButton::UP; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: button = PadButton::DOWN; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: button = PadButton::LEFT; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: button = PadButton::RIGHT; return true;
    case SDL_CONTROLLER_BUTTON_A: button = PadButton::A; return true;
    case SDL_CONTROLLER_BUTTON_B: button = PadButton::B; return true;
    case SDL_CONTROLLER_BUTTON_X: button = PadButton::X; return true;
    case SDL_CONTROLLER_BUTTON_Y: button = PadButton::Y; return true;
    case SDL_CONTROLLER_BUTTON_START: button = PadButton::START; return true;
    case SDL_CONTROLLER_BUTTON_BACK: button = PadButton::BACK; return true;
    default: return false;
  }
}

void SdlPads::Start() {
  if (started_) return;
  // Without controller support the game still plays with the mouse and the keys.
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void SdlPads::Close() {
  // Controllers are closed before their subsystem stops. A second call finds an empty list and
  // started_ false and does nothing, so the destructor may follow an explicit Close.
  for (Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
  pads_.clear();
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  started_ = false;
}

// The pointer leads into the vector and is good only until a controller is added or removed.
SdlPads::Pad* SdlPads::Find(SDL_JoystickID id) {
  for (Pad& pad : pads_) {
    if (pad.id == id) return &pad;
  }
  return nullptr;
}

// The result says whose event it was, not whether it made anything: an unmapped button or another
// axis gives true with `out` unchanged.
bool SdlPads::Translate(const SDL_Event& e, std::vector<FrontEvent>& out) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // `which` is a device index here, an instance id in every other controller event.
      SDL_GameController* const controller = SDL_GameControllerOpen(e.cdevice.which);
      if (controller == nullptr) return true;
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      if (Find(id) != nullptr) {
        SDL_GameControllerClose(controller);  // opened twice: SDL counts, so give this one back
      } else {
        pads_.push_back({id, controller, {}});
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      for (auto it = pads_.begin(); it != pads_.end(); ++it) {
        if (it->id != e.cdevice.which) continue;
        // A direction held on the stick goes up with the controller.
        for (const bool vertical : {false, true}) {
          // Centring both axes makes the stick report what it must release.
          for (const FrontEvent& up : it->stick.Axis(vertical, 0.0)) out.push_back(up);
        }
        SDL_GameControllerClose(it->controller);
        pads_.erase(it);
        // The erase has made `it` invalid, so the loop must end here.
        break;
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      PadButton button = PadButton::A;
      if (!PadButtonFromSdl(e.cbutton.button, button)) return true;
      FrontEvent event{FrontEvent::Kind::PAD};
      event.pad = button;
      event.down = e.type == SDL_CONTROLLERBUTTONDOWN;
      out.push_back(event);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      Pad* const pad = Find(e.caxis.which);
      if (pad == nullptr) return true;
      if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) return true;
      // Full right, 32767, gives exactly 1.0; full left, -32768, falls a hair below -1.0.
      const double value = e.caxis.value / 32767.0;
      for (const FrontEvent& event : pad->stick.Axis(e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY, value)) {
        out.push_back(event);
      }
      return true;
    }
    default:
      return false;
  }
}
