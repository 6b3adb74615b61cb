#include "platform/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL_image.h>

namespace {

constexpr std::uint32_t RENDER_RGB_MASK = 0x00FFFFFFu;
/// Template pictures up to this size go into the atlas with their quarter turns.
constexpr int RENDER_ATLAS_MAX_SIDE = 128;
/// Width of the atlas, pixels; it grows downwards shelf by shelf.
constexpr int RENDER_ATLAS_WIDTH = 512;
/// Clear pixels between atlas pictures, so no copy ever samples a neighbour.
constexpr int RENDER_ATLAS_GAP = 1;
/// Side of the squares in which a still picture is drawn again over sprites: a cell of the level
/// grid, so a cover over a tunnel cell comes back as that one square.
constexpr int RENDER_TILE = 20;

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


SdlRenderer::Sprite SdlRenderer::MakeOwnSprite(SDL_Surface* frame, bool tiled) const {
  Sprite sprite;
  sprite.w = sprite.tex_w = frame->w;
  sprite.h = sprite.tex_h = frame->h;
  sprite.src[0] = SDL_Rect{0, 0, frame->w, frame->h};
  sprite.texture = renderer_ != nullptr ? SDL_CreateTextureFromSurface(renderer_, frame) : nullptr;
  if (sprite.texture == nullptr) return sprite;
  sprite.owns_texture = true;
  // Opaque pictures (the title, the ground layer) copy without blending.
  SDL_SetTextureBlendMode(sprite.texture, HasClearPixels(frame) ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  if (tiled) {
    sprite.tile_cols = (frame->w + RENDER_TILE - 1) / RENDER_TILE;
    sprite.tile_rows = (frame->h + RENDER_TILE - 1) / RENDER_TILE;
    sprite.tile_shown.assign(static_cast<std::size_t>(sprite.tile_cols) * static_cast<std::size_t>(sprite.tile_rows), 0);
    sprite.tile_stamp.assign(sprite.tile_shown.size(), 0);
    for (int y = 0; y < frame->h; ++y) {
      const std::uint32_t* row = Row(frame, y);
      for (int x = 0; x < frame->w; ++x) {
        if ((row[x] >> 24) != 0) {
          sprite.tile_shown[static_cast<std::size_t>((y / RENDER_TILE) * sprite.tile_cols + x / RENDER_TILE)] = 1;
        }
      }
    }
  }
  return sprite;
}

void SdlRenderer::FreeSprite(Sprite& sprite) {
  if (sprite.owns_texture && sprite.texture != nullptr) SDL_DestroyTexture(sprite.texture);
  sprite = Sprite{};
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
    // 0 means no limit (the software renderer).
    if (info.max_texture_height > 0) max_texture_side_ = std::min(info.max_texture_width, info.max_texture_height);
    else max_texture_side_ = 1 << 14;
  }
  targets_ = SDL_RenderTargetSupported(renderer_) == SDL_TRUE;
  // The software renderer blits copies directly and fast; triangles it would rasterise.
  batching_ = std::strcmp(name_, "software") != 0;
  return true;
}

void SdlRenderer::Destroy() {
  FreePictures(true);
  FreeTemplates();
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

void SdlRenderer::FreeTemplates() {
  for (TemplateSprites& t : templates_) {
    for (Sprite& s : t.frames) FreeSprite(s);
  }
  templates_.clear();
  if (atlas_ != nullptr) SDL_DestroyTexture(atlas_);
  atlas_ = nullptr;
  atlas_built_ = false;
  atlas_templates_ = 0;
}

void SdlRenderer::BuildAtlas(const SpriteCanvas& canvas) {
  FreeTemplates();
  atlas_built_ = true;
  atlas_templates_ = canvas.TemplateCount();
  templates_.resize(static_cast<std::size_t>(atlas_templates_));

  // Every small frame with its three turns, and where each goes.
  struct Placed {
    TemplateId tmpl;
    std::size_t frame;
    int turn;
    SDL_Surface* surface;
    SDL_Rect at;
  };
  std::vector<Placed> placed;
  for (TemplateId t = 0; t < atlas_templates_; ++t) {
    const TemplateDesc* desc = canvas.Template(t);
    if (desc == nullptr) continue;
    std::vector<SDL_Surface*> frames = LoadPictureFrames(desc->picture, desc->transparent);
    TemplateSprites& sprites = templates_[static_cast<std::size_t>(t)];
    for (SDL_Surface* frame : frames) {
      if (frame->w > RENDER_ATLAS_MAX_SIDE || frame->h > RENDER_ATLAS_MAX_SIDE) {
        sprites.frames.push_back(MakeOwnSprite(frame, false));
        SDL_FreeSurface(frame);
        continue;
      }
      Sprite sprite;
      sprite.w = frame->w;
      sprite.h = frame->h;
      sprite.turns = true;
      const std::size_t index = sprites.frames.size();
      sprites.frames.push_back(sprite);
      placed.push_back(Placed{t, index, 0, frame, {}});
      for (int q = 1; q <= 3; ++q) placed.push_back(Placed{t, index, q, TurnedCopy(frame, q), {}});
    }
  }
  if (placed.empty()) return;

  // Shelves, left to right and top to bottom.
  int x = 0, y = 0, shelf_h = 0;
  for (Placed& p : placed) {
    const int w = p.surface != nullptr ? p.surface->w : 0;
    const int h = p.surface != nullptr ? p.surface->h : 0;
    if (x + w > RENDER_ATLAS_WIDTH) {
      x = 0;
      y += shelf_h + RENDER_ATLAS_GAP;
      shelf_h = 0;
    }
    p.at = SDL_Rect{x, y, w, h};
    x += w + RENDER_ATLAS_GAP;
    shelf_h = std::max(shelf_h, h);
  }
  const int atlas_h = y + shelf_h;
  SDL_Surface* sheet = atlas_h <= max_texture_side_ && RENDER_ATLAS_WIDTH <= max_texture_side_
                           ? SDL_CreateRGBSurfaceWithFormat(0, RENDER_ATLAS_WIDTH, atlas_h, 32, SDL_PIXELFORMAT_ARGB8888)
                           : nullptr;
  if (sheet != nullptr) {
    SDL_FillRect(sheet, nullptr, 0);
    for (Placed& p : placed) {
      if (p.surface == nullptr) continue;
      SDL_SetSurfaceBlendMode(p.surface, SDL_BLENDMODE_NONE);
      SDL_Rect at = p.at;
      SDL_BlitSurface(p.surface, nullptr, sheet, &at);
    }
    atlas_ = SDL_CreateTextureFromSurface(renderer_, sheet);
    SDL_FreeSurface(sheet);
    if (atlas_ != nullptr) SDL_SetTextureBlendMode(atlas_, SDL_BLENDMODE_BLEND);
  }
  for (Placed& p : placed) {
    Sprite& sprite = templates_[static_cast<std::size_t>(p.tmpl)].frames[p.frame];
    if (atlas_ != nullptr) {
      sprite.texture = atlas_;
      sprite.tex_w = RENDER_ATLAS_WIDTH;
      sprite.tex_h = atlas_h;
      sprite.src[p.turn] = p.at;
    } else if (p.turn == 0 && p.surface != nullptr) {
      // No atlas (a renderer with small textures): a texture of its own, turned when drawn.
      sprite = MakeOwnSprite(p.surface, false);
    }
    if (p.surface != nullptr) SDL_FreeSurface(p.surface);
  }
}

void SdlRenderer::SetBackground(std::span<const std::uint8_t> bytes) {
  background_bytes_ = bytes;
  if (background_ != nullptr) SDL_DestroyTexture(background_);
  background_ = nullptr;
  backdrop_valid_ = false;
  if (renderer_ == nullptr) return;
  std::vector<SDL_Surface*> frames = LoadPictureFrames(bytes, RGB_NONE);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (i == 0) {
      Sprite sprite = MakeOwnSprite(frames[i], false);
      background_ = sprite.texture;
    }
    SDL_FreeSurface(frames[i]);
  }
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
  if (!atlas_built_ || canvas.TemplateCount() != atlas_templates_) BuildAtlas(canvas);
  if (tmpl < 0 || tmpl >= atlas_templates_) return nullptr;
  const TemplateSprites& sprites = templates_[static_cast<std::size_t>(tmpl)];
  if (sprites.frames.empty()) return nullptr;
  const std::size_t count = sprites.frames.size();
  const Sprite& sprite = sprites.frames[frame <= 0 ? 0 : static_cast<std::size_t>(frame) % count];
  return sprite.texture != nullptr ? &sprite : nullptr;
}

SdlRenderer::Sprite* SdlRenderer::PictureSpriteFor(const ObjectPicture& picture) {
  auto found = pictures_.find(picture.serial);
  if (found == pictures_.end()) {
    PictureSprite entry;
    std::vector<SDL_Surface*> frames = LoadPictureFrames(picture.bytes, picture.transparent);
    for (std::size_t i = 0; i < frames.size(); ++i) {
      if (i == 0) entry.sprite = MakeOwnSprite(frames[i], true);
      SDL_FreeSurface(frames[i]);
    }
    found = pictures_.emplace(picture.serial, std::move(entry)).first;
  }
  found->second.last_used = frame_number_;
  return found->second.sprite.texture != nullptr ? &found->second.sprite : nullptr;
}

const SdlRenderer::Sprite* SdlRenderer::SpriteFor(const SpriteCanvas& canvas, const DrawItem& item) {
  if (item.picture != nullptr) return PictureSpriteFor(*item.picture);
  return TemplateSprite(canvas, item.tmpl, item.frame);
}

SDL_Rect SdlRenderer::DrawOne(const SpriteCanvas& canvas, const DrawItem& item) {
  const Sprite* sprite = SpriteFor(canvas, item);
  if (sprite == nullptr) return SDL_Rect{0, 0, 0, 0};
  const int x = static_cast<int>(std::lround(item.x));
  const int y = static_cast<int>(std::lround(item.y));
  const int w = item.width > 0 ? item.width : sprite->w;
  const int h = item.height > 0 ? item.height : sprite->h;
  // The picture at its own size, centred on the object (a 62 by 64 spark in a 64 by 64 object).
  const SDL_Rect dst{x + (w - sprite->w) / 2, y + (h - sprite->h) / 2, sprite->w, sprite->h};
  const int quarter = item.angle == 0.0 ? 0 : QuarterOf(item.angle);
  if (quarter == 0) {
    Emit(*sprite, sprite->src[0], dst, 0.0);
    return dst;
  }
  if (quarter > 0 && sprite->turns) {
    // The turned copy about the same centre; a side turn swaps width and height.
    const bool swap = quarter != 2;
    const SDL_Rect turned{swap ? dst.x + (dst.w - dst.h) / 2 : dst.x, swap ? dst.y + (dst.h - dst.w) / 2 : dst.y,
                          swap ? dst.h : dst.w, swap ? dst.w : dst.h};
    Emit(*sprite, sprite->src[quarter], turned, 0.0);
    return turned;
  }
  Emit(*sprite, sprite->src[0], dst, item.angle);
  // Whatever the angle, the picture stays inside the circle through its corners.
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(dst.w) * dst.w + static_cast<double>(dst.h) * dst.h)));
  return SDL_Rect{dst.x + dst.w / 2 - side / 2 - 1, dst.y + dst.h / 2 - side / 2 - 1, side + 2, side + 2};
}

void SdlRenderer::RedrawOver(const DrawItem& item, const std::vector<SDL_Rect>& rects) {
  Sprite* sprite = PictureSpriteFor(*item.picture);
  if (sprite == nullptr || sprite->tile_cols == 0) return;
  const int x = static_cast<int>(std::lround(item.x));
  const int y = static_cast<int>(std::lround(item.y));
  const int w = item.width > 0 ? item.width : sprite->w;
  const int h = item.height > 0 ? item.height : sprite->h;
  const int ox = x + (w - sprite->w) / 2, oy = y + (h - sprite->h) / 2;
  for (const SDL_Rect& r : rects) {
    // The squares of the picture under r, clipped to the picture.
    const int left = std::max(r.x - ox, 0), top = std::max(r.y - oy, 0);
    const int right = std::min(r.x + r.w - ox, sprite->w), bottom = std::min(r.y + r.h - oy, sprite->h);
    if (left >= right || top >= bottom) continue;
    for (int row = top / RENDER_TILE; row <= (bottom - 1) / RENDER_TILE; ++row) {
      for (int col = left / RENDER_TILE; col <= (right - 1) / RENDER_TILE; ++col) {
        const std::size_t at = static_cast<std::size_t>(row * sprite->tile_cols + col);
        if (sprite->tile_shown[at] == 0 || sprite->tile_stamp[at] == frame_number_) continue;
        sprite->tile_stamp[at] = frame_number_;
        const SDL_Rect src{col * RENDER_TILE, row * RENDER_TILE, std::min(RENDER_TILE, sprite->w - col * RENDER_TILE),
                           std::min(RENDER_TILE, sprite->h - row * RENDER_TILE)};
        Emit(*sprite, src, SDL_Rect{ox + src.x, oy + src.y, src.w, src.h}, 0.0);
      }
    }
  }
}

void SdlRenderer::Emit(const Sprite& sprite, const SDL_Rect& src, const SDL_Rect& dst, double angle) {
  if (!batching_) {
    if (angle == 0.0) {
      SDL_RenderCopy(renderer_, sprite.texture, &src, &dst);
    } else {
      SDL_RenderCopyEx(renderer_, sprite.texture, &src, &dst, angle, nullptr, SDL_FLIP_NONE);
    }
    return;
  }
  if (sprite.texture != batch_texture_) Flush();
  batch_texture_ = sprite.texture;
  // Corners about the centre, turned clockwise (y grows downwards).
  const float cx = static_cast<float>(dst.x) + static_cast<float>(dst.w) / 2;
  const float cy = static_cast<float>(dst.y) + static_cast<float>(dst.h) / 2;
  const float hw = static_cast<float>(dst.w) / 2, hh = static_cast<float>(dst.h) / 2;
  float c = 1.0f, s = 0.0f;
  if (angle != 0.0) {
    const double radians = angle * 3.14159265358979323846 / 180.0;
    c = static_cast<float>(std::cos(radians));
    s = static_cast<float>(std::sin(radians));
  }
  const float u0 = static_cast<float>(src.x) / static_cast<float>(sprite.tex_w);
  const float v0 = static_cast<float>(src.y) / static_cast<float>(sprite.tex_h);
  const float u1 = static_cast<float>(src.x + src.w) / static_cast<float>(sprite.tex_w);
  const float v1 = static_cast<float>(src.y + src.h) / static_cast<float>(sprite.tex_h);
  // Top-left, top-right, bottom-right, bottom-left: two triangles sharing the diagonal 0-2.
  const float corner_x[4] = {-hw, hw, hw, -hw};
  const float corner_y[4] = {-hh, -hh, hh, hh};
  const float corner_u[4] = {u0, u1, u1, u0};
  const float corner_v[4] = {v0, v0, v1, v1};
  const int base = static_cast<int>(batch_vertices_.size());
  for (int i = 0; i < 4; ++i) {
    const float x = cx + corner_x[i] * c - corner_y[i] * s;
    const float y = cy + corner_x[i] * s + corner_y[i] * c;
    batch_vertices_.push_back(SDL_Vertex{SDL_FPoint{x, y}, SDL_Color{255, 255, 255, 255},
                                         SDL_FPoint{corner_u[i], corner_v[i]}});
  }
  for (const int k : {0, 1, 2, 0, 2, 3}) batch_indices_.push_back(base + k);
}

void SdlRenderer::Flush() {
  if (batch_texture_ != nullptr && !batch_indices_.empty()) {
    SDL_RenderGeometry(renderer_, batch_texture_, batch_vertices_.data(), static_cast<int>(batch_vertices_.size()),
                       batch_indices_.data(), static_cast<int>(batch_indices_.size()));
  }
  batch_vertices_.clear();
  batch_indices_.clear();
  batch_texture_ = nullptr;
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

  // Every still object picture goes into the backdrop, wherever it stands in the list.
  bool have_backdrop = targets_ && EnsureTarget(backdrop_, cw, ch);
  if (!have_backdrop) backdrop_valid_ = false;
  still_.assign(items.size(), 0);
  wanted_keys_.clear();
  for (std::size_t i = 0; have_backdrop && i < items.size(); ++i) {
    const DrawItem& item = items[i];
    if (item.picture == nullptr || item.angle != 0.0 || PictureSpriteFor(*item.picture) == nullptr) continue;
    still_[i] = 1;
    wanted_keys_.push_back(BackdropKey{item.id, item.picture->serial, static_cast<int>(std::lround(item.x)),
                                       static_cast<int>(std::lround(item.y)), item.width, item.height});
  }
  if (have_backdrop && (!backdrop_valid_ || wanted_keys_ != backdrop_keys_)) {
    if (SDL_SetRenderTarget(renderer_, backdrop_) == 0) {
      DrawBackground(cw, ch);
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (still_[i] != 0) DrawOne(canvas, items[i]);
      }
      Flush();
      backdrop_keys_.swap(wanted_keys_);
      backdrop_valid_ = true;
      ++backdrop_builds_;
    } else {
      have_backdrop = false;
    }
  }
  if (!have_backdrop) still_.assign(items.size(), 0);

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
      // Bars: black around, and nothing of the canvas spills into them.
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
      SDL_RenderSetViewport(renderer_, &view_rect);
      SDL_RenderSetClipRect(renderer_, &canvas_rect);
    }
    if (!natural && cw > 0 && ch > 0) {
      SDL_RenderSetScale(renderer_, static_cast<float>(view.w) / static_cast<float>(cw),
                         static_cast<float>(view.h) / static_cast<float>(ch));
    }
  }
  if (have_backdrop) {
    SDL_RenderCopy(renderer_, backdrop_, nullptr, &canvas_rect);
  } else {
    DrawBackground(cw, ch);
  }
  sprite_rects_.clear();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (still_[i] == 0) {
      const SDL_Rect covered = DrawOne(canvas, items[i]);
      if (covered.w > 0 && covered.h > 0) sprite_rects_.push_back(covered);
    } else if (!sprite_rects_.empty()) {
      RedrawOver(items[i], sprite_rects_);
    }
  }
  Flush();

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

void SdlRenderer::RemakeTextures() {
  FreePictures(true);
  FreeTemplates();
  for (SDL_Texture** t : {&backdrop_, &scene_}) {
    if (*t != nullptr) SDL_DestroyTexture(*t);
    *t = nullptr;
  }
  backdrop_valid_ = false;
  SetBackground(background_bytes_);
}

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
