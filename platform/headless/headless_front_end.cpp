/*
 * Registers itself as the window host and drives its own loop_ from queued inputs, without a
 * screen. Install comes first, then CreateMainWindow hands the layout and events to the loop,
 * which calls back here to wait, poll, play and show messages. Each of those calls leaves a
 * record, and sounds and messages carry the canvas time.
 */
#include "platform/headless/headless_front_end.h"

#include "platform/system/platform.h"
#include "platform/ui/letterbox.h"

HeadlessFrontEnd::HeadlessFrontEnd() = default;

HeadlessFrontEnd::~HeadlessFrontEnd() {
  // Clears the global registrations, since the window host was set to this object and would
  // otherwise dangle.
  InstallPlatform(nullptr, nullptr);
  InstallWindowHost(nullptr);
}

void HeadlessFrontEnd::Install() {
  InstallWindowHost(this);
  loop_.Install();
}

void HeadlessFrontEnd::CreateMainWindow(const WindowLayout& layout, CanvasEvents* events,
                                        const std::function<void()>& on_created) {
  // Stored before Start, so a View call made while it runs already fits the new layout.
  layout_ = layout;
  loop_.Start(layout, events, on_created);
}

void HeadlessFrontEnd::WaitForEvents(int ms, FrontLoop& loop) {
  waits_.push_back(ms);
  PollEvents(loop);
  // The wait has returned: what arrives during the turn is held for the next poll.
  pending_.insert(pending_.end(), during_turn_.begin(), during_turn_.end());
  during_turn_.clear();
}

void HeadlessFrontEnd::PollEvents(FrontLoop& loop) {
  while (!pending_.empty()) {
    loop.Post(pending_.front());
    // Popped only after Post returns, as Post is handed the queue's own element.
    pending_.pop_front();
  }
}

CanvasView HeadlessFrontEnd::View() const {
  const int output_w = static_cast<int>(window_w_ * density_ + 0.5);
  const int output_h = static_cast<int>(window_h_ * density_ + 0.5);
  return FitCanvasView(layout_.canvas_width, layout_.canvas_height, window_w_, window_h_, output_w, output_h);
}

OverlayPainter& HeadlessFrontEnd::BeginOverlay() {
  ++overlays_;
  return painter_;
}

void HeadlessFrontEnd::PlayGameSound(std::span<const std::uint8_t> wav) {
  sounds_.push_back({Sound::Kind::GAME, wav.data(), wav.size(), loop_.canvas().NowMs()});
}

void HeadlessFrontEnd::PlayEffect(std::span<const std::uint8_t> wav) {
  sounds_.push_back({Sound::Kind::EFFECT, wav.data(), wav.size(), loop_.canvas().NowMs()});
}

void HeadlessFrontEnd::StopSounds() { sounds_.push_back({Sound::Kind::STOP, nullptr, 0, loop_.canvas().NowMs()}); }

void HeadlessFrontEnd::RunMessage(const std::string& text, int icon, const std::string& title, FrontLoop& loop) {
  loop.Compose(View());
  messages_.push_back({text, icon, title, loop.canvas().NowMs()});
  // The hook runs after the message is stamped, so time it spends doesn't alter the record.
  if (message_hook_) message_hook_(messages_.back());
}
