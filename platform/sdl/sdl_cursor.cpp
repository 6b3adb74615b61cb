#include "platform/sdl/sdl_cursor.h"

#include "platform/sdl/cursor_file.h"

namespace {

/// Standard pointer numbers of the canvas's pointer property.
constexpr std::uint8_t CURSOR_STANDARD_HAND = 14;

}  // namespace

SdlCursors::~SdlCursors() {
  // Hand the window a cursor we do not free, then free ours.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_SetCursor(SDL_GetDefaultCursor());
  if (custom_ != nullptr) SDL_FreeCursor(custom_);
  for (SDL_Cursor*& c : system_) {
    if (c != nullptr) SDL_FreeCursor(c);
    c = nullptr;
  }
}

SDL_Cursor* SdlCursors::System(SDL_SystemCursor id) {
  if (system_[id] == nullptr) system_[id] = SDL_CreateSystemCursor(id);
  return system_[id];
}

void SdlCursors::SetPointer(const Bytes& bytes) {
  if (bytes.size() <= 1) {
    const bool hand = bytes.size() == 1 && bytes[0] == CURSOR_STANDARD_HAND;
    pointer_ = System(hand ? SDL_SYSTEM_CURSOR_HAND : SDL_SYSTEM_CURSOR_ARROW);
    Apply();
    return;
  }
  if (custom_ == nullptr || bytes != custom_bytes_) {
    SDL_Cursor* made = nullptr;
    CursorImage image;
    if (ParseCursorFile(bytes, image)) {
      SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
          image.argb.data(), image.width, image.height, 32, image.width * 4, SDL_PIXELFORMAT_ARGB8888);
      if (surface != nullptr) {
        made = SDL_CreateColorCursor(surface, image.hot_x, image.hot_y);
        SDL_FreeSurface(surface);
      }
    }
    if (made == nullptr) {
      pointer_ = System(SDL_SYSTEM_CURSOR_ARROW);
      Apply();
      return;
    }
    // The old custom cursor may be the one showing: switch first, free after.
    SDL_Cursor* const old = custom_;
    custom_ = made;
    custom_bytes_ = bytes;
    pointer_ = custom_;
    Apply();
    if (old != nullptr) SDL_FreeCursor(old);
    return;
  }
  pointer_ = custom_;
  Apply();
}

void SdlCursors::BeginBusy() {
  ++busy_depth_;
  Apply();
}

void SdlCursors::EndBusy() {
  if (busy_depth_ > 0) --busy_depth_;
  Apply();
}

void SdlCursors::BeginArrow() {
  ++arrow_depth_;
  Apply();
}

void SdlCursors::EndArrow() {
  if (arrow_depth_ > 0) --arrow_depth_;
  Apply();
}

void SdlCursors::Apply() {
  SDL_Cursor* want = pointer_;
  if (arrow_depth_ > 0) want = System(SDL_SYSTEM_CURSOR_ARROW);
  if (busy_depth_ > 0) want = System(SDL_SYSTEM_CURSOR_WAIT);
  if (want == nullptr) want = System(SDL_SYSTEM_CURSOR_ARROW);
  if (want != nullptr && want != SDL_GetCursor()) SDL_SetCursor(want);
}
