#pragma once
// Draws the canvas into the page: the background picture, then the objects by layer with their
// transparent colour left out, turned and on their animation frame. Pictures are read here once
// (ReadPictureFrames) and kept by the page; the page composes the field 1:1 and scales it into the
// letterboxed place. What to draw comes from the frame plan (platform/canvas/frame_plan.h): the page
// keeps its field from one frame to the next, so a frame redraws only where it differs from the
// last one (the places the sprites left and took), over the backdrop of the still pictures.

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/canvas/frame_plan.h"
#include "platform/canvas/sprite_canvas.h"
#include "platform/overlay/letterbox.h"

class WebRenderer {
 public:
  /// Draws what changed of `canvas` and shows the field at `view` (device pixels).
  void Draw(const SpriteCanvas& canvas, const CanvasView& view);
  /// The background arrived, or the page lost its pictures: compose the backdrop again and draw
  /// the next frame whole.
  void InvalidateBackdrop() { plan_.InvalidateBackdrop(); }

 private:
  /// A picture the page holds: its number there and its shape (size 0 when it does not read).
  struct Held {
    int id = 0;
    FramePicture shape;
    std::uint64_t last_frame = 0;  ///< object pictures: the last frame that showed it
  };
  class Pictures;

  /// The page's picture of template `tmpl`'s frame `frame`, read on first use.
  const Held* TemplateFrame(const SpriteCanvas& canvas, TemplateId tmpl, int frame);
  const Held* ObjectPicture(const ::ObjectPicture& picture);
  /// Hands `frames` to the page; one Held per frame, with its shown squares when `still_maybe`.
  std::vector<Held> Upload(std::span<const std::uint8_t> bytes, Rgb transparent, bool still_maybe);
  /// Lets the page drop object pictures the last frame did not show.
  void FreeUnused();

  int next_id_ = 1;
  FramePlan plan_;
  std::vector<const Held*> item_held_;  ///< per item of the frame: its picture, or null
  std::vector<RectStep> rect_steps_;      ///< the steps of the rectangle being drawn
  std::uint64_t frame_number_ = 0;
  std::vector<std::vector<Held>> templates_;  ///< by template, then frame; read when first drawn
  std::vector<bool> template_read_;
  std::unordered_map<std::uint64_t, Held> pictures_;  ///< by ObjectPicture::serial
};
