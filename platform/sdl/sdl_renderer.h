#pragma once
// Draws the canvas into the window: the background picture, then the objects by layer with their
// transparent colour left out, turned and on their animation frame. What to draw comes from the
// frame plan (platform/canvas/frame_plan.h): the backdrop of the still pictures, the sprites over it,
// and the squares of covers drawn again over the sprites under them. This file carries it out.
//
// What keeps a frame cheap here:
// - every template picture, each frame and each quarter turn of it, sits in one atlas texture, so
//   the sprites of a frame are copies from one texture, which a GPU renderer sends as one batch;
//   walking mice face one of four directions and need no rotation per frame;
// - object pictures (the terrain layers) become textures once, freed when no longer shown;
// - the backdrop is a target texture composed only when the plan says so: a frame is one opaque
//   copy of it, the sprites, and a few squares of the covers.

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "platform/canvas/frame_plan.h"
#include "platform/canvas/sprite_canvas.h"
#include "platform/overlay/letterbox.h"


class SdlRenderer {
 public:
  SdlRenderer() = default;
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  /// Makes the renderer of `window`: accelerated with vsync when there is one (unless
  /// `software_only`), else the software one. False when neither can be made.
  bool Create(SDL_Window* window, bool software_only);
  /// Frees every texture and the renderer (before the window goes); Create may follow.
  void Close();
  SDL_Renderer* Get() const { return renderer_; }
  /// Whether presenting waits for the display (as the driver claims it).
  bool HasVsync() const { return vsync_; }
  /// Sends copies as batched triangles (the default but on the software renderer); for tests.
  void SetBatching(bool batching) { batching_ = batching; }
  /// The SDL render driver in use ("opengl", "software", ...), empty before Create.
  const char* Name() const { return name_; }

  /// The canvas's background picture (JPEG, BMP, PNG bytes; built in, so they outlive the
  /// renderer); plain green when empty or unreadable.
  void SetBackground(std::span<const std::uint8_t> bytes);
  /// Where a canvas of canvas_w by canvas_h stands in the window now.
  CanvasView View(int canvas_w, int canvas_h) const;

  /// Draws the canvas into its place in the window, bars black. Does not present.
  void DrawCanvas(const SpriteCanvas& canvas, const CanvasView& view);
  void Present();
  /// The render targets lost their contents (some drivers do that on a display change).
  void InvalidateTargets();
  /// Every texture was lost (a reset graphics device): make them all again as needed.
  void RemakeTextures();

  /// For tests and the benchmark: textures of object pictures held, and backdrop compositions.
  std::size_t PictureTexturesHeld() const { return pictures_.size(); }
  int BackdropBuilds() const { return backdrop_builds_; }

 private:
  /// One frame of a picture: where it is in its texture, and its quarter turns if it has them.
  struct Sprite {
    SDL_Texture* texture = nullptr;
    bool owns_texture = false;  ///< false for sprites in the atlas
    int tex_w = 1, tex_h = 1;   ///< size of the texture, for texture coordinates
    FramePicture shape;         ///< its size and, for object pictures, the squares that show
    SDL_Rect src[4]{};          ///< as drawn, then turned clockwise by 90, 180 and 270 degrees
    bool turns = false;
  };
  struct TemplateSprites {
    std::vector<Sprite> frames;  ///< empty when the picture does not read
  };
  struct PictureSprite {
    Sprite sprite;
    std::uint64_t last_used = 0;  ///< number of the last frame that showed it
  };
  /// The plan's view of the pictures held here.
  class Pictures;

  /// Reads every template's picture into the atlas (large ones get textures of their own).
  void BuildAtlas(const SpriteCanvas& canvas);
  /// A texture of its own for one frame; with its tile map for an object picture.
  Sprite MakeOwnSprite(SDL_Surface* frame, bool tiled) const;
  static void FreeSprite(Sprite& sprite);
  const Sprite* TemplateSprite(const SpriteCanvas& canvas, TemplateId tmpl, int frame);
  Sprite* PictureSpriteFor(const ObjectPicture& picture);
  const Sprite* SpriteFor(const SpriteCanvas& canvas, const DrawItem& item);
  /// Draws item `i` of the frame whole, at its planned place, turned by `angle`.
  void DrawOne(int i, double angle);
  /// Draws the block `step.part` of a still picture at its place.
  void DrawPart(const FrameStep& step);
  /// Draws `src` of the sprite's texture at `dst` turned by `angle` clockwise degrees about its
  /// centre: at once on the software renderer (a blit), else into the batch.
  void Emit(const Sprite& sprite, const SDL_Rect& src, const SDL_Rect& dst, double angle);
  /// Sends the batched quads, all of one texture, as one draw.
  void Flush();
  void DrawBackground(int canvas_w, int canvas_h);
  /// Makes sure `target` is a canvas_w by canvas_h target texture; false when targets fail.
  bool EnsureTarget(SDL_Texture*& target, int canvas_w, int canvas_h);
  void FreeTemplates();
  void FreePictures(bool all);

  SDL_Renderer* renderer_ = nullptr;
  bool vsync_ = false;
  bool targets_ = false;
  const char* name_ = "";
  int max_texture_side_ = 2048;
  SDL_Texture* background_ = nullptr;
  std::span<const std::uint8_t> background_bytes_;  ///< built-in bytes, kept to remake the texture
  SDL_Texture* backdrop_ = nullptr;  ///< background plus the still pictures at the bottom
  SDL_Texture* scene_ = nullptr;     ///< the whole canvas, when it is scaled into the window
  SDL_Texture* atlas_ = nullptr;     ///< every template frame and its quarter turns
  bool atlas_built_ = false;
  int atlas_templates_ = 0;          ///< templates the atlas was built for
  int backdrop_builds_ = 0;
  FramePlan plan_;
  std::vector<const Sprite*> item_sprites_;  ///< per item of the frame: its sprite, or null
  std::vector<TemplateSprites> templates_;
  std::unordered_map<std::uint64_t, PictureSprite> pictures_;
  std::uint64_t frame_number_ = 0;
  /// A GPU renderer (and a CPU one standing in for it) pays per draw call, not per quad: the
  /// quads of consecutive copies from one texture go out together.
  bool batching_ = false;
  SDL_Texture* batch_texture_ = nullptr;
  std::vector<SDL_Vertex> batch_vertices_;
  std::vector<int> batch_indices_;
};

/// Reads picture bytes (BMP, GIF, JPEG, PNG) into 32-bit ARGB surfaces, one per animation frame,
/// with `transparent` (0xRRGGBB, or RGB_NONE) made fully transparent. Empty when they do not read.
/// The caller frees the surfaces.
std::vector<SDL_Surface*> LoadPictureFrames(std::span<const std::uint8_t> bytes, Rgb transparent);
