/*
 * Feeds the loop inputs that were queued by hand and records what it asks for, without sleeping.
 * Waits and polls both drain pending_ through PollEvents. OpenWindow comes first, since View fits
 * the layout it stores and the sound records read the clock of the loop it keeps.
 */
#include "platform/headless/headless_backend.h"

#include "platform/loop/front_loop.h"
#include "platform/overlay/letterbox.h"

void HeadlessBackend::OpenWindow(const WindowLayout& layout, FrontLoop& loop) {
  layout_ = layout;
  loop_ = &loop;
}

void HeadlessBackend::WaitForEvents(int ms, FrontLoop& loop) {
  // Only the request is recorded: no time passes here, even for -1.
  waits_.push_back(ms);
  PollEvents(loop);
  // The wait has returned: what arrives during the turn is held for the next poll.
  pending_.insert(pending_.end(), during_turn_.begin(), during_turn_.end());
  during_turn_.clear();
}

void HeadlessBackend::PollEvents(FrontLoop& loop) {
  // Runs until the queue is empty, so an input queued while Post runs goes out in this same poll.
  while (!pending_.empty()) {
    loop.Post(pending_.front());
    pending_.pop_front();
  }
}

CanvasView HeadlessBackend::View() const {
  // Adding 0.5 before the cast rounds to the nearest pixel: 333 at density 1.5 gives 499.5, hence
  // 500.
  const int output_w = static_cast<int>(window_w_ * density_ + 0.5);
  const int output_h = static_cast<int>(window_h_ * density_ + 0.5);
  return FitCanvasView(layout_.canvas_width, layout_.canvas_height, window_w_, window_h_, output_w, output_h);
}

OverlayPainter& HeadlessBackend::BeginOverlay() {
  ++overlays_;
  painter_.texts.clear();
  painter_.pictures.clear();
  return painter_;
}

std::int64_t HeadlessBackend::CanvasMs() const { return loop_ != nullptr ? loop_->canvas().NowMs() : 0; }

void HeadlessBackend::PlayGameSound(std::span<const std::uint8_t> wav) {
  sounds_.push_back({Sound::Kind::GAME, wav.data(), wav.size(), CanvasMs()});
}

void HeadlessBackend::PlayEffect(std::span<const std::uint8_t> wav) {
  sounds_.push_back({Sound::Kind::EFFECT, wav.data(), wav.size(), CanvasMs()});
}

void HeadlessBackend::StopSounds() { sounds_.push_back({Sound::Kind::STOP, nullptr, 0, CanvasMs()}); }

void HeadlessBackend::RunMessage(const std::string& text, int icon, const std::string& title, FrontLoop& loop) {
  loop.Compose(View());
  messages_.push_back({text, icon, title, loop.canvas().NowMs()});
  // The hook gets a reference into messages_, so it must not read it after calling ClearRecords.
  if (message_hook_) message_hook_(messages_.back());
}
