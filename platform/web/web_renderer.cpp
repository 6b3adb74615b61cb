#include "platform/web/web_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/bitmap/picture_frames.h"
#include "platform/web/web_page.h"

namespace {

/// Plain green shown until the browser has decoded the background picture (0xRRGGBB).
constexpr Rgb WEB_BACKGROUND_GREEN = 0x4FCC57;

}  // namespace

std::vector<WebRenderer::Held> WebRenderer::Upload(std::span<const std::uint8_t> bytes, Rgb transparent) {
  std::vector<Held> held;
  for (const PictureFrame& frame : ReadPictureFrames(bytes, transparent)) {
    const int id = next_id_++;
    qb_picture(id, frame.width, frame.height, frame.argb.data());
    held.push_back(Held{id, frame.width, frame.height, frame_number_});
  }
  return held;
}

const WebRenderer::Held* WebRenderer::TemplateFrame(const SpriteCanvas& canvas, TemplateId tmpl, int frame) {
  const TemplateDesc* desc = canvas.Template(tmpl);
  if (desc == nullptr) return nullptr;
  const std::size_t at = static_cast<std::size_t>(tmpl);
  if (templates_.size() <= at) {
    templates_.resize(at + 1);
    template_read_.resize(at + 1, false);
  }
  if (!template_read_[at]) {
    template_read_[at] = true;
    templates_[at] = Upload(desc->picture, desc->transparent);
  }
  const std::vector<Held>& frames = templates_[at];
  if (frames.empty()) return nullptr;
  return &frames[frame <= 0 ? 0 : static_cast<std::size_t>(frame) % frames.size()];
}

const WebRenderer::Held* WebRenderer::ObjectPicture(const ::ObjectPicture& picture) {
  auto found = pictures_.find(picture.serial);
  if (found == pictures_.end()) {
    std::vector<Held> frames = Upload(picture.bytes, picture.transparent);
    for (std::size_t i = 1; i < frames.size(); ++i) qb_free_picture(frames[i].id);
    found = pictures_.emplace(picture.serial, frames.empty() ? Held{} : frames[0]).first;
  }
  found->second.last_frame = frame_number_;
  return found->second.id != 0 ? &found->second : nullptr;
}

void WebRenderer::FreeUnused() {
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    if (it->second.last_frame != frame_number_) {
      if (it->second.id != 0) qb_free_picture(it->second.id);
      it = pictures_.erase(it);
    } else {
      ++it;
    }
  }
}

const WebRenderer::Held* WebRenderer::Place(const SpriteCanvas& canvas, const DrawItem& item, int& x, int& y) {
  const Held* held = item.picture != nullptr ? ObjectPicture(*item.picture) : TemplateFrame(canvas, item.tmpl, item.frame);
  if (held == nullptr) return nullptr;
  const int w = item.width > 0 ? item.width : held->width;
  const int h = item.height > 0 ? item.height : held->height;
  x = static_cast<int>(std::lround(item.x)) + (w - held->width) / 2;
  y = static_cast<int>(std::lround(item.y)) + (h - held->height) / 2;
  return held;
}

void WebRenderer::Draw(const SpriteCanvas& canvas, const CanvasView& view) {
  ++frame_number_;
  const std::vector<DrawItem> items = canvas.DrawList();
  // Every still picture goes into the backdrop, wherever it stands in the list.
  still_.assign(items.size(), 0);
  wanted_keys_.clear();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    int x = 0, y = 0;
    if (item.picture == nullptr || item.angle != 0.0 || Place(canvas, item, x, y) == nullptr) continue;
    still_[i] = 1;
    wanted_keys_.push_back(BackdropKey{item.picture->serial, x, y});
  }
  if (!backdrop_valid_ || wanted_keys_ != backdrop_keys_) {
    qb_begin_backdrop(WEB_BACKGROUND_GREEN);
    for (std::size_t i = 0; i < items.size(); ++i) {
      int x = 0, y = 0;
      const Held* held = still_[i] != 0 ? Place(canvas, items[i], x, y) : nullptr;
      if (held != nullptr) qb_draw(held->id, x, y, 0.0);
    }
    backdrop_keys_.swap(wanted_keys_);
    backdrop_valid_ = true;
  }
  // A still picture above a sprite (a tunnel cover over a mouse) is drawn again over that sprite's
  // rectangle only. Its pixels are clear or opaque, never between, so that puts back exactly what
  // covers the sprite; the rest of the picture is in the backdrop already.
  qb_begin_frame();
  sprite_rects_.clear();
  for (std::size_t i = 0; i < items.size(); ++i) {
    int x = 0, y = 0;
    const Held* held = Place(canvas, items[i], x, y);
    if (held == nullptr) continue;
    if (still_[i] == 0) {
      qb_draw(held->id, x, y, items[i].angle);
      sprite_rects_.push_back(Covered(x, y, held->width, held->height, items[i].angle));
      continue;
    }
    for (const Rect& r : sprite_rects_) {
      // r within the picture, in the picture's own pixels.
      const int left = std::max(r.x - x, 0), top = std::max(r.y - y, 0);
      const int right = std::min(r.x + r.w - x, held->width), bottom = std::min(r.y + r.h - y, held->height);
      if (left < right && top < bottom) qb_draw_part(held->id, left, top, right - left, bottom - top, x + left, y + top);
    }
  }
  qb_end_frame(view.x, view.y, view.w, view.h);
  FreeUnused();
}

WebRenderer::Rect WebRenderer::Covered(int x, int y, int w, int h, double angle) {
  if (angle == 0.0) return Rect{x, y, w, h};
  // Turned by any angle, the picture stays inside the circle through its corners.
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(w) * w + static_cast<double>(h) * h))) + 2;
  return Rect{x + w / 2 - side / 2, y + h / 2 - side / 2, side, side};
}
