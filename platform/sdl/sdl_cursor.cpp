/*
 * Turns the loop's pointer choice into an SDL cursor and sets it. Standard shapes are created on
 * first use and kept by id; a picture becomes a colour cursor, scaled if need be, and only the
 * latest one is kept. The cursors made here are owned here and freed on destruction, so that must
 * happen while SDL's video system is still up.
 */
#include "platform/sdl/sdl_cursor.h"

namespace {

/// `image` at `size`, nearest pixel: the pointer's hard edges stay hard.
CursorImage Resized(const CursorImage& image, const PointerSize& size) {
  CursorImage out;
  out.width = size.w;
  out.height = size.h;
  out.hot_x = size.hot_x;
  out.hot_y = size.hot_y;
  out.argb.resize(static_cast<std::size_t>(size.w) * static_cast<std::size_t>(size.h));
  for (int y = 0; y < size.h; ++y) {
    // Rounds down, so the source row stays inside the image: from 32 rows to 48, y = 47 gives 47 *
    // 32 / 48 = 31.
    const int sy = y * image.height / size.h;
    for (int x = 0; x < size.w; ++x) {
      const int sx = x * image.width / size.w;
      out.argb[static_cast<std::size_t>(y * size.w + x)] = image.argb[static_cast<std::size_t>(sy * image.width + sx)];
    }
  }
  return out;
}

bool SameSize(const PointerSize& a, const PointerSize& b) {
  return a.w == b.w && a.h == b.h && a.hot_x == b.hot_x && a.hot_y == b.hot_y;
}

bool SamePicture(const CursorImage& a, const CursorImage& b) {
  return a.width == b.width && a.height == b.height && a.hot_x == b.hot_x && a.hot_y == b.hot_y && a.argb == b.argb;
}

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
  // A failed creation leaves the slot null, so the next request tries again.
  if (system_[id] == nullptr) system_[id] = SDL_CreateSystemCursor(id);
  return system_[id];
}

void SdlCursors::Show(const PointerChoice& pointer) {
  // Set before any cursor is made, so it holds the size asked for even when the arrow stands in.
  asked_ = pointer.shape == PointerShape::PICTURE ? pointer.shown : PointerSize{};
  switch (pointer.shape) {
    case PointerShape::ARROW:
      Apply(System(SDL_SYSTEM_CURSOR_ARROW));
      return;
    case PointerShape::HAND:
      Apply(System(SDL_SYSTEM_CURSOR_HAND));
      return;
    case PointerShape::WAIT:
      Apply(System(SDL_SYSTEM_CURSOR_WAIT));
      return;
    case PointerShape::PICTURE:
      break;
  }
  SDL_Cursor* const custom = Custom(pointer);
  Apply(custom != nullptr ? custom : System(SDL_SYSTEM_CURSOR_ARROW));
}

SDL_Cursor* SdlCursors::Custom(const PointerChoice& pointer) {
  // Compares the unscaled picture and the wanted size, so a repeat costs no scaling.
  if (custom_ != nullptr && SameSize(pointer.shown, custom_size_) && SamePicture(pointer.picture, custom_picture_)) {
    return custom_;
  }
  const PointerSize& size = pointer.shown;
  CursorImage image = size.w != pointer.picture.width || size.h != pointer.picture.height
                          ? Resized(pointer.picture, size)
                          : pointer.picture;
  image.hot_x = size.hot_x;
  image.hot_y = size.hot_y;
  // The surface borrows the pixels of `image`, which must outlive it. A row is width * 4 bytes:
  // 192 for 48 pixels.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.argb.data(), image.width, image.height, 32,
                                                            image.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return nullptr;
  SDL_Cursor* const made = SDL_CreateColorCursor(surface, image.hot_x, image.hot_y);
  SDL_FreeSurface(surface);
  // The old cursor and its key stay untouched on failure.
  if (made == nullptr) return nullptr;
  // The old custom cursor may be the one showing: switch first, free after.
  SDL_Cursor* const old = custom_;
  custom_ = made;
  custom_picture_ = pointer.picture;
  custom_size_ = size;
  Apply(custom_);
  if (old != nullptr) SDL_FreeCursor(old);
  return custom_;
}

void SdlCursors::Apply(SDL_Cursor* want) {
  if (want != nullptr && want != SDL_GetCursor()) SDL_SetCursor(want);
}
