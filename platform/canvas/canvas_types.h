#pragma once
// The canvas's plain types: what the game, the front ends and the picture readers share with the
// engine without needing the engine itself (sprite_canvas.h), which includes this file.

#include <cstdint>
#include <string>
#include <vector>

using ObjectId = std::uint64_t;  ///< 0 names no object; ids are never reused
using TemplateId = int;          ///< index of a template, in the order AddTemplate gave them
using Bytes = std::vector<std::uint8_t>;

/// Colour as 0xRRGGBB.
using Rgb = std::uint32_t;
inline constexpr Rgb RGB_MAGENTA = 0xFF00FF;
inline constexpr Rgb RGB_GREEN = 0x00FF00;
inline constexpr Rgb RGB_NONE = 0xFFFFFFFFu;  ///< no transparent colour

/// The fixed step in which objects move and meetings are tested, in ms.
inline constexpr int CANVAS_STEP_MS = 10;

/// Object option: the object takes no presses; a press goes to what lies under it.
inline constexpr int CANVAS_OPTION_NO_PRESS = 20;

/// What a template gives every object made from it.
struct TemplateDesc {
  std::string name;              ///< the control's own name, e.g. "动画物体_公老鼠"
  int left = 0, top = 0;         ///< place, canvas pixels (a property; objects are placed by the caller)
  int width = 0, height = 0;     ///< size of every object made from it, pixels
  int kind = 0;                  ///< copied into every object made from it
  Bytes picture;                 ///< file bytes (BMP or GIF); empty: objects get their own picture
  int frame_count = 1;           ///< frames of the picture's animation (a GIF's frame count)
  Rgb transparent = RGB_NONE;    ///< colour of the picture left out when drawn
  Bytes sound;                   ///< WAV bytes played when an object is made from it; may be empty
  int layer = 2;                 ///< layer of objects made from it; higher layers are drawn above
  bool collidable = false;       ///< takes part in meetings (OnCollision)
  bool play_once = false;        ///< plays its frames once (SpriteCanvas::PlayOnceFrameMs each), then removes itself
};

/// A picture an object shows instead of its template's: bytes from BitmapToBytes and the colour
/// left out when drawn. Shared and immutable; `serial` is unique per SetPicture, for caches.
struct ObjectPicture {
  Bytes bytes;
  Rgb transparent = RGB_NONE;
  std::uint64_t serial = 0;
};

/// One object as the renderer sees it, in drawing order (layer, then creation order).
struct DrawItem {
  ObjectId id = 0;
  TemplateId tmpl = -1;
  const ObjectPicture* picture = nullptr;  ///< the object's own picture, or null for the template's
  int frame = 0;                           ///< frame of the template's animation
  double x = 0, y = 0;                     ///< top-left, canvas pixels (fractional while walking)
  int width = 0, height = 0;
  double angle = 0;                        ///< clockwise degrees; 0 shows the picture as drawn
  int layer = 0;
};
