#include "platform/web/web_renderer.h"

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

void WebRenderer::Draw(const SpriteCanvas& canvas, const CanvasView& view) {
  ++frame_number_;
  qb_begin_frame(WEB_BACKGROUND_GREEN);
  for (const DrawItem& item : canvas.DrawList()) {
    const Held* held = item.picture != nullptr ? ObjectPicture(*item.picture) : TemplateFrame(canvas, item.tmpl, item.frame);
    if (held == nullptr) continue;
    const int x = static_cast<int>(std::lround(item.x));
    const int y = static_cast<int>(std::lround(item.y));
    const int w = item.width > 0 ? item.width : held->width;
    const int h = item.height > 0 ? item.height : held->height;
    // The picture at its own size, centred on the object (a 62 by 64 spark in a 64 by 64 object).
    qb_draw(held->id, x + (w - held->width) / 2, y + (h - held->height) / 2, item.angle);
  }
  qb_end_frame(view.x, view.y, view.w, view.h);
  FreeUnused();
}
