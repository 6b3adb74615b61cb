/*
 * Draws the sprite canvas into the window through SDL, with as few texture changes and redraws as
 * it can. DrawCanvas asks plan_ what to draw; the plan calls back through Pictures, which finds
 * each item's sprite and records it in item_sprites_ under the item's index. Still items are
 * painted once into backdrop_, and the remaining steps go over it each frame. DrawOne and DrawPart
 * hand their rectangles to Emit, which gathers them per texture until Flush. Template pictures
 * share an atlas; object pictures have their own textures, dropped once a frame passes without
 * them. Textures are always freed before the renderer.
 */
#include "platform/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL_image.h>

#include "platform/assets/front_assets.h"

namespace {

constexpr std::uint32_t RENDER_RGB_MASK = 0x00FFFFFFu;
/// Template pictures up to this size go into the atlas with their quarter turns.
constexpr int RENDER_ATLAS_MAX_SIDE = 128;
/// Width of the atlas, pixels; it grows downwards shelf by shelf.
constexpr int RENDER_ATLAS_WIDTH = 512;
/// Clear pixels between atlas pictures, so no copy ever samples a neighbour.
constexpr int RENDER_ATLAS_GAP = 1;

// Steps by pitch, in bytes, because a surface's rows may be longer than its width.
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
    // In a picture 3 wide and 2 high, the top-left pixel (0, 0) goes to (1, 0), the top right, for
    // one quarter, to (2, 1) for two, and to (0, 2), the bottom left, for three.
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

// Gives a new surface and leaves the argument to its owner, so the caller frees both.
SDL_Surface* ToArgb(SDL_Surface* surface) {
  if (surface == nullptr) return nullptr;
  return SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
}

}  // namespace

// Decodes a picture file in memory to ARGB surfaces with the key colour cleared; the caller must
// free each of them. Empty or undecodable bytes give an empty list. An animation that fails
// partway keeps the frames before the failure.
std::vector<SDL_Surface*> LoadPictureFrames(std::span<const std::uint8_t> bytes, Rgb transparent) {
  std::vector<SDL_Surface*> frames;
  // SDL takes the length as an int, so anything longer is refused before the cast.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return frames;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) return frames;
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "GIF8", 4) == 0) {
    // The 1 has SDL_image close `rw` itself, on failure too, so it is not closed here.
    IMG_Animation* animation = IMG_LoadAnimation_RW(rw, 1);
    if (animation == nullptr) return frames;
    for (int i = 0; i < animation->count; ++i) {
      // The animation owns its frames and frees them below, so each is copied out first.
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


class SdlRenderer::Pictures final : public FramePictures {
 public:
  Pictures(SdlRenderer& renderer, const SpriteCanvas& canvas) : renderer_(renderer), canvas_(canvas) {
    // Every Plan call needs a fresh Pictures, since this clearing is what keeps the list in step
    // with the items.
    renderer_.item_sprites_.clear();
  }
  const FramePicture* PictureOf(const DrawItem& item) override {
    // The plan asks in the list's order: the sprite of item i is item_sprites_[i].
    const Sprite* sprite = renderer_.SpriteFor(canvas_, item);
    // A null is recorded too. Skipping it would shift each later item onto its neighbour's sprite.
    renderer_.item_sprites_.push_back(sprite);
    return sprite != nullptr ? &sprite->shape : nullptr;
  }

 private:
  SdlRenderer& renderer_;
  const SpriteCanvas& canvas_;
};

// Makes a sprite with a texture of its own from one frame, which stays the caller's to free. If
// the texture cannot be made, the sprite still has its size but a null texture, which the lookups
// treat as no picture.
SdlRenderer::Sprite SdlRenderer::MakeOwnSprite(SDL_Surface* frame, bool tiled) const {
  Sprite sprite;
  sprite.shape.width = sprite.tex_w = frame->w;
  sprite.shape.height = sprite.tex_h = frame->h;
  sprite.src[0] = SDL_Rect{0, 0, frame->w, frame->h};
  sprite.texture = renderer_ != nullptr ? SDL_CreateTextureFromSurface(renderer_, frame) : nullptr;
  if (sprite.texture == nullptr) return sprite;
  sprite.owns_texture = true;
  // Opaque pictures (the title, the ground layer) copy without blending.
  SDL_SetTextureBlendMode(sprite.texture, HasClearPixels(frame) ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  // The pitch is in bytes and a pixel has four, so a pitch of 256 is passed as 64 pixels.
  if (tiled) sprite.shape.shown_tiles = ShownTiles(Row(frame, 0), frame->w, frame->h, frame->pitch / 4);
  return sprite;
}

void SdlRenderer::FreeSprite(Sprite& sprite) {
  // Atlas sprites only borrow their texture. Destroying it through one of them would take it from
  // all the others.
  if (sprite.owns_texture && sprite.texture != nullptr) SDL_DestroyTexture(sprite.texture);
  sprite = Sprite{};
}

SdlRenderer::~SdlRenderer() { Close(); }

// Tries an accelerated renderer with vsync first, unless told not to, and falls back to software.
// It starts with Close, so it can be called again, for another window too; the background must
// then be set anew, because Close destroys its texture.
bool SdlRenderer::Create(SDL_Window* window, bool software_only) {
  Close();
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

void SdlRenderer::Close() {
  FreePictures(true);
  FreeTemplates();
  for (SDL_Texture** t : {&background_, &backdrop_, &scene_}) {
    if (*t != nullptr) SDL_DestroyTexture(*t);
    *t = nullptr;
  }
  // The plan must forget the backdrop along with its texture, or a later renderer would be taken
  // to hold a painted one.
  plan_.InvalidateBackdrop();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  name_ = "";
}

void SdlRenderer::FreeTemplates() {
  for (TemplateSprites& t : templates_) {
    for (Sprite& s : t.frames) FreeSprite(s);
  }
  // The sprites go before the atlas they point into. With atlas_built_ false, the next template
  // lookup builds everything again.
  templates_.clear();
  if (atlas_ != nullptr) SDL_DestroyTexture(atlas_);
  atlas_ = nullptr;
  atlas_built_ = false;
  atlas_templates_ = 0;
}

// Decodes every template, makes turned copies of the small frames, packs them on shelves and
// uploads them as one texture. It replaces the sprites, so pointers from TemplateSprite before
// this call are dead afterwards.
void SdlRenderer::BuildAtlas(const SpriteCanvas& canvas) {
  FreeTemplates();
  // Set before any work, so that a canvas with no usable pictures is not decoded again at every
  // lookup.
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
        // A large frame keeps its place in the frame list but gets its own texture and no turned
        // copies, so DrawOne turns it by angle.
        sprites.frames.push_back(MakeOwnSprite(frame, false));
        SDL_FreeSurface(frame);
        continue;
      }
      Sprite sprite;
      sprite.shape.width = frame->w;
      sprite.shape.height = frame->h;
      sprite.turns = true;
      // An index and not a pointer is kept, since the frames vector may move as it grows.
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
    // A frame 100 by 60 with its turns takes widths 100, 60, 100, 60 at x 0, 101, 162 and 263. A
    // second such frame fits at 324 and 425, but its third copy would reach 586, so it starts a
    // new shelf at y 101. No copy is wider than 128, so each fits on an empty shelf.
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
  // A sheet larger than the renderer can take is not made at all; atlas_ then stays null and the
  // last loop uses single textures.
  SDL_Surface* sheet = atlas_h <= max_texture_side_ && RENDER_ATLAS_WIDTH <= max_texture_side_
                           ? SDL_CreateRGBSurfaceWithFormat(0, RENDER_ATLAS_WIDTH, atlas_h, 32, SDL_PIXELFORMAT_ARGB8888)
                           : nullptr;
  if (sheet != nullptr) {
    SDL_FillRect(sheet, nullptr, 0);
    for (Placed& p : placed) {
      if (p.surface == nullptr) continue;
      // Without this the blit would blend the pixels into the clear sheet instead of copying their
      // alpha as it is.
      SDL_SetSurfaceBlendMode(p.surface, SDL_BLENDMODE_NONE);
      // SDL_BlitSurface writes the clipped rectangle back, so it gets a copy and p.at stays whole
      // for the last loop.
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
      // The four entries of one frame each fill their own slot, so src[q] is the frame turned by q
      // quarters.
      sprite.src[p.turn] = p.at;
    } else if (p.turn == 0 && p.surface != nullptr) {
      // No atlas (a renderer with small textures): a texture of its own, turned when drawn.
      sprite = MakeOwnSprite(p.surface, false);
    }
    // The surfaces are freed only here, after both the sheet and the single textures have been
    // made from them.
    if (p.surface != nullptr) SDL_FreeSurface(p.surface);
  }
}

// Keeps the span and not a copy, because RemakeTextures decodes it again; the bytes must outlive
// this renderer's use of them. Without a renderer only the span is stored. Bytes that do not
// decode leave no texture, and the plain colour is drawn.
void SdlRenderer::SetBackground(std::span<const std::uint8_t> bytes) {
  background_bytes_ = bytes;
  if (background_ != nullptr) SDL_DestroyTexture(background_);
  background_ = nullptr;
  // The backdrop has the old background painted into it and must be drawn again.
  plan_.InvalidateBackdrop();
  if (renderer_ == nullptr) return;
  std::vector<SDL_Surface*> frames = LoadPictureFrames(bytes, RGB_NONE);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (i == 0) {
      Sprite sprite = MakeOwnSprite(frames[i], false);
      // The texture passes from the temporary sprite to background_, which this class destroys
      // itself. Later frames of an animation are only freed.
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
    // While a target is set SDL reports the target's size as the output size, so it is taken off
    // for the question and put back.
    if (target != nullptr) SDL_SetRenderTarget(renderer_, nullptr);
    SDL_GetRendererOutputSize(renderer_, &output_w, &output_h);
    if (target != nullptr) SDL_SetRenderTarget(renderer_, target);
  }
  return FitCanvasView(canvas_w, canvas_h, window_w, window_h, output_w, output_h);
}

const SdlRenderer::Sprite* SdlRenderer::TemplateSprite(const SpriteCanvas& canvas, TemplateId tmpl,
                                                        int frame) {
  // The atlas is built at the first lookup and again when the number of templates changes.
  if (!atlas_built_ || canvas.TemplateCount() != atlas_templates_) BuildAtlas(canvas);
  if (tmpl < 0 || tmpl >= atlas_templates_) return nullptr;
  const TemplateSprites& sprites = templates_[static_cast<std::size_t>(tmpl)];
  if (sprites.frames.empty()) return nullptr;
  const std::size_t count = sprites.frames.size();
  // Frame numbers wrap round: with 4 frames, frame 6 shows frame 2. Zero and negative numbers show
  // the first.
  const Sprite& sprite = sprites.frames[frame <= 0 ? 0 : static_cast<std::size_t>(frame) % count];
  return sprite.texture != nullptr ? &sprite : nullptr;
}

// Finds an object picture by its serial, decoding it at first sight, so changed bytes need a new
// serial to be seen. Only the first frame is used.
SdlRenderer::Sprite* SdlRenderer::PictureSpriteFor(const ObjectPicture& picture) {
  auto found = pictures_.find(picture.serial);
  if (found == pictures_.end()) {
    PictureSprite entry;
    std::vector<SDL_Surface*> frames = LoadPictureFrames(picture.bytes, picture.transparent);
    for (std::size_t i = 0; i < frames.size(); ++i) {
      if (i == 0) entry.sprite = MakeOwnSprite(frames[i], true);
      SDL_FreeSurface(frames[i]);
    }
    // An entry is stored even if decoding failed, so a bad picture is not decoded again each frame
    // while it is in use.
    found = pictures_.emplace(picture.serial, std::move(entry)).first;
  }
  // This mark keeps the entry through the FreePictures call at the end of the frame.
  found->second.last_used = frame_number_;
  return found->second.sprite.texture != nullptr ? &found->second.sprite : nullptr;
}

const SdlRenderer::Sprite* SdlRenderer::SpriteFor(const SpriteCanvas& canvas, const DrawItem& item) {
  if (item.picture != nullptr) return PictureSpriteFor(*item.picture);
  return TemplateSprite(canvas, item.tmpl, item.frame);
}

void SdlRenderer::DrawOne(int i, double angle) {
  // The sprite is used without a null test, so the plan must only name items for which PictureOf
  // gave a picture.
  const Sprite* sprite = item_sprites_[static_cast<std::size_t>(i)];
  const PlannedItem& planned = plan_.Items()[static_cast<std::size_t>(i)];
  const SDL_Rect dst{planned.x, planned.y, sprite->shape.width, sprite->shape.height};
  // An angle of 0 overrides the planned turn, which is how still items are drawn upright.
  const int quarter = angle == 0.0 ? 0 : planned.quarter;
  if (quarter == 0) {
    Emit(*sprite, sprite->src[0], dst, 0.0);
  } else if (quarter > 0 && sprite->turns) {
    // The turned copy about the same centre; a side turn swaps width and height.
    const bool swap = quarter != 2;
    // For an item 40 by 20 at (100, 100), a side turn gives 20 by 40 at (110, 90); both have their
    // centre at (120, 110).
    const SDL_Rect turned{swap ? dst.x + (dst.w - dst.h) / 2 : dst.x, swap ? dst.y + (dst.h - dst.w) / 2 : dst.y,
                          swap ? dst.h : dst.w, swap ? dst.w : dst.h};
    Emit(*sprite, sprite->src[quarter], turned, 0.0);
  } else {
    // Other angles come here, and so do quarter turns of sprites that have no turned copies.
    Emit(*sprite, sprite->src[0], dst, angle);
  }
}

// Copies a piece of an item to the same offset on the canvas, pixel for pixel. It reads the
// upright picture only and ignores the item's angle.
void SdlRenderer::DrawPart(const FrameStep& step) {
  const Sprite* sprite = item_sprites_[static_cast<std::size_t>(step.item)];
  const PlannedItem& planned = plan_.Items()[static_cast<std::size_t>(step.item)];
  // src[0] is the sprite's place in the atlas, so the part's offset is added to it.
  const SDL_Rect src{sprite->src[0].x + step.part.x, sprite->src[0].y + step.part.y, step.part.w, step.part.h};
  Emit(*sprite, src, SDL_Rect{planned.x + step.part.x, planned.y + step.part.y, step.part.w, step.part.h}, 0.0);
}

void SdlRenderer::Emit(const Sprite& sprite, const SDL_Rect& src, const SDL_Rect& dst, double angle) {
  // Without batching each copy is drawn at once, so Flush finds nothing to do.
  if (!batching_) {
    if (angle == 0.0) {
      SDL_RenderCopy(renderer_, sprite.texture, &src, &dst);
    } else {
      SDL_RenderCopyEx(renderer_, sprite.texture, &src, &dst, angle, nullptr, SDL_FLIP_NONE);
    }
    return;
  }
  // The batch holds one texture at a time. Drawing it before the change keeps the items in their
  // order, so later ones still cover earlier ones.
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
  // Texture coordinates run from 0 to 1 over the whole texture: a picture 64 wide at x 128 in the
  // atlas of 512 spans 0.25 to 0.375.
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
    // At 90 degrees c is 0 and s is 1, so the top-left corner (-hw, -hh) lands at (hh, -hw), the
    // top right. Vertices are white so that the texture keeps its own colours.
    const float x = cx + corner_x[i] * c - corner_y[i] * s;
    const float y = cy + corner_x[i] * s + corner_y[i] * c;
    batch_vertices_.push_back(SDL_Vertex{SDL_FPoint{x, y}, SDL_Color{255, 255, 255, 255},
                                         SDL_FPoint{corner_u[i], corner_v[i]}});
  }
  // The second quad of a batch has base 4 and adds 4, 5, 6 and 4, 6, 7.
  for (const int k : {0, 1, 2, 0, 2, 3}) batch_indices_.push_back(base + k);
}

// Draws what Emit has gathered. It must run before the render target changes or anything else is
// drawn, or the sprites would land on the wrong target or in the wrong order.
void SdlRenderer::Flush() {
  if (batch_texture_ != nullptr && !batch_indices_.empty()) {
    SDL_RenderGeometry(renderer_, batch_texture_, batch_vertices_.data(), static_cast<int>(batch_vertices_.size()),
                       batch_indices_.data(), static_cast<int>(batch_indices_.size()));
  }
  batch_vertices_.clear();
  batch_indices_.clear();
  // Forgetting the texture makes sure a later Emit does not compare with one that has since been
  // freed.
  batch_texture_ = nullptr;
}

void SdlRenderer::DrawBackground(int canvas_w, int canvas_h) {
  const SDL_Rect all{0, 0, canvas_w, canvas_h};
  if (background_ != nullptr) {
    SDL_RenderCopy(renderer_, background_, nullptr, &all);
    return;
  }
  // The draw blend mode is shared by all users of the renderer, so it is set here and not assumed.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, (FRONT_BACKGROUND_GREEN >> 16) & 0xFF, (FRONT_BACKGROUND_GREEN >> 8) & 0xFF,
                         FRONT_BACKGROUND_GREEN & 0xFF, 255);
  SDL_RenderFillRect(renderer_, &all);
}

// Makes sure `target` is a render texture of the canvas's size, keeping one that already fits. On
// false `target` is null and the caller has to draw without it.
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
  // The canvas replaces what lies under it, so a target is copied without blending.
  SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
  // A new texture has nothing painted in it yet. The address tells which member was passed; scene_
  // is filled anew in each frame that uses it and needs no such note.
  if (&target == &backdrop_) plan_.InvalidateBackdrop();
  return true;
}

void SdlRenderer::DrawCanvas(const SpriteCanvas& canvas, const CanvasView& view) {
  if (renderer_ == nullptr) return;
  // Counted up before any lookup, so that every picture used below carries this frame's number.
  ++frame_number_;
  const int cw = view.canvas_w, ch = view.canvas_h;
  const std::vector<DrawItem> items = canvas.DrawList();
  Pictures pictures(*this, canvas);
  FrameMode mode;
  mode.field_w = cw;
  mode.field_h = ch;
  // This comes before Plan, so that a texture made just now is already known to need painting.
  mode.backdrop = targets_ && EnsureTarget(backdrop_, cw, ch);
  plan_.Plan(items, pictures, mode);
  if (plan_.BackdropChanged()) {
    if (SDL_SetRenderTarget(renderer_, backdrop_) == 0) {
      DrawBackground(cw, ch);
      for (const int i : plan_.Stills()) DrawOne(i, 0.0);
      // The stills must be drawn out while backdrop_ is still the target.
      Flush();
      ++backdrop_builds_;
    } else {
      // Without it every item is drawn over the background, frame after frame, until it works.
      plan_.InvalidateBackdrop();
      mode.backdrop = false;
      // The first plan left the stills out of its steps, so the frame is planned once more without
      // a backdrop. The new Pictures empties item_sprites_, which would otherwise hold each item
      // twice.
      Pictures again(*this, canvas);
      plan_.Plan(items, again, mode);
    }
  }

  // At 1:1 the canvas goes straight into the window; scaled, it is composed first and then copied
  // with smoothing, so that sprites keep their exact pixels and the bars stay clean.
  const bool natural = IsNaturalSize(view);
  // The tests run left to right, so the target is switched only when scene_ is ready. If any part
  // fails, the canvas is drawn directly into the window.
  const bool via_scene = !natural && targets_ && EnsureTarget(scene_, cw, ch) &&
                         SDL_SetRenderTarget(renderer_, scene_) == 0;
  const SDL_Rect canvas_rect{0, 0, cw, ch};
  const SDL_Rect view_rect{view.x, view.y, view.w, view.h};
  if (!via_scene) {
    // The target may still be backdrop_ from the painting above, so it is taken off even in the
    // plain case.
    SDL_SetRenderTarget(renderer_, nullptr);
    if (view.x != 0 || view.y != 0 || view.w != view.output_w || view.h != view.output_h) {
      // Bars: black around, and nothing of the canvas spills into them.
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
      SDL_RenderSetViewport(renderer_, &view_rect);
      SDL_RenderSetClipRect(renderer_, &canvas_rect);
    }
    if (!natural && cw > 0 && ch > 0) {
      // Scaled drawing without scene_: the renderer stretches each copy, by 2 when a canvas 640
      // wide has a view of 1280.
      SDL_RenderSetScale(renderer_, static_cast<float>(view.w) / static_cast<float>(cw),
                         static_cast<float>(view.h) / static_cast<float>(ch));
    }
  }
  if (mode.backdrop) {
    SDL_RenderCopy(renderer_, backdrop_, nullptr, &canvas_rect);
  } else {
    DrawBackground(cw, ch);
  }
  for (const FrameStep& step : plan_.Steps()) {
    if (step.whole) {
      DrawOne(step.item, items[static_cast<std::size_t>(step.item)].angle);
    } else {
      DrawPart(step);
    }
  }
  // The last batch must go out before the target, scale and viewport are changed below.
  Flush();

  if (via_scene) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetTextureScaleMode(scene_, SDL_ScaleModeLinear);
    SDL_RenderCopy(renderer_, scene_, nullptr, &view_rect);
  } else {
    // Whatever is painted after the canvas works in output pixels over the whole window, so the
    // settings made above are undone.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderSetScale(renderer_, 1.0f, 1.0f);
    SDL_RenderSetViewport(renderer_, nullptr);
  }
  // Comes last, since item_sprites_ points at these sprites until the drawing is done.
  FreePictures(false);
}

void SdlRenderer::Present() {
  if (renderer_ != nullptr) SDL_RenderPresent(renderer_);
}

// For when the targets lose their contents but the textures live on. Only the backdrop is carried
// from frame to frame, so marking it is enough.
void SdlRenderer::InvalidateTargets() { plan_.InvalidateBackdrop(); }

// Drops every texture while keeping the renderer. Templates and object pictures are decoded again
// when next looked up; the background is loaded at once from the span SetBackground kept, which
// also destroys its old texture.
void SdlRenderer::RemakeTextures() {
  FreePictures(true);
  FreeTemplates();
  for (SDL_Texture** t : {&backdrop_, &scene_}) {
    if (*t != nullptr) SDL_DestroyTexture(*t);
    *t = nullptr;
  }
  plan_.InvalidateBackdrop();
  SetBackground(background_bytes_);
}

// Frees all object pictures, or only those not used in the current frame. One that returns later
// is decoded anew.
void SdlRenderer::FreePictures(bool all) {
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    if (all || it->second.last_used != frame_number_) {
      FreeSprite(it->second.sprite);
      // Erasing gives the next position, so the loop steps on only when it keeps an entry.
      it = pictures_.erase(it);
    } else {
      ++it;
    }
  }
}
