#include "platform/canvas/frame_plan.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsEmpty(const FieldRect& r) { return r.w <= 0 || r.h <= 0; }

FieldRect Intersection(const FieldRect& a, const FieldRect& b) {
  const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
  return FieldRect{left, top, right - left, bottom - top};
}

FieldRect Union(const FieldRect& a, const FieldRect& b) {
  const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.w, b.x + b.w), bottom = std::max(a.y + a.h, b.y + b.h);
  return FieldRect{left, top, right - left, bottom - top};
}

/// Every pixel a w by h picture with its top-left at (x, y) may touch, turned by `quarter` quarters
/// (-1: by any angle) clockwise about its centre.
FieldRect Covered(int x, int y, int w, int h, int quarter) {
  if (quarter == 0 || quarter == 2) return FieldRect{x, y, w, h};
  if (quarter > 0) {
    // A side turn about the same centre swaps width and height. When they differ by an odd number
    // the turned picture stands half a pixel off the grid, and a backend may round either way.
    const int grow = (w - h) % 2 != 0 ? 1 : 0;
    return FieldRect{x + (w - h) / 2 - grow, y + (h - w) / 2 - grow, h + 2 * grow, w + 2 * grow};
  }
  // Whatever the angle, the picture stays inside the circle through its corners; one pixel more
  // for the smoothed edge.
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(w) * w + static_cast<double>(h) * h)));
  return FieldRect{x + w / 2 - side / 2 - 1, y + h / 2 - side / 2 - 1, side + 2, side + 2};
}

}  // namespace

bool Overlap(const FieldRect& a, const FieldRect& b) { return !IsEmpty(Intersection(a, b)); }

bool Contains(const FieldRect& outer, const FieldRect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

FieldRect FramePlan::Reach(const FrameStep& step) const {
  const PlannedItem& item = items_[static_cast<std::size_t>(step.item)];
  return step.whole ? item.covers : FieldRect{item.x + step.part.x, item.y + step.part.y, step.part.w, step.part.h};
}

void FramePlan::StepsIn(const FieldRect& rect, std::vector<RectStep>& out) const {
  out.clear();
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    const FieldRect reach = Reach(steps_[i]);
    if (Overlap(reach, rect)) out.push_back(RectStep{static_cast<int>(i), !Contains(rect, reach)});
  }
}

int QuarterTurnOf(double angle) {
  double a = std::fmod(angle, 360.0);
  if (a < 0) a += 360.0;
  const double q = std::round(a / 90.0);
  if (std::fabs(a - q * 90.0) > 1e-6) return -1;
  return static_cast<int>(q) % 4;
}

std::vector<std::uint8_t> ShownTiles(const std::uint32_t* argb, int width, int height, int stride) {
  if (argb == nullptr || width <= 0 || height <= 0) return {};
  const int cols = (width + FRAME_TILE - 1) / FRAME_TILE;
  const int rows = (height + FRAME_TILE - 1) / FRAME_TILE;
  std::vector<std::uint8_t> shown(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), 0);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = argb + static_cast<std::ptrdiff_t>(y) * stride;
    std::uint8_t* marks = shown.data() + static_cast<std::size_t>(y / FRAME_TILE) * static_cast<std::size_t>(cols);
    for (int x = 0; x < width; ++x) {
      if ((row[x] >> 24) != 0) marks[x / FRAME_TILE] = 1;
    }
  }
  return shown;
}

void FramePlan::Plan(std::span<const DrawItem> items, FramePictures& pictures, const FrameMode& mode) {
  // Every item: its picture and place. Every still picture goes into the backdrop, wherever it
  // stands in the list.
  items_.assign(items.size(), PlannedItem{});
  stills_.clear();
  wanted_keys_.clear();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    PlannedItem& planned = items_[i];
    planned.picture = pictures.PictureOf(item);
    if (planned.picture == nullptr) continue;
    const int pw = planned.picture->width, ph = planned.picture->height;
    const int w = item.width > 0 ? item.width : pw;
    const int h = item.height > 0 ? item.height : ph;
    planned.x = static_cast<int>(std::lround(item.x)) + (w - pw) / 2;
    planned.y = static_cast<int>(std::lround(item.y)) + (h - ph) / 2;
    planned.quarter = item.angle == 0.0 ? 0 : QuarterTurnOf(item.angle);
    planned.covers = Covered(planned.x, planned.y, pw, ph, planned.quarter);
    if (!mode.backdrop || item.picture == nullptr || item.angle != 0.0) continue;
    planned.still = true;
    stills_.push_back(static_cast<int>(i));
    wanted_keys_.push_back(BackdropKey{item.id, item.picture->serial, planned.x, planned.y, item.layer});
  }
  backdrop_changed_ = mode.backdrop && (!backdrop_valid_ || wanted_keys_ != backdrop_keys_);
  if (backdrop_changed_) backdrop_keys_.swap(wanted_keys_);
  backdrop_valid_ = mode.backdrop;

  // What the sprites are now, for the next frame to compare with: only a frame that keeps the
  // last one needs it.
  seen_.clear();
  for (std::size_t i = 0; mode.partial && i < items.size(); ++i) {
    const PlannedItem& planned = items_[i];
    if (planned.picture == nullptr || planned.still) continue;
    const DrawItem& item = items[i];
    seen_.push_back(Seen{item.id, item.tmpl, item.picture != nullptr ? item.picture->serial : 0, item.frame,
                         item.angle, item.layer, planned.covers});
  }
  std::sort(seen_.begin(), seen_.end(), [](const Seen& a, const Seen& b) { return a.id < b.id; });
  FindRedraw(mode);
  last_seen_.swap(seen_);
  last_known_ = mode.partial;

  // The sprites that reach into what is redrawn, and the still pictures again over them.
  steps_.clear();
  drawn_.clear();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const PlannedItem& planned = items_[i];
    if (planned.picture == nullptr) continue;
    if (planned.still) {
      if (!drawn_.empty()) CoverAgain(static_cast<int>(i));
      continue;
    }
    if (!whole_ && std::none_of(redraw_.begin(), redraw_.end(),
                                [&planned](const FieldRect& r) { return Overlap(r, planned.covers); })) {
      continue;
    }
    steps_.push_back(FrameStep{static_cast<int>(i), true, FieldRect{}});
    if (!IsEmpty(planned.covers)) drawn_.push_back(static_cast<int>(i));
  }
}

void FramePlan::FindRedraw(const FrameMode& mode) {
  redraw_.clear();
  whole_ = !mode.partial || backdrop_changed_ || !last_known_;
  if (!whole_) {
    // Both lists are sorted by id: walk them side by side.
    std::size_t a = 0, b = 0;
    while (a < last_seen_.size() || b < seen_.size()) {
      if (b == seen_.size() || (a < last_seen_.size() && last_seen_[a].id < seen_[b].id)) {
        AddRedraw(last_seen_[a++].covers, mode);  // gone
      } else if (a == last_seen_.size() || seen_[b].id < last_seen_[a].id) {
        AddRedraw(seen_[b++].covers, mode);  // come
      } else {
        if (!(last_seen_[a] == seen_[b])) {
          AddRedraw(last_seen_[a].covers, mode);
          AddRedraw(seen_[b].covers, mode);
        }
        ++a;
        ++b;
      }
    }
    // Past half the field, one copy of the whole backdrop is cheaper than many pieces.
    long long area = 0;
    for (const FieldRect& r : redraw_) area += static_cast<long long>(r.w) * r.h;
    if (2 * area > static_cast<long long>(mode.field_w) * mode.field_h) whole_ = true;
  }
  if (whole_) {
    redraw_.clear();
    if (mode.field_w > 0 && mode.field_h > 0) redraw_.push_back(FieldRect{0, 0, mode.field_w, mode.field_h});
  }
}

void FramePlan::AddRedraw(FieldRect rect, const FrameMode& mode) {
  rect = Intersection(rect, FieldRect{0, 0, mode.field_w, mode.field_h});
  if (IsEmpty(rect)) return;
  // Merged with every rectangle it overlaps, and again with what the union then overlaps, so that
  // no pixel is in two (a mouse's old and new place become one).
  for (std::size_t i = 0; i < redraw_.size();) {
    if (Overlap(redraw_[i], rect)) {
      rect = Union(rect, redraw_[i]);
      redraw_[i] = redraw_.back();
      redraw_.pop_back();
      i = 0;
    } else {
      ++i;
    }
  }
  redraw_.push_back(rect);
}

void FramePlan::CoverAgain(int still) {
  const PlannedItem& planned = items_[static_cast<std::size_t>(still)];
  const FramePicture& picture = *planned.picture;
  const int cols = (picture.width + FRAME_TILE - 1) / FRAME_TILE;
  const int rows = (picture.height + FRAME_TILE - 1) / FRAME_TILE;
  const std::size_t squares = static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows);
  const bool masked = picture.shown_tiles.size() == squares;
  if (square_mark_.size() < squares) square_mark_.resize(squares, 0);
  ++mark_;  // a square drawn again once per frame, however many sprites lie under it
  for (const int sprite : drawn_) {
    const FieldRect& covers = items_[static_cast<std::size_t>(sprite)].covers;
    for (const FieldRect& redraw : redraw_) {
      // The whole field needs no clipping: the picture's own edges clip below.
      const FieldRect r = whole_ ? covers : Intersection(covers, redraw);
      if (IsEmpty(r)) continue;
      // r within the picture, in the picture's own pixels.
      const int left = std::max(r.x - planned.x, 0), top = std::max(r.y - planned.y, 0);
      const int right = std::min(r.x + r.w - planned.x, picture.width);
      const int bottom = std::min(r.y + r.h - planned.y, picture.height);
      if (left >= right || top >= bottom) continue;
      for (int row = top / FRAME_TILE; row <= (bottom - 1) / FRAME_TILE; ++row) {
        for (int col = left / FRAME_TILE; col <= (right - 1) / FRAME_TILE; ++col) {
          const std::size_t at = static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(col);
          if ((masked && picture.shown_tiles[at] == 0) || square_mark_[at] == mark_) continue;
          square_mark_[at] = mark_;
          const FieldRect part{col * FRAME_TILE, row * FRAME_TILE, std::min(FRAME_TILE, picture.width - col * FRAME_TILE),
                               std::min(FRAME_TILE, picture.height - row * FRAME_TILE)};
          steps_.push_back(FrameStep{still, false, part});
        }
      }
    }
  }
}
