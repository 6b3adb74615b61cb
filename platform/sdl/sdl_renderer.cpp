#include "platform/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL_image.h>

namespace {

constexpr std::uint32_t RENDER_RGB_MASK = 0x00FFFFFFu;

std::uint32_t* Row(SDL_Surface* surface, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                          static_cast<std::ptrdiff_t>(y) * surface->pitch);
}

/// Makes pixels of colour `transparent` fully transparent (and black, so that a scaled copy shows
/// no fringe of the key colour). The surface is 32-bit ARGB and needs no lock (made by us).
void KeyOutColour(SDL_Surface* surface, Rgb transparent) {
  if (transparent == RGB_NONE) return;
  for (int y = 0; y < surface->h; ++y) {
    std::uint32_t* row = Row(surface, y);
    for (int x = 0; x < surface->w; ++x) {
      if ((row[x] & RENDER_RGB_MASK) == (transparent & RENDER_RGB_MASK)) row[x] = 0;
    }
  }
}

/// Whether any pixel of a 32-bit ARGB surface is not fully opaque.
bool HasClearPixels(SDL_Surface* surface) {
  for (int y = 0; y < surface->h; ++y) {
    const std::uint32_t* row = Row(surface, y);
    for (int x = 0; x < surface->w; ++x) {
      if ((row[x] >> 24) != 0xFF) return true;
    }
  }
  return false;
}

/// `surface` turned clockwise by quarter * 90 degrees (1, 2 or 3), a new ARGB surface.
SDL_Surface* TurnedCopy(SDL_Surface* surface, int quarter) {
  const int w = surface->w, h = surface->h;
  const bool swap = quarter != 2;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, swap ? h : w, swap ? w : h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (out == nullptr) return nullptr;
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* row = Row(surface, y);
    for (int x = 0; x < w; ++x) {
      int tx = x, ty = y;
      if (quarter == 1) {
        tx = h - 1 - y;
        ty = x;
      } else if (quarter == 2) {
        tx = w - 1 - x;
        ty = h - 1 - y;
      } else {
        tx = y;
        ty = w - 1 - x;
      }
      Row(out, ty)[tx] = row[x];
    }
  }
  return out;
}

/// The quarter turn (1, 2, 3) an angle is, or 0 for none and -1 for an angle between quarters.
int QuarterOf(double angle) {
  double a = std::fmod(angle, 360.0);
  if (a < 0) a += 360.0;
  const double q = std::round(a / 90.0);
  if (std::fabs(a - q * 90.0) > 1e-6) return -1;
  return static_cast<int>(q) % 4;
}

/// Sprites up to this size get their quarter turns made up front.
constexpr int RENDER_TURNED_MAX_SIDE = 128;
/// Pictures of at least this many pixels are drawn by tiles of RENDER_TILE pixels square (two
/// cells of the level grid).
constexpr int RENDER_TILED_MIN_AREA = 256 * 256;
constexpr int RENDER_TILE = 40;

SDL_Surface* ToArgb(SDL_Surface* surface) {
  if (surface == nullptr) return nullptr;
  return SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
}

}  // namespace

std::vector<SDL_Surface*> LoadPictureFrames(std::span<const std::uint8_t> bytes, Rgb transparent) {
  std::vector<SDL_Surface*> frames;
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return frames;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) return frames;
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "GIF8", 4) == 0) {
    IMG_Animation* animation = IMG_LoadAnimation_RW(rw, 1);
    if (animation == nullptr) return frames;
    for (int i = 0; i < animation->count; ++i) {
      SDL_Surface* frame = ToArgb(animation->frames[i]);
      if (frame == nullptr) break;
      frames.push_back(frame);
    }
    IMG_FreeAnimation(animation);
  } else {
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    SDL_Surface* frame = ToArgb(loaded);
    if (loaded != nullptr) SDL_FreeSurface(loaded);
    if (frame != nullptr) frames.push_back(frame);
  }
  for (SDL_Surface* frame : frames) KeyOutColour(frame, transparent);
  return frames;
}

void SdlRenderer::MakeTiles(SDL_Surface* frame, Sprite& sprite) {
  sprite.tiled = true;
  for (int ty = 0; ty < frame->h; ty += RENDER_TILE) {
    const int h = std::min(RENDER_TILE, frame->h - ty);
    for (int tx = 0; tx < frame->w; tx += RENDER_TILE) {
      const int w = std::min(RENDER_TILE, frame->w - tx);
      bool any_shown = false;
      for (int y = ty; y < ty + h && !any_shown; ++y) {
        const std::uint32_t* row = Row(frame, y);
        for (int x = tx; x < tx + w; ++x) {
          if ((row[x] >> 24) != 0) {
            any_shown = true;
            break;
          }
        }
      }
      if (!any_shown) continue;
      // Neighbouring tiles of a row become one rectangle.
      if (!sprite.tiles.empty()) {
        SDL_Rect& last = sprite.tiles.back();
        if (last.y == ty && last.x + last.w == tx) {
          last.w += w;
          continue;
        }
      }
      sprite.tiles.push_back(SDL_Rect{tx, ty, w, h});
    }
  }
}

std::vector<SdlRenderer::Sprite> SdlRenderer::MakeSprites(std::vector<SDL_Surface*> frames, Extras extras) const {
  std::vector<Sprite> sprites;
  for (SDL_Surface* frame : frames) {
    // Opaque pictures (the title, the ground layer) copy without blending.
    const SDL_BlendMode blend = HasClearPixels(frame) ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    SDL_Texture* texture = renderer_ != nullptr ? SDL_CreateTextureFromSurface(renderer_, frame) : nullptr;
    if (texture != nullptr) {
      SDL_SetTextureBlendMode(texture, blend);
      Sprite sprite;
      sprite.texture = texture;
      sprite.w = frame->w;
      sprite.h = frame->h;
      if (extras == Extras::kTiles && frame->w * frame->h >= RENDER_TILED_MIN_AREA) MakeTiles(frame, sprite);
      if (extras == Extras::kTurned && frame->w <= RENDER_TURNED_MAX_SIDE && frame->h <= RENDER_TURNED_MAX_SIDE) {
        for (int q = 1; q <= 3; ++q) {
          SDL_Surface* copy = TurnedCopy(frame, q);
          if (copy == nullptr) continue;
          sprite.turned[q - 1] = SDL_CreateTextureFromSurface(renderer_, copy);
          if (sprite.turned[q - 1] != nullptr) SDL_SetTextureBlendMode(sprite.turned[q - 1], blend);
          SDL_FreeSurface(copy);
        }
      }
      sprites.push_back(sprite);
    }
    SDL_FreeSurface(frame);
  }
  return sprites;
}

void SdlRenderer::FreeSprite(Sprite& sprite) {
  if (sprite.texture != nullptr) SDL_DestroyTexture(sprite.texture);
  for (SDL_Texture*& t : sprite.turned) {
    if (t != nullptr) SDL_DestroyTexture(t);
    t = nullptr;
  }
  sprite.tiles.clear();
  sprite.texture = nullptr;
}

SdlRenderer::~SdlRenderer() { Destroy(); }

bool SdlRenderer::Create(SDL_Window* window, bool software_only) {
  Destroy();
  if (!software_only) {
    renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  }
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) return false;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    name_ = info.name != nullptr ? info.name : "";
  }
  targets_ = SDL_RenderTargetSupported(renderer_) == SDL_TRUE;
  return true;
}

void SdlRenderer::Destroy() {
  FreePictures(true);
  for (TemplateSprites& t : templates_) {
    for (Sprite& s : t.frames) FreeSprite(s);
  }
  templates_.clear();
  for (SDL_Texture** t : {&background_, &backdrop_, &scene_}) {
    if (*t != nullptr) SDL_DestroyTexture(*t);
    *t = nullptr;
  }
  backdrop_valid_ = false;
  backdrop_keys_.clear();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  name_ = "";
}

void SdlRenderer::SetBackground(std::span<const std::uint8_t> bytes) {
  if (background_ != nullptr) SDL_DestroyTexture(background_);
  background_ = nullptr;
  backdrop_valid_ = false;
  if (renderer_ == nullptr) return;
  std::vector<Sprite> sprites = MakeSprites(LoadPictureFrames(bytes, RGB_NONE), Extras::kNone);
  if (sprites.empty()) return;
  background_ = sprites.front().texture;
  for (std::size_t i = 1; i < sprites.size(); ++i) FreeSprite(sprites[i]);
}

CanvasView SdlRenderer::View(int canvas_w, int canvas_h) const {
  int window_w = 0, window_h = 0, output_w = 0, output_h = 0;
  SDL_Window* window = renderer_ != nullptr ? SDL_RenderGetWindow(renderer_) : nullptr;
  if (window != nullptr) SDL_GetWindowSize(window, &window_w, &window_h);
  if (renderer_ != nullptr) {
    SDL_Texture* const target = SDL_GetRenderTarget(renderer_);
    if (target != nullptr) SDL_SetRenderTarget(renderer_, nullptr);
    SDL_GetRendererOutputSize(renderer_, &output_w, &output_h);
    if (target != nullptr) SDL_SetRenderTarget(renderer_, target);
  }
  return FitCanvasView(canvas_w, canvas_h, window_w, window_h, output_w, output_h);
}

const SdlRenderer::Sprite* SdlRenderer::TemplateSprite(const SpriteCanvas& canvas, TemplateId tmpl,
                                                        int frame) {
  if (tmpl < 0) return nullptr;
  const TemplateDesc* desc = canvas.Template(tmpl);
  if (desc == nullptr) return nullptr;
  if (static_cast<std::size_t>(tmpl) >= templates_.size()) templates_.resize(static_cast<std::size_t>(tmpl) + 1);
  TemplateSprites& sprites = templates_[static_cast<std::size_t>(tmpl)];
  if (!sprites.loaded) {
    sprites.loaded = true;
    sprites.frames = MakeSprites(LoadPictureFrames(desc->picture, desc->transparent), Extras::kTurned);
  }
  if (sprites.frames.empty()) return nullptr;
  const std::size_t count = sprites.frames.size();
  const std::size_t index = frame <= 0 ? 0 : static_cast<std::size_t>(frame) % count;
  return &sprites.frames[index];
}

const SdlRenderer::Sprite* SdlRenderer::PictureSpriteFor(const ObjectPicture& picture) {
  auto found = pictures_.find(picture.serial);
  if (found == pictures_.end()) {
    std::vector<Sprite> sprites =
        MakeSprites(LoadPictureFrames(picture.bytes, picture.transparent), Extras::kTiles);
    PictureSprite entry;
    if (!sprites.empty()) entry.sprite = sprites.front();
    for (std::size_t i = 1; i < sprites.size(); ++i) FreeSprite(sprites[i]);
    found = pictures_.emplace(picture.serial, entry).first;
  }
  found->second.last_used = frame_number_;
  return found->second.sprite.texture != nullptr ? &found->second.sprite : nullptr;
}

const SdlRenderer::Sprite* SdlRenderer::SpriteFor(const SpriteCanvas& canvas, const DrawItem& item) {
  if (item.picture != nullptr) return PictureSpriteFor(*item.picture);
  return TemplateSprite(canvas, item.tmpl, item.frame);
}

void SdlRenderer::DrawOne(const SpriteCanvas& canvas, const DrawItem& item) {
  const Sprite* sprite = SpriteFor(canvas, item);
  if (sprite == nullptr) return;
  const int x = static_cast<int>(std::lround(item.x));
  const int y = static_cast<int>(std::lround(item.y));
  const int w = item.width > 0 ? item.width : sprite->w;
  const int h = item.height > 0 ? item.height : sprite->h;
  // The picture at its own size, centred on the object (a 62 by 64 spark in a 64 by 64 object).
  const SDL_Rect dst{x + (w - sprite->w) / 2, y + (h - sprite->h) / 2, sprite->w, sprite->h};
  const int quarter = item.angle == 0.0 ? 0 : QuarterOf(item.angle);
  if (quarter == 0 && sprite->tiled) {
    for (const SDL_Rect& tile : sprite->tiles) {
      const SDL_Rect at{dst.x + tile.x, dst.y + tile.y, tile.w, tile.h};
      SDL_RenderCopy(renderer_, sprite->texture, &tile, &at);
    }
  } else if (quarter == 0) {
    SDL_RenderCopy(renderer_, sprite->texture, nullptr, &dst);
  } else if (quarter > 0 && sprite->turned[quarter - 1] != nullptr) {
    // The turned copy about the same centre; a side turn swaps width and height.
    const bool swap = quarter != 2;
    const SDL_Rect turned{swap ? dst.x + (dst.w - dst.h) / 2 : dst.x, swap ? dst.y + (dst.h - dst.w) / 2 : dst.y,
                          swap ? dst.h : dst.w, swap ? dst.w : dst.h};
    SDL_RenderCopy(renderer_, sprite->turned[quarter - 1], nullptr, &turned);
  } else {
    SDL_RenderCopyEx(renderer_, sprite->texture, nullptr, &dst, item.angle, nullptr, SDL_FLIP_NONE);
  }
}

void SdlRenderer::DrawBackground(int canvas_w, int canvas_h) {
  const SDL_Rect all{0, 0, canvas_w, canvas_h};
  if (background_ != nullptr) {
    SDL_RenderCopy(renderer_, background_, nullptr, &all);
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, (RENDER_BACKGROUND_GREEN >> 16) & 0xFF, (RENDER_BACKGROUND_GREEN >> 8) & 0xFF,
                         RENDER_BACKGROUND_GREEN & 0xFF, 255);
  SDL_RenderFillRect(renderer_, &all);
}

bool SdlRenderer::EnsureTarget(SDL_Texture*& target, int canvas_w, int canvas_h) {
  if (target != nullptr) {
    int w = 0, h = 0;
    SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    if (w == canvas_w && h == canvas_h) return true;
    SDL_DestroyTexture(target);
    target = nullptr;
  }
  target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, canvas_w, canvas_h);
  if (target == nullptr) return false;
  SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
  if (target == backdrop_) backdrop_valid_ = false;
  return true;
}

void SdlRenderer::DrawCanvas(const SpriteCanvas& canvas, const CanvasView& view) {
  if (renderer_ == nullptr) return;
  ++frame_number_;
  const int cw = view.canvas_w, ch = view.canvas_h;
  const std::vector<DrawItem> items = canvas.DrawList();

  // The still pictures at the bottom of the list go into the backdrop.
  std::size_t still = 0;
  bool have_backdrop = targets_ && EnsureTarget(backdrop_, cw, ch);
  if (!have_backdrop) backdrop_valid_ = false;
  wanted_keys_.clear();
  while (have_backdrop && still < items.size()) {
    const DrawItem& item = items[still];
    if (item.picture == nullptr || item.angle != 0.0 || PictureSpriteFor(*item.picture) == nullptr) break;
    wanted_keys_.push_back(BackdropKey{item.id, item.picture->serial, static_cast<int>(std::lround(item.x)),
                                       static_cast<int>(std::lround(item.y)), item.width, item.height});
    ++still;
  }
  if (have_backdrop && (!backdrop_valid_ || wanted_keys_ != backdrop_keys_)) {
    if (SDL_SetRenderTarget(renderer_, backdrop_) == 0) {
      DrawBackground(cw, ch);
      for (std::size_t i = 0; i < still; ++i) DrawOne(canvas, items[i]);
      backdrop_keys_.swap(wanted_keys_);
      backdrop_valid_ = true;
      ++backdrop_builds_;
    } else {
      have_backdrop = false;
    }
  }
  if (!have_backdrop) still = 0;

  // At 1:1 the canvas goes straight into the window; scaled, it is composed first and then copied
  // with smoothing, so that sprites keep their exact pixels and the bars stay clean.
  const bool natural = IsNaturalSize(view);
  const bool via_scene = !natural && targets_ && EnsureTarget(scene_, cw, ch) &&
                         SDL_SetRenderTarget(renderer_, scene_) == 0;
  const SDL_Rect canvas_rect{0, 0, cw, ch};
  const SDL_Rect view_rect{view.x, view.y, view.w, view.h};
  if (!via_scene) {
    SDL_SetRenderTarget(renderer_, nullptr);
    if (view.x != 0 || view.y != 0 || view.w != view.output_w || view.h != view.output_h) {
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
    }
    SDL_RenderSetViewport(renderer_, &view_rect);
    if (!natural && cw > 0 && ch > 0) {
      SDL_RenderSetScale(renderer_, static_cast<float>(view.w) / static_cast<float>(cw),
                         static_cast<float>(view.h) / static_cast<float>(ch));
    }
    SDL_RenderSetClipRect(renderer_, &canvas_rect);
  }
  if (have_backdrop) {
    SDL_RenderCopy(renderer_, backdrop_, nullptr, &canvas_rect);
  } else {
    DrawBackground(cw, ch);
  }
  for (std::size_t i = still; i < items.size(); ++i) DrawOne(canvas, items[i]);

  if (via_scene) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetTextureScaleMode(scene_, SDL_ScaleModeLinear);
    SDL_RenderCopy(renderer_, scene_, nullptr, &view_rect);
  } else {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderSetScale(renderer_, 1.0f, 1.0f);
    SDL_RenderSetViewport(renderer_, nullptr);
  }
  FreePictures(false);
}

void SdlRenderer::Present() {
  if (renderer_ != nullptr) SDL_RenderPresent(renderer_);
}

void SdlRenderer::InvalidateTargets() { backdrop_valid_ = false; }

void SdlRenderer::FreePictures(bool all) {
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    if (all || it->second.last_used != frame_number_) {
      FreeSprite(it->second.sprite);
      it = pictures_.erase(it);
    } else {
      ++it;
    }
  }
}
