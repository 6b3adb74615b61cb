#pragma once
// The headless System for game tests and tools: the whole game without a screen and without the
// front end's loop (no pause, help or overlay). Its clock moves only when the caller advances the
// canvas; every sound and message is recorded, and messages are answered at once. The front end's
// own rules are tested on the headless backend instead (headless_backend.h).

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/random.h"
#include "platform/system/system.h"
#include "platform/system/window_host.h"

/// One call the game made on the sound service, or a template sound the canvas played.
struct RecordedSound {
  enum class Kind { PLAY, STOP, TEMPLATE };
  Kind kind = Kind::PLAY;
  const std::uint8_t* data = nullptr;  ///< PLAY: the WAV played (the game's built-in bytes)
  std::size_t size = 0;
  bool flag = false;
  TemplateId tmpl = -1;                ///< TEMPLATE: whose sound
  std::int64_t at_ms = 0;              ///< canvas time of the call
};

/// One modal message the game showed.
struct RecordedMessage {
  std::string text;
  int icon = 0;
  std::string title;
  std::int64_t at_ms = 0;
};

class HeadlessSystem final : public System, public CanvasSoundSink {
 public:
  HeadlessSystem() = default;

  /// The canvas whose clock UptimeMs reads; set by HeadlessHost.
  void SetCanvas(SpriteCanvas* canvas) { canvas_ = canvas; }

  /// The seed SeedRandom uses ("the clock" of a headless run).
  void SetSeed(std::uint32_t seed) { seed_ = seed; random_.Seed(seed); }
  /// Values RandomInt returns first, in order, whatever lo and hi are asked for.
  void ScriptRandom(std::vector<int> values) { scripted_.assign(values.begin(), values.end()); }
  std::size_t ScriptedLeft() const { return scripted_.size(); }
  /// Whether RandomInt logs its draws for Draws(); off unless a test asks, so that long runs (the
  /// simulator, the soak, the benchmarks) do not grow a log no one reads.
  void KeepDrawLog(bool keep) { keep_draws_ = keep; }
  /// Every draw's (lo, hi) since the log was last cleared, in order, while the log is kept.
  const std::vector<std::pair<int, int>>& Draws() const { return draws_; }
  void ClearDraws() { draws_.clear(); }
  /// Offset added to the canvas clock by UptimeMs.
  void SetUptimeBase(std::int32_t base) { uptime_base_ = base; }

  const std::vector<RecordedSound>& Sounds() const { return sounds_; }
  const std::vector<RecordedMessage>& Messages() const { return messages_; }
  void ClearRecords() { sounds_.clear(); messages_.clear(); }
  /// Called inside ShowMessage, while the game waits for the player: a test may look at the game.
  void SetMessageHook(std::function<void(const RecordedMessage&)> hook) { message_hook_ = std::move(hook); }
  int BusyDepth() const { return busy_depth_; }
  int BusyCalls() const { return busy_calls_; }

  /// Border sizes the "window manager" reports: outer = client + borders.
  void SetBorders(int horizontal, int vertical) { border_w_ = horizontal; border_h_ = vertical; }
  void SetOuterSize(int width, int height) { outer_w_ = width; outer_h_ = height; }

  // System
  void SeedRandom() override { random_.Seed(seed_); }
  int RandomInt(int lo, int hi) override;
  std::int32_t UptimeMs() override;
  void PlaySound(std::span<const std::uint8_t> wav, bool flag) override;
  void StopSound() override;
  void ShowMessage(const std::string& text, int icon, const std::string& title) override;
  void BeginBusy() override { ++busy_depth_; ++busy_calls_; }
  void EndBusy() override { --busy_depth_; }
  int ClientWidth() override { return outer_w_ - border_w_; }
  int ClientHeight() override { return outer_h_ - border_h_; }
  int OuterWidth() override { return outer_w_; }
  int OuterHeight() override { return outer_h_; }
  void SetOuterWidth(int width) override { outer_w_ = width; }
  void SetOuterHeight(int height) override { outer_h_ = height; }

  // CanvasSoundSink
  void PlayTemplateSound(TemplateId tmpl) override;

 private:
  std::int64_t Now() const { return canvas_ != nullptr ? canvas_->NowMs() : 0; }

  SpriteCanvas* canvas_ = nullptr;
  std::uint32_t seed_ = 1;
  RandomSource random_{1};
  std::deque<int> scripted_;
  std::vector<std::pair<int, int>> draws_;
  bool keep_draws_ = false;
  std::int32_t uptime_base_ = 0;
  std::vector<RecordedSound> sounds_;
  std::vector<RecordedMessage> messages_;
  std::function<void(const RecordedMessage&)> message_hook_;
  int busy_depth_ = 0;
  int busy_calls_ = 0;
  int outer_w_ = 650, outer_h_ = 671;
  int border_w_ = 10, border_h_ = 31;
};

/// The window host of a headless run: owns the canvas and the system, installs them, and runs the
/// window's creation at once. The "message loop" is the caller moving the clock with Run().
class HeadlessHost final : public WindowHost {
 public:
  HeadlessHost();
  ~HeadlessHost() override;

  /// Installs this host, its canvas and its system as the platform the game calls.
  void Install();

  void CreateMainWindow(const WindowLayout& layout, CanvasEvents* events,
                        const std::function<void()>& on_created) override;
  /// Returns at once: a headless run has no loop of its own.
  void RunMessageLoop() override {}

  /// Moves the canvas clock forward by `ms`, processing everything due.
  void Run(std::int64_t ms);

  SpriteCanvas& canvas() { return *canvas_; }
  HeadlessSystem& system() { return system_; }
  const WindowLayout& layout() const { return layout_; }

 private:
  std::unique_ptr<SpriteCanvas> canvas_;
  HeadlessSystem system_;
  WindowLayout layout_;
};
