#include "platform/sdl/sdl_cursor.h"

#include "platform/bitmap/cursor_file.h"
#include "platform/ui/pointer_scale.h"

namespace {

/// Standard pointer numbers of the canvas's pointer property.
constexpr std::uint8_t CURSOR_STANDARD_HAND = 14;

/// `image` at `size`, nearest pixel: the pointer's hard edges stay hard.
CursorImage Resized(const CursorImage& image, const PointerSize& size) {
  CursorImage out;
  out.width = size.w;
  out.height = size.h;
  out.hot_x = size.hot_x;
  out.hot_y = size.hot_y;
  out.argb.resize(static_cast<std::size_t>(size.w) * static_cast<std::size_t>(size.h));
  for (int y = 0; y < size.h; ++y) {
    const int sy = y * image.height / size.h;
    for (int x = 0; x < size.w; ++x) {
      const int sx = x * image.width / size.w;
      out.argb[static_cast<std::size_t>(y * size.w + x)] = image.argb[static_cast<std::size_t>(sy * image.width + sx)];
    }
  }
  return out;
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
  if (system_[id] == nullptr) system_[id] = SDL_CreateSystemCursor(id);
  return system_[id];
}

void SdlCursors::SetPointer(const Bytes& bytes, double scale) {
  if (bytes.size() <= 1) {
    const bool hand = bytes.size() == 1 && bytes[0] == CURSOR_STANDARD_HAND;
    pointer_ = System(hand ? SDL_SYSTEM_CURSOR_HAND : SDL_SYSTEM_CURSOR_ARROW);
    asked_ = PointerSize{};
    Apply();
    return;
  }
  CursorImage image;
  const bool read = ParseCursorFile(bytes, image);
  if (read) {
    const PointerSize size = ScalePointer({image.width, image.height, image.hot_x, image.hot_y}, scale);
    if (size.w != image.width || size.h != image.height) image = Resized(image, size);
  }
  const PointerSize wanted{image.width, image.height, image.hot_x, image.hot_y};
  asked_ = read ? wanted : PointerSize{};
  if (custom_ == nullptr || bytes != custom_bytes_ || wanted.w != custom_size_.w || wanted.h != custom_size_.h) {
    SDL_Cursor* made = nullptr;
    if (read) {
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
    custom_size_ = wanted;
    pointer_ = custom_;
    Apply();
    if (old != nullptr) SDL_FreeCursor(old);
    return;
  }
  pointer_ = custom_;
  Apply();
}

void SdlCursors::SetOverride(PointerOverride override) {
  override_ = override;
  Apply();
}

void SdlCursors::Apply() {
  SDL_Cursor* want = pointer_;
  if (override_ == PointerOverride::ARROW) want = System(SDL_SYSTEM_CURSOR_ARROW);
  if (override_ == PointerOverride::WAIT) want = System(SDL_SYSTEM_CURSOR_WAIT);
  if (want == nullptr) want = System(SDL_SYSTEM_CURSOR_ARROW);
  if (want != nullptr && want != SDL_GetCursor()) SDL_SetCursor(want);
}
