#pragma once
// The headless backend: the driver the front end (platform/loop/front_end.h) runs its loop on
// without a screen, for tests of the core's rules. The wall clock moves only when the test says
// so, inputs are queued by hand as a system would deliver them, and every sound, message, pointer
// and frame is recorded. Messages are answered at once (after an optional hook, as if the player
// read them for a while). Nobody plays here: the test turns the loop by hand.
//
//   HeadlessBackend backend;
//   FrontEnd front_end(backend);
//   front_end.Install();
//   OpenMainWindow();
//   backend.Queue(...); front_end.loop().Turn(0);

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/loop/front_backend.h"
#include "platform/loop/front_event.h"

class HeadlessBackend final : public FrontBackend {
 public:
  /// One sound call the loop made, with the wall and canvas time it came at.
  struct Sound {
    enum class Kind { GAME, EFFECT, STOP };
    Kind kind = Kind::GAME;
    const std::uint8_t* data = nullptr;  ///< GAME, EFFECT: the WAV's bytes
    std::size_t size = 0;
    std::int64_t canvas_ms = 0;
  };
  /// One message the loop showed: RecordedMessage, as the headless system records them.
  using Message = RecordedMessage;

  HeadlessBackend() = default;

  /// The wall clock, ms; it moves only here.
  void SetWallMs(std::uint64_t ms) { wall_ms_ = ms; }
  void AdvanceWallMs(std::uint64_t ms) { wall_ms_ += ms; }
  /// The window's size (window coordinates); 640 by 640 to start with.
  void SetWindowSize(int w, int h) { window_w_ = w; window_h_ = h; }
  /// Output pixels per window coordinate (a high-density screen: 2, 1.5); 1 to start with.
  void SetDensity(double density) { density_ = density; }
  /// An input the "system" holds: the loop takes it at its next wait or poll.
  void Queue(const FrontEvent& event) { pending_.push_back(event); }
  /// An input that arrives while the loop works in its next turn, after its wait has returned: the
  /// loop takes it only if it polls in that turn, else at the following turn's wait.
  void QueueDuringTurn(const FrontEvent& event) { during_turn_.push_back(event); }
  /// The languages the "system" prefers, most preferred first (none to start with: English).
  void SetPreferredLanguages(std::vector<std::string> tags) { preferred_ = std::move(tags); }
  /// What the "system" is like (a desktop's traits to start with).
  void SetTraits(const SystemTraits& traits) { traits_ = traits; }
  /// The language the loop last told the backend it speaks.
  Language LanguageShown() const { return language_; }
  /// Runs inside every message before it is answered (the test may move the wall clock: the
  /// time the player reads).
  void SetMessageHook(std::function<void(const Message&)> hook) { message_hook_ = std::move(hook); }
  /// Runs at each pause between the steps of the loop's start (BetweenSteps): the test may move
  /// the wall clock or post an input there, as a system's own work would.
  void SetBetweenStepsHook(std::function<void()> hook) { between_steps_hook_ = std::move(hook); }

  const std::vector<Sound>& Sounds() const { return sounds_; }
  const std::vector<Message>& Messages() const { return messages_; }
  void ClearRecords() { sounds_.clear(); messages_.clear(); }
  bool Muted() const { return muted_; }
  int FullScreenToggles() const { return full_screen_toggles_; }
  /// The pointer the loop last asked to show.
  const PointerChoice& PointerShown() const { return pointer_; }
  /// Overlays the loop drew so far.
  int OverlaysDrawn() const { return overlays_; }
  /// The texts and the pictures' squares of the overlay last drawn, as the painter got them.
  const std::vector<PlacedText>& TextsDrawn() const { return painter_.texts; }
  const std::vector<UiRect>& PicturesDrawn() const { return painter_.pictures; }
  int Presents() const { return presents_; }
  /// The waits the loop asked for, ms (-1: until an input).
  const std::vector<int>& Waits() const { return waits_; }

  // FrontBackend
  /// Takes the layout; the loop's inputs come from Queue.
  void OpenWindow(const WindowLayout& layout, FrontLoop& loop) override;
  /// False: nobody plays here, the test turns the loop (FrontEnd::RunMessageLoop returns at once).
  bool WindowOpen() const override { return false; }
  void CloseWindow() override {}
  SystemTraits Traits() const override { return traits_; }
  void BetweenSteps() override {
    if (between_steps_hook_) between_steps_hook_();
  }
  std::uint64_t WallMs() const override { return wall_ms_; }
  std::uint32_t EntropySeed() override { return 1; }
  void WaitForEvents(int ms, FrontLoop& loop) override;
  void PollEvents(FrontLoop& loop) override;
  CanvasView View() const override;
  void DrawCanvas(const SpriteCanvas&, const CanvasView&) override {}
  OverlayPainter& BeginOverlay() override;
  bool OverlayRetained() const override { return false; }
  void Present() override { ++presents_; }
  void PlayGameSound(std::span<const std::uint8_t> wav) override;
  void PlayEffect(std::span<const std::uint8_t> wav) override;
  void StopSounds() override;
  void SetMuted(bool muted) override { muted_ = muted; }
  double PointerScale(const CanvasView&) const override { return 1.0; }
  void ShowPointer(const PointerChoice& pointer) override { pointer_ = pointer; }
  void ToggleFullScreen() override { ++full_screen_toggles_; }
  void RunMessage(const std::string& text, int icon, const std::string& title, FrontLoop& loop) override;
  std::vector<std::string> PreferredLanguages() override { return preferred_; }
  void ShowLanguage(Language language) override { language_ = language; }
  int ClientWidth() override { return window_w_; }
  int ClientHeight() override { return window_h_; }
  int OuterWidth() override { return window_w_; }
  int OuterHeight() override { return window_h_; }
  void SetOuterWidth(int width) override { window_w_ = width; }
  void SetOuterHeight(int height) override { window_h_ = height; }

 private:
  /// The loop's canvas clock, ms; 0 before the window opened.
  std::int64_t CanvasMs() const;

  const FrontLoop* loop_ = nullptr;  ///< whose canvas clock the records read; not owned
  WindowLayout layout_;
  SystemTraits traits_;
  std::uint64_t wall_ms_ = 100000;
  int window_w_ = 640, window_h_ = 640;
  double density_ = 1.0;
  std::deque<FrontEvent> pending_;
  std::deque<FrontEvent> during_turn_;  ///< arrive once the next wait has returned
  std::function<void(const Message&)> message_hook_;
  std::function<void()> between_steps_hook_;
  std::vector<Sound> sounds_;
  std::vector<Message> messages_;
  /// Measures a text as half its size a byte wide, paints nothing, and keeps the texts and the
  /// pictures' squares it was asked to draw.
  class Painter final : public OverlayPainter {
   public:
    UiRect Measure(const std::string& text, const TextStyle& style) override {
      return UiRect{0, 0, static_cast<int>(text.size()) * style.px / 2, style.px + style.px / 3};
    }
    void Text(const PlacedText& text) override { texts.push_back(text); }
    void Picture(const std::string&, const UiRect& at) override { pictures.push_back(at); }
    std::vector<PlacedText> texts;
    std::vector<UiRect> pictures;
    void FillRect(const UiRect&, UiColour) override {}
    void RoundedRect(float, float, float, float, float, UiColour) override {}
    void Quad(ShapePoint, ShapePoint, ShapePoint, ShapePoint, UiColour) override {}
    void Line(ShapePoint, ShapePoint, float, UiColour) override {}
    void Arc(ShapePoint, float, float, float, float, UiColour) override {}
  };
  Painter painter_;
  int overlays_ = 0;
  std::vector<int> waits_;
  std::vector<std::string> preferred_;
  Language language_ = Language::ENGLISH;
  bool muted_ = false;
  int full_screen_toggles_ = 0;
  int presents_ = 0;
  PointerChoice pointer_;
};
