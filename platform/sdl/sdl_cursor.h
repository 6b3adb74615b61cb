#pragma once
// The mouse pointer of the window: the canvas's pointer property (a standard pointer number or the
// bytes of a cursor file) and the wait pointer of the busy bracket.

#include <cstdint>

#include <SDL.h>

#include "platform/canvas/sprite_canvas.h"

class SdlCursors {
 public:
  SdlCursors() = default;
  ~SdlCursors();
  SdlCursors(const SdlCursors&) = delete;
  SdlCursors& operator=(const SdlCursors&) = delete;

  /// Shows the pointer the property `bytes` names: one byte a standard pointer (14 the hand, any
  /// other the arrow), more bytes a cursor file (the arrow when it does not read).
  void SetPointer(const Bytes& bytes);
  /// Nesting bracket: the wait pointer shows from the first Begin to the matching End.
  void BeginBusy();
  void EndBusy();
  bool IsBusy() const { return busy_depth_ > 0; }
  /// Nesting bracket: the plain arrow shows meanwhile (a message box over the canvas).
  void BeginArrow();
  void EndArrow();

 private:
  SDL_Cursor* System(SDL_SystemCursor id);
  void Apply();

  SDL_Cursor* system_[SDL_NUM_SYSTEM_CURSORS] = {};
  SDL_Cursor* custom_ = nullptr;  ///< the cursor made from custom_bytes_
  Bytes custom_bytes_;
  SDL_Cursor* pointer_ = nullptr;  ///< what the canvas asks for
  int busy_depth_ = 0;
  int arrow_depth_ = 0;
};
