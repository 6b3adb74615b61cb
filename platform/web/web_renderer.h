#pragma once
// Draws the canvas into the page: the background picture, then the objects by layer with their
// transparent colour left out, turned and on their animation frame. Pictures are read here once
// (ReadPictureFrames) and kept by the page; the page composes the field 1:1 and scales it into the
// letterboxed place. The still pictures (the ground, the walls and the tunnel covers: object
// pictures, not turned) go once into a backdrop with the background, made again only when they
// change; a frame starts from it, draws the sprites, and draws a cover again only over the sprites
// under it.

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/canvas/sprite_canvas.h"
#include "platform/ui/letterbox.h"

class WebRenderer {
 public:
  /// Draws every visible object of `canvas` and shows the field at `view` (device pixels).
  void Draw(const SpriteCanvas& canvas, const CanvasView& view);
  /// The background arrived, or the page lost its pictures: compose the backdrop again.
  void InvalidateBackdrop() { backdrop_valid_ = false; }

 private:
  /// A picture the page holds: its number there and its size, pixels (0 when it does not read).
  struct Held {
    int id = 0;
    int width = 0, height = 0;
    std::uint64_t last_frame = 0;  ///< object pictures: the last frame that showed it
  };
  /// The page's picture of template `tmpl`'s frame `frame`, read on first use.
  const Held* TemplateFrame(const SpriteCanvas& canvas, TemplateId tmpl, int frame);
  const Held* ObjectPicture(const ::ObjectPicture& picture);
  /// Hands `frames` to the page; one Held per frame.
  std::vector<Held> Upload(std::span<const std::uint8_t> bytes, Rgb transparent);
  /// Lets the page drop object pictures the last frame did not show.
  void FreeUnused();

  /// What a backdrop was made of: each still picture's identity and place.
  struct BackdropKey {
    std::uint64_t serial = 0;
    int x = 0, y = 0;
    bool operator==(const BackdropKey&) const = default;
  };

  /// A rectangle of the field, pixels.
  struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
  };
  /// What a sprite of w by h at (x, y), turned by `angle` degrees, may cover.
  static Rect Covered(int x, int y, int w, int h, double angle);

  /// The picture `item` shows (null when it does not read) and its top-left, field pixels: the
  /// picture at its own size, centred on the object (a 62 by 64 spark in a 64 by 64 object).
  const Held* Place(const SpriteCanvas& canvas, const DrawItem& item, int& x, int& y);

  int next_id_ = 1;
  bool backdrop_valid_ = false;
  std::vector<BackdropKey> backdrop_keys_;
  std::vector<BackdropKey> wanted_keys_;
  std::vector<std::uint8_t> still_;  ///< per item of the frame: in the backdrop
  std::vector<Rect> sprite_rects_;   ///< what the sprites of the frame covered so far
  std::uint64_t frame_number_ = 0;
  std::vector<std::vector<Held>> templates_;  ///< by template, then frame; read when first drawn
  std::vector<bool> template_read_;
  std::unordered_map<std::uint64_t, Held> pictures_;  ///< by ObjectPicture::serial
};
