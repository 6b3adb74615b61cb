#pragma once
// Draws the canvas into the window: the background picture, then the objects by layer with their
// transparent colour left out, turned and on their animation frame. Textures are made once per
// template and once per object picture, and freed when a picture is no longer shown. The pictures
// at the bottom that never move (the terrain layers) are composed once into a backdrop, so a frame
// of a level costs one opaque copy plus the sprites and the cover layer.

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "platform/canvas/sprite_canvas.h"
#include "platform/sdl/letterbox.h"

/// Plain green shown where the background picture is missing (0xRRGGBB).
inline constexpr Rgb RENDER_BACKGROUND_GREEN = 0x4FCC57;

class SdlRenderer {
 public:
  SdlRenderer() = default;
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  /// Makes the renderer of `window`: accelerated with vsync when there is one (unless
  /// `software_only`), else the software one. False when neither can be made.
  bool Create(SDL_Window* window, bool software_only);
  void Destroy();
  SDL_Renderer* Get() const { return renderer_; }
  /// Whether presenting waits for the display; without it the caller paces frames itself.
  bool HasVsync() const { return vsync_; }
  /// The SDL render driver in use ("opengl", "software", ...), empty before Create.
  const char* Name() const { return name_; }

  /// The canvas's background picture (JPEG, BMP, PNG bytes); plain green when empty or unreadable.
  void SetBackground(std::span<const std::uint8_t> bytes);
  /// Where a canvas of canvas_w by canvas_h stands in the window now.
  CanvasView View(int canvas_w, int canvas_h) const;

  /// Draws the canvas into its place in the window, bars black. Does not present.
  void DrawCanvas(const SpriteCanvas& canvas, const CanvasView& view);
  void Present();
  /// The render targets lost their contents (some drivers do that on a display change).
  void InvalidateTargets();

  /// For tests and the benchmark: textures of object pictures held, and backdrop compositions.
  std::size_t PictureTexturesHeld() const { return pictures_.size(); }
  int BackdropBuilds() const { return backdrop_builds_; }

 private:
  struct Sprite {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    /// The picture turned clockwise by 90, 180 and 270 degrees: walking mice face one of the four
    /// directions, and a turned copy costs far less than a rotation per frame (software renderer).
    SDL_Texture* turned[3] = {nullptr, nullptr, nullptr};
    /// A large picture is drawn by the parts of it that show anything: the cover layer is mostly
    /// clear, and blending only its covered tiles costs a fraction of blending the whole picture.
    /// The tiles are rectangles of the one texture, so a renderer that batches draws of one
    /// texture sends them together.
    std::vector<SDL_Rect> tiles;
    bool tiled = false;
  };
  struct TemplateSprites {
    bool loaded = false;
    std::vector<Sprite> frames;  ///< empty when the picture does not read
  };
  struct PictureSprite {
    Sprite sprite;
    std::uint64_t last_used = 0;  ///< frame number of the last frame that showed it
  };
  /// What a backdrop was made of: the item's identity and place.
  struct BackdropKey {
    ObjectId id = 0;
    std::uint64_t serial = 0;
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const BackdropKey&) const = default;
  };

  enum class Extras { kNone, kTurned, kTiles };
  /// Turns frames into textures, freeing the frames; with the quarter turns (sprites) or the
  /// tiles (large object pictures).
  std::vector<Sprite> MakeSprites(std::vector<SDL_Surface*> frames, Extras extras) const;
  static void MakeTiles(SDL_Surface* frame, Sprite& sprite);
  static void FreeSprite(Sprite& sprite);
  const Sprite* TemplateSprite(const SpriteCanvas& canvas, TemplateId tmpl, int frame);
  const Sprite* PictureSpriteFor(const ObjectPicture& picture);
  const Sprite* SpriteFor(const SpriteCanvas& canvas, const DrawItem& item);
  void DrawOne(const SpriteCanvas& canvas, const DrawItem& item);
  void DrawBackground(int canvas_w, int canvas_h);
  /// Makes sure `target` is a canvas_w by canvas_h target texture; false when targets fail.
  bool EnsureTarget(SDL_Texture*& target, int canvas_w, int canvas_h);
  void FreePictures(bool all);

  SDL_Renderer* renderer_ = nullptr;
  bool vsync_ = false;
  const char* name_ = "";
  bool targets_ = false;
  SDL_Texture* background_ = nullptr;
  SDL_Texture* backdrop_ = nullptr;  ///< background plus the still pictures at the bottom
  SDL_Texture* scene_ = nullptr;     ///< the whole canvas, when it is scaled into the window
  bool backdrop_valid_ = false;
  int backdrop_builds_ = 0;
  std::vector<BackdropKey> backdrop_keys_;
  std::vector<BackdropKey> wanted_keys_;
  std::vector<TemplateSprites> templates_;
  std::unordered_map<std::uint64_t, PictureSprite> pictures_;
  std::uint64_t frame_number_ = 0;
};

/// Reads picture bytes (BMP, GIF, JPEG, PNG) into 32-bit ARGB surfaces, one per animation frame,
/// with `transparent` (0xRRGGBB, or RGB_NONE) made fully transparent. Empty when they do not read.
/// The caller frees the surfaces.
std::vector<SDL_Surface*> LoadPictureFrames(std::span<const std::uint8_t> bytes, Rgb transparent);
