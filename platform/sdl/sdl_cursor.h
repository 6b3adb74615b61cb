#pragma once
// The mouse pointer of the window: the canvas's pointer property (a standard pointer number or the
// bytes of a cursor file, scaled with the canvas) and the wait pointer of the busy bracket.

#include <cstdint>

#include <SDL.h>

#include "platform/canvas/sprite_canvas.h"
#include "platform/ui/front_backend.h"
#include "platform/ui/pointer_scale.h"

class SdlCursors {
 public:
  SdlCursors() = default;
  ~SdlCursors();
  SdlCursors(const SdlCursors&) = delete;
  SdlCursors& operator=(const SdlCursors&) = delete;

  /// Shows the pointer the property `bytes` names: one byte a standard pointer (14 the hand, any
  /// other the arrow), more bytes a cursor file (the arrow when it does not read), its picture and
  /// hot spot scaled by `scale` (screen pixels per canvas pixel) as ScalePointer says.
  void SetPointer(const Bytes& bytes, double scale = 1.0);
  /// The size and hot spot of the cursor-file picture the last SetPointer asked the window system
  /// for, pixels (whether or not the video driver can show it); all 0 for a standard pointer.
  PointerSize AskedSize() const { return asked_; }
  /// What shows over the canvas's pointer: nothing, the plain arrow or the wait pointer.
  void SetOverride(PointerOverride override);
  bool IsBusy() const { return override_ == PointerOverride::WAIT; }

 private:
  SDL_Cursor* System(SDL_SystemCursor id);
  void Apply();

  SDL_Cursor* system_[SDL_NUM_SYSTEM_CURSORS] = {};
  SDL_Cursor* custom_ = nullptr;  ///< the cursor made from custom_bytes_
  Bytes custom_bytes_;
  PointerSize custom_size_;  ///< the size and hot spot custom_ was made at
  PointerSize asked_;        ///< see AskedSize
  SDL_Cursor* pointer_ = nullptr;  ///< what the canvas asks for
  PointerOverride override_ = PointerOverride::NONE;
};
