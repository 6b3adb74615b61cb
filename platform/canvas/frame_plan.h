#pragma once
// The frame plan: what a backend draws to show the canvas, worked out once for every backend from
// the canvas's draw list. The backend only carries it out with its own calls.
//
// A frame starts from the backdrop: the background with every still picture composed into it (an
// object's own picture, not turned: the ground, the walls and the tunnel covers), made again only
// when those change. The sprites (template pictures, turned pictures) go over it in drawing order,
// and a still picture that stands above a sprite is drawn again over that sprite only, in the
// FRAME_TILE squares of the picture that show anything: a mouse in a tunnel gets its cover back.
// That is exact because a picture's pixels are clear or opaque, never between (a colour key):
// drawing a still picture again anywhere puts back exactly what it covers, so any squares that
// hold the sprite will do.
//
// A backend that keeps the frame it drew last (the page's field) may redraw only where this frame
// differs from that one: the rectangles of the sprites that came, went, moved, turned or changed
// picture, old place and new. Clipped to those, it draws the backdrop and the steps of the plan,
// which then hold only the sprites that reach into them; outside them the last frame is right.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/canvas/canvas_types.h"

/// Side of the squares in which a still picture is drawn again over sprites, pixels: a cell of the
/// level grid, so the cover over one tunnel cell comes back as one square.
inline constexpr int FRAME_TILE = 20;

/// A rectangle in canvas pixels (the field before it is scaled into a window); empty when w or h
/// is not above 0.
struct FieldRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const FieldRect&) const = default;
};

/// Whether the two rectangles share a pixel.
bool Overlap(const FieldRect& a, const FieldRect& b);
/// Whether every pixel of `inner` is in `outer`.
bool Contains(const FieldRect& outer, const FieldRect& inner);

/// A picture as a backend holds it: its own size and which FRAME_TILE squares show anything.
struct FramePicture {
  int width = 0, height = 0;  ///< pixels
  /// Row by row, ceil(width / FRAME_TILE) squares a row: 1 where the square has a pixel that is
  /// not clear. Empty for a picture that is never still (then every square counts as shown).
  std::vector<std::uint8_t> shown_tiles;
};

/// The quarter turn (0 to 3) that `angle` clockwise degrees is, or -1 for an angle between two.
int QuarterTurnOf(double angle);

/// Marks the FRAME_TILE squares of a width by height picture of 0xAARRGGBB pixels, rows `stride`
/// pixels apart, that hold a pixel whose alpha is not 0 (FramePicture::shown_tiles).
std::vector<std::uint8_t> ShownTiles(const std::uint32_t* argb, int width, int height, int stride);

/// Where the plan finds the pictures a backend holds.
class FramePictures {
 public:
  virtual ~FramePictures() = default;
  /// The picture `item` shows (its template's frame, or its own picture), or null when it has none
  /// that reads. FramePlan::Plan asks once for every item of every frame, in the list's order, so a
  /// backend may free the object pictures a frame did not ask for. The picture must stay until the
  /// frame is drawn.
  virtual const FramePicture* PictureOf(const DrawItem& item) = 0;
};

/// What one item of the draw list is in the frame.
struct PlannedItem {
  const FramePicture* picture = nullptr;  ///< null: nothing to draw
  bool still = false;                     ///< in the backdrop
  /// Top-left of the picture at its own size, centred on the object (a 62 by 64 spark in a 64 by
  /// 64 object), field pixels; the picture turns about its centre.
  int x = 0, y = 0;
  int quarter = 0;   ///< its turn in quarters (0 to 3, QuarterTurnOf), or -1 between two
  FieldRect covers;  ///< every pixel drawing it may touch, turned as it is
};

/// One draw over the backdrop: an item whole (turned as it is), or a block of a still picture.
struct FrameStep {
  int item = 0;      ///< index in the draw list
  bool whole = true;
  FieldRect part;    ///< when not whole: the block, picture pixels, drawn at (x + part.x, y + part.y)
};

/// A step as a backend that draws Redraw() one rectangle at a time draws it in one of them.
struct RectStep {
  int step = 0;       ///< index in FramePlan::Steps()
  bool clip = false;  ///< it reaches out of the rectangle: clip it to the rectangle
};

/// How the backend draws its frames.
struct FrameMode {
  int field_w = 640, field_h = 640;  ///< the field (the canvas), pixels
  bool backdrop = true;  ///< it keeps a backdrop; without one every item is drawn as a sprite
  bool partial = false;  ///< it keeps its last frame: redraw only where this one differs
};

class FramePlan {
 public:
  /// Plans the frame of `items` (the canvas's DrawList) with the backend's `pictures`.
  void Plan(std::span<const DrawItem> items, FramePictures& pictures, const FrameMode& mode);

  /// Per item of the draw list, in its order.
  const std::vector<PlannedItem>& Items() const { return items_; }
  /// Whether the backdrop must be composed again: the background, then Stills() in their order.
  bool BackdropChanged() const { return backdrop_changed_; }
  /// The still items, indices in the draw list, in drawing order.
  const std::vector<int>& Stills() const { return stills_; }
  /// Where to draw, field pixels: the whole field, or (partial) where this frame differs from the
  /// last, the rectangles apart from each other; empty when nothing changed.
  const std::vector<FieldRect>& Redraw() const { return redraw_; }
  /// Whether Redraw() is the whole field (nothing to clip).
  bool Whole() const { return whole_; }
  /// What to draw over the backdrop within Redraw(), in order.
  const std::vector<FrameStep>& Steps() const { return steps_; }
  /// For a backend that draws Redraw() one rectangle at a time: the steps that reach into `rect`
  /// (one of Redraw()), in order, into `out`; a step that lies inside it needs no clip (most are a
  /// mouse in its own rectangle).
  void StepsIn(const FieldRect& rect, std::vector<RectStep>& out) const;

  /// The backdrop was lost (or its background changed, or composing it failed): the next Plan
  /// composes it again and draws that frame whole.
  void InvalidateBackdrop() { backdrop_valid_ = false; }

 private:
  /// What a backdrop was made of, per still item: its identity and place.
  struct BackdropKey {
    ObjectId id = 0;
    std::uint64_t serial = 0;
    int x = 0, y = 0;
    int layer = 0;  ///< a new layer may put it over or under sprites
    bool operator==(const BackdropKey&) const = default;
  };
  /// A sprite as a frame showed it: when any of this differs, its place is drawn again.
  struct Seen {
    ObjectId id = 0;
    TemplateId tmpl = -1;
    std::uint64_t serial = 0;  ///< its own picture's, 0 for its template's
    int frame = 0;
    double angle = 0;
    int layer = 0;  ///< a new layer puts it under or over other sprites (creation order stays)
    FieldRect covers;
    bool operator==(const Seen&) const = default;
  };

  /// Redraw(): the whole field, or where the sprites differ from the last frame's.
  void FindRedraw(const FrameMode& mode);
  /// Every pixel `step` may touch, field pixels.
  FieldRect Reach(const FrameStep& step) const;
  /// Adds `rect`, clipped to the field, to Redraw(), merged with the rectangles it overlaps.
  void AddRedraw(FieldRect rect, const FrameMode& mode);
  /// Steps for the squares of still item `still` under the sprites drawn so far, within Redraw().
  void CoverAgain(int still);

  std::vector<PlannedItem> items_;
  std::vector<int> stills_;
  std::vector<FieldRect> redraw_;
  std::vector<FrameStep> steps_;
  bool whole_ = true;
  bool backdrop_changed_ = false;
  bool backdrop_valid_ = false;
  std::vector<BackdropKey> backdrop_keys_, wanted_keys_;
  std::vector<Seen> seen_, last_seen_;  ///< sorted by id
  bool last_known_ = false;             ///< last_seen_ describes what the backend shows now
  std::vector<int> drawn_;              ///< sprites drawn so far in this frame
  std::vector<std::uint64_t> square_mark_;  ///< per square of a still picture: the mark of its last draw
  std::uint64_t mark_ = 0;
};
