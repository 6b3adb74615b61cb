#pragma once
// The mouse pointer of the window: shows the pointer the core chose (ChoosePointer), a system
// pointer or a picture of the game's at the size it was given.

#include <SDL.h>

#include "platform/loop/pointer_choice.h"
#include "platform/loop/pointer_scale.h"

class SdlCursors {
 public:
  SdlCursors() = default;
  ~SdlCursors();
  SdlCursors(const SdlCursors&) = delete;
  SdlCursors& operator=(const SdlCursors&) = delete;

  /// Shows `pointer`: the system's arrow, hand or wait pointer, or its picture resized to its
  /// shown size (nearest pixel) with the shown hot spot; the arrow when SDL cannot make it.
  void Show(const PointerChoice& pointer);
  /// The size and hot spot of the picture the last Show asked the window system for, pixels
  /// (whether or not the video driver can show it); all 0 for a system pointer.
  PointerSize AskedSize() const { return asked_; }

 private:
  SDL_Cursor* System(SDL_SystemCursor id);
  /// The cursor made from `pointer`'s picture, made again only when the picture or its size changed;
  /// null when SDL cannot make it.
  SDL_Cursor* Custom(const PointerChoice& pointer);
  void Apply(SDL_Cursor* want);

  SDL_Cursor* system_[SDL_NUM_SYSTEM_CURSORS] = {};
  SDL_Cursor* custom_ = nullptr;  ///< the cursor made from custom_picture_ at custom_size_
  CursorImage custom_picture_;
  PointerSize custom_size_;
  PointerSize asked_;  ///< see AskedSize
};
