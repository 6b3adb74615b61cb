/*
 * Stands in for the platform by recording sounds and messages with their canvas time. Random draws
 * come from a script first, then from the seeded generator. The host joins canvas and system, and
 * Run moves the clock that stamps the records.
 */
#include "platform/headless/headless_platform.h"

#include "platform/system/platform.h"

int HeadlessSystem::RandomInt(int lo, int hi) {
  if (keep_draws_) draws_.emplace_back(lo, hi);
  // A scripted value goes out unclamped and leaves the seeded sequence where it was.
  if (!scripted_.empty()) {
    const int value = scripted_.front();
    scripted_.pop_front();
    return value;
  }
  return random_.Next(lo, hi);
}

std::int32_t HeadlessSystem::UptimeMs() {
  // Summed in 64 bits, then narrowed: base 1000 at canvas time 250 gives 1250.
  return static_cast<std::int32_t>(uptime_base_ + Now());
}

void HeadlessSystem::PlaySound(std::span<const std::uint8_t> wav, bool flag) {
  RecordedSound s;
  s.kind = RecordedSound::Kind::PLAY;
  // Only the pointer is kept, so the bytes must outlive the record.
  s.data = wav.data();
  s.size = wav.size();
  s.flag = flag;
  s.at_ms = Now();
  sounds_.push_back(s);
}

void HeadlessSystem::StopSound() {
  RecordedSound s;
  s.kind = RecordedSound::Kind::STOP;
  s.at_ms = Now();
  sounds_.push_back(s);
}

void HeadlessSystem::ShowMessage(const std::string& text, int icon, const std::string& title) {
  messages_.push_back(RecordedMessage{text, icon, title, Now()});
  if (message_hook_) message_hook_(messages_.back());
}

void HeadlessSystem::PlayTemplateSound(TemplateId tmpl) {
  RecordedSound s;
  s.kind = RecordedSound::Kind::TEMPLATE;
  s.tmpl = tmpl;
  s.at_ms = Now();
  sounds_.push_back(s);
}

HeadlessHost::HeadlessHost() : canvas_(std::make_unique<SpriteCanvas>()) {
  system_.SetCanvas(canvas_.get());
  canvas_->SetSoundSink(&system_);
}

HeadlessHost::~HeadlessHost() {
  InstallPlatform(nullptr, nullptr);
  InstallWindowHost(nullptr);
}

void HeadlessHost::Install() {
  InstallWindowHost(this);
  InstallPlatform(canvas_.get(), &system_);
}

void HeadlessHost::CreateMainWindow(const WindowLayout& layout, CanvasEvents* events,
                                    const std::function<void()>& on_created) {
  layout_ = layout;
  system_.SetOuterSize(layout.outer_width, layout.outer_height);
  for (const TemplateDesc& t : layout.templates) canvas_->AddTemplate(t);
  canvas_->SetEvents(events);
  InstallPlatform(canvas_.get(), &system_);
  // Runs last, so the callback finds templates, events and platform in place.
  if (on_created) on_created();
}

// Advance takes an absolute time: at 500, Run(200) advances to 700.
void HeadlessHost::Run(std::int64_t ms) { canvas_->Advance(canvas_->NowMs() + ms); }
