/*
 * Draws a frame by asking plan_ what differs from the field's last pixels and sending the page
 * that work. While planning, Pictures looks up each item's picture and records it in item_held_,
 * which Draw then indexes alongside items and planned. Template pictures stay uploaded once read;
 * object pictures are cached by serial and freed after a frame that did not use them. Planning
 * must therefore come before painting, and freeing last.
 */
#include "platform/web/web_renderer.h"

#include "platform/assets/front_assets.h"
#include "platform/bitmap/picture_frames.h"
#include "platform/web/web_page.h"

class WebRenderer::Pictures final : public FramePictures {
 public:
  Pictures(WebRenderer& renderer, const SpriteCanvas& canvas) : renderer_(renderer), canvas_(canvas) {
    renderer_.item_held_.clear();
  }
  const FramePicture* PictureOf(const DrawItem& item) override {
    // The plan asks in the list's order: the picture of item i is item_held_[i].
    const Held* held = item.picture != nullptr ? renderer_.ObjectPicture(*item.picture)
                                               : renderer_.TemplateFrame(canvas_, item.tmpl, item.frame);
    renderer_.item_held_.push_back(held);
    return held != nullptr ? &held->shape : nullptr;
  }

 private:
  WebRenderer& renderer_;
  const SpriteCanvas& canvas_;
};

std::vector<WebRenderer::Held> WebRenderer::Upload(std::span<const std::uint8_t> bytes, Rgb transparent,
                                                   bool still_maybe) {
  std::vector<Held> held;
  for (const PictureFrame& frame : ReadPictureFrames(bytes, transparent)) {
    // Ids start at 1, which leaves 0 to mean that there is no picture.
    const int id = next_id_++;
    qb_picture(id, frame.width, frame.height, frame.argb.data());
    Held h{id, FramePicture{frame.width, frame.height, {}}, frame_number_};
    if (still_maybe) h.shape.shown_tiles = ShownTiles(frame.argb.data(), frame.width, frame.height, frame.width);
    held.push_back(std::move(h));
  }
  return held;
}

const WebRenderer::Held* WebRenderer::TemplateFrame(const SpriteCanvas& canvas, TemplateId tmpl, int frame) {
  const TemplateDesc* desc = canvas.Template(tmpl);
  if (desc == nullptr) return nullptr;
  const std::size_t at = static_cast<std::size_t>(tmpl);
  if (templates_.size() <= at) {
    // Pointers already in item_held_ survive this growth: the inner vectors are moved, and their
    // elements stay where they were.
    templates_.resize(at + 1);
    template_read_.resize(at + 1, false);
  }
  if (!template_read_[at]) {
    // Marked before the upload and whatever its result, so a picture that gives no frames is not
    // read again on every draw.
    template_read_[at] = true;
    templates_[at] = Upload(desc->picture, desc->transparent, false);
  }
  const std::vector<Held>& frames = templates_[at];
  if (frames.empty()) return nullptr;
  // Frame numbers wrap round: with 5 frames, 7 shows frame 2; zero and negative numbers show frame
  // 0.
  return &frames[frame <= 0 ? 0 : static_cast<std::size_t>(frame) % frames.size()];
}

const WebRenderer::Held* WebRenderer::ObjectPicture(const ::ObjectPicture& picture) {
  auto found = pictures_.find(picture.serial);
  if (found == pictures_.end()) {
    std::vector<Held> frames = Upload(picture.bytes, picture.transparent, true);
    // An object shows just its first frame, so the others that Upload handed to the page are
    // released at once.
    for (std::size_t i = 1; i < frames.size(); ++i) qb_free_picture(frames[i].id);
    // A picture without frames is remembered too, with id 0, so it is not decoded again while
    // objects keep asking for it.
    found = pictures_.emplace(picture.serial, frames.empty() ? Held{} : std::move(frames[0])).first;
  }
  found->second.last_frame = frame_number_;
  return found->second.id != 0 ? &found->second : nullptr;
}

void WebRenderer::FreeUnused() {
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    // ObjectPicture stamped what this frame asked for; an older stamp means that no item used the
    // picture.
    if (it->second.last_frame != frame_number_) {
      if (it->second.id != 0) qb_free_picture(it->second.id);
      it = pictures_.erase(it);
    } else {
      ++it;
    }
  }
}

void WebRenderer::Draw(const SpriteCanvas& canvas, const CanvasView& view) {
  // Advanced before planning, so that the stamps made in this frame match when FreeUnused compares
  // them.
  ++frame_number_;
  const std::vector<DrawItem> items = canvas.DrawList();
  Pictures pictures(*this, canvas);
  FrameMode mode;
  mode.field_w = view.canvas_w;
  mode.field_h = view.canvas_h;
  mode.partial = true;  // the field keeps its pixels from one frame to the next
  plan_.Plan(items, pictures, mode);
  const std::vector<PlannedItem>& planned = plan_.Items();
  if (plan_.BackdropChanged()) {
    qb_begin_backdrop(FRONT_BACKGROUND_GREEN);
    for (const int i : plan_.Stills()) {
      const std::size_t at = static_cast<std::size_t>(i);
      qb_draw(item_held_[at]->id, planned[at].x, planned[at].y, 0.0);
    }
  }
  // Rectangle by rectangle (they are apart from each other), each with the steps that reach into it.
  for (const FieldRect& r : plan_.Redraw()) {
    qb_begin_rect(r.x, r.y, r.w, r.h);
    plan_.StepsIn(r, rect_steps_);
    for (const RectStep& in : rect_steps_) {
      qb_clip_rect(in.clip ? 1 : 0);
      const FrameStep& step = plan_.Steps()[static_cast<std::size_t>(in.step)];
      const std::size_t at = static_cast<std::size_t>(step.item);
      const int id = item_held_[at]->id;
      if (step.whole) {
        qb_draw(id, planned[at].x, planned[at].y, items[at].angle);
      } else {
        // The part's offset applies to source and target alike: a part at x 5 of a picture planned
        // at x 100 lands at 105.
        qb_draw_part(id, step.part.x, step.part.y, step.part.w, step.part.h, planned[at].x + step.part.x,
                     planned[at].y + step.part.y);
      }
    }
    qb_end_rect();
  }
  qb_end_frame(view.x, view.y, view.w, view.h);
  FreeUnused();
}
